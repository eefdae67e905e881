// The parts of the show that live as long as its device: the resources made on
// it and the state the scenes and the script set on it. Scenes draw through
// these parts; the frame loop makes them with the device and ends them before it.
#pragma once

#include "render/device_resources.h"
#include "render/lights.h"
#include "render/render_states.h"
#include "render/transforms.h"

namespace io {
class Archive;
}

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class Viewports;

class DeviceParts {
public:
    // The viewports (drawable area and view aspect) and the archive outlive
    // the parts; null archive: the disk only.
    DeviceParts(platform::gfx::Device& device, const Viewports& viewports, io::Archive* archive);
    DeviceParts(const DeviceParts&) = delete;
    DeviceParts& operator=(const DeviceParts&) = delete;

    platform::gfx::Device& device() const { return device_; }
    DeviceResources& resources() { return resources_; }
    const DeviceResources& resources() const { return resources_; }
    Transforms& transforms() { return transforms_; }
    const Transforms& transforms() const { return transforms_; }
    Lights& lights() { return lights_; }
    const Lights& lights() const { return lights_; }
    RenderStates& states() { return states_; }
    const RenderStates& states() const { return states_; }

private:
    platform::gfx::Device& device_;
    DeviceResources resources_;
    Transforms transforms_;
    Lights lights_;
    RenderStates states_;  // after the resources: it looks up their textures
};

}  // namespace render
