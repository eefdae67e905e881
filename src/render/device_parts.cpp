#include "render/device_parts.h"

#include "render/viewports.h"

namespace render {

DeviceParts::DeviceParts(platform::gfx::Device& device, const Viewports& viewports)
    : device_(device),
      resources_(device, viewports.area()),
      transforms_(device, viewports),
      lights_(device),
      states_(device, resources_.textures()) {}

}  // namespace render
