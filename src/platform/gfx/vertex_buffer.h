// A vertex buffer of the device: a GL buffer created once at its full size, with
// a copy in memory that lock hands out; unlock sends the locked bytes to the GPU
// in place (a discard lock lets the GPU drop the old contents first).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/buffer_lock.h"
#include "platform/gfx/gpu_resource.h"

namespace platform::gfx {

class VertexBuffer : public GpuResource {
public:
    ~VertexBuffer() override;

    std::uint32_t length() const { return static_cast<std::uint32_t>(data_.size()); }
    std::uint32_t fvf() const { return fvf_; }
    std::uint32_t usage() const { return usage_; }

    // offset and size in bytes; size 0 means to the end. One lock at a time.
    Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags = 0);
    Result unlock();

    unsigned glName() const { return name_; }

private:
    friend class Device;
    friend struct DeviceImpl;
    VertexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool);
    bool createGl();
    void releaseGl() override;

    std::vector<std::uint8_t> data_;
    std::uint32_t usage_;
    std::uint32_t fvf_;
    BufferLock lock_;
    unsigned name_ = 0;
    // The vertex array object that binds this buffer with the layout last drawn
    // with, so drawing the same buffer again binds one object.
    unsigned vao_ = 0;
    std::uint32_t vaoFvf_ = 0, vaoStride_ = 0;
    std::uint32_t vaoBaseVertex_ = 0;  // the vertex the layout starts at, where draws cannot name a base vertex
    std::uint64_t vaoIndexSerial_ = 0;  // serial of the index buffer the VAO holds (0 none)
};

}  // namespace platform::gfx
