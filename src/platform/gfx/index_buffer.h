// An index buffer of the device (16-bit indices; other formats are refused): a GL
// buffer created once, with a copy in memory that lock hands out; unlock sends
// the locked bytes to the GPU in place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/buffer_lock.h"
#include "platform/gfx/gpu_resource.h"

namespace platform::gfx {

class IndexBuffer : public GpuResource {
public:
    ~IndexBuffer() override;

    std::uint32_t length() const { return static_cast<std::uint32_t>(data_.size()); }
    std::uint32_t usage() const { return usage_; }

    Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags = 0);
    Result unlock();

    unsigned glName() const { return name_; }

private:
    friend class Device;
    friend struct DeviceImpl;
    IndexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, Pool pool);
    bool createGl();
    void releaseGl() override;

    std::vector<std::uint8_t> data_;
    std::uint32_t usage_;
    BufferLock lock_;
    unsigned name_ = 0;
    std::uint64_t serial_;  // never reused, unlike GL names
};

}  // namespace platform::gfx
