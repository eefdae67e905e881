/*
 * Keeps a pointer to each mesh created for the device and drives their buffers through a reset,
 * releasing from last to first and rebuilding in creation order.
 */
#include "render/mesh_list.h"

namespace render {

MeshList::~MeshList() {
    for (std::int32_t i = 0; i < count_; ++i)
        if (WarpperMesh* mesh = meshes_.at(i)) {
            mesh->releaseBuffers();
            mesh->detachFromDevice();
        }
}

std::unique_ptr<WarpperMesh> MeshList::createMesh() {
    auto mesh = std::make_unique<WarpperMesh>(this, count_);
    meshes_[count_] = mesh.get();
    // The count never goes down, so a place nulled by forget stays empty and the later indices
    // remain valid.
    ++count_;
    return mesh;
}

void MeshList::forget(const WarpperMesh* mesh) {
    if (mesh->listIndex >= 0 && mesh->listIndex < count_ && meshes_.at(mesh->listIndex) == mesh)
        meshes_.at(mesh->listIndex) = nullptr;
}

void MeshList::releaseAll() {
    for (std::int32_t i = count_ - 1; i >= 0; --i)
        if (WarpperMesh* mesh = meshes_.at(i)) mesh->releaseBuffers();
}

void MeshList::rebuildAll() {
    for (std::int32_t i = 0; i < count_; ++i)
        if (WarpperMesh* mesh = meshes_.at(i)) mesh->rebuildBuffers();
}

}  // namespace render
