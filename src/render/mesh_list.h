// The mesh list of the device: every WarpperMesh made on it, so that their
// buffers go through the release-and-rebuild cycle of a device reset. A mesh
// that goes away leaves an empty place; a mesh that outlives the list keeps
// its memory lists but no buffers and no device.
#pragma once

#include <cstdint>
#include <memory>

#include "base/grow_array.h"
#include "render/warpper_mesh.h"

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class MeshList {
public:
    explicit MeshList(platform::gfx::Device& device) : device_(device) {}
    ~MeshList();
    MeshList(const MeshList&) = delete;
    MeshList& operator=(const MeshList&) = delete;

    // A new mesh entered in the list; the caller owns it, and its destructor
    // takes it out of the list again.
    std::unique_ptr<WarpperMesh> createMesh();
    void forget(const WarpperMesh* mesh);  // called by ~WarpperMesh

    std::int32_t count() const { return count_; }
    WarpperMesh* at(std::int32_t index) { return meshes_.at(index); }
    platform::gfx::Device& device() const { return device_; }

    // Before a reset, last mesh first.
    void releaseAll();
    // After a reset, first mesh first.
    void rebuildAll();

private:
    platform::gfx::Device& device_;
    base::GrowArray<WarpperMesh*> meshes_;  // null where a mesh has gone away
    std::int32_t count_ = 0;
};

}  // namespace render
