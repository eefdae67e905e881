// The device resources go through a reset as a group: released before it, in
// the reverse order of their making, and rebuilt after it.
#include "render/warpper.h"

namespace render {

void Warpper::releaseDeviceResources() {
    textures.releaseAll();
    releaseFontResources();
    for (std::int32_t i = meshCount_ - 1; i >= 0; --i)
        if (WarpperMesh* mesh = meshes.at(i)) mesh->releaseBuffers();
}

void Warpper::rebuildDeviceResources() {
    textures.loadAll(*device);
    rebuildFontResources();
    for (std::int32_t i = 0; i < meshCount_; ++i)
        if (WarpperMesh* mesh = meshes.at(i)) mesh->rebuildBuffers();
}

std::unique_ptr<WarpperMesh> Warpper::createMesh() {
    auto mesh = std::make_unique<WarpperMesh>(this, meshCount_);
    meshes[meshCount_] = mesh.get();
    ++meshCount_;
    return mesh;
}

void Warpper::forgetMesh(const WarpperMesh* mesh) {
    if (mesh->listIndex >= 0 && mesh->listIndex < meshCount_ && meshes.at(mesh->listIndex) == mesh)
        meshes.at(mesh->listIndex) = nullptr;
}

}  // namespace render
