// The common part of the device's resources (textures, vertex and index buffers):
// each knows its device and sits in the device's list of live resources, so the
// device can unbind a resource that goes away and can drop the GL names of every
// resource when it is destroyed first. Resources are owned by their creator
// (std::unique_ptr); destroying one is what releasing it means.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {

class Device;

class GpuResource {
public:
    virtual ~GpuResource();
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    Device* device() const { return device_; }  // null once the device is gone
    Pool pool() const { return pool_; }

protected:
    GpuResource(Device& device, Pool pool);
    // Deletes the GL objects; called by the destructor and by a device that goes first.
    virtual void releaseGl() = 0;

private:
    friend class Device;
    friend struct DeviceImpl;
    Device* device_;
    Pool pool_;
    GpuResource* prev_ = nullptr;
    GpuResource* next_ = nullptr;
};

}  // namespace platform::gfx
