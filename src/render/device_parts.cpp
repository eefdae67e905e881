/*
 * Builds the device-bound parts on one device, passing the resources only the viewports' area but
 * the transforms the viewports themselves.
 */
#include "render/device_parts.h"

#include "render/viewports.h"

namespace render {

DeviceParts::DeviceParts(platform::gfx::Device& device, const Viewports& viewports, io::Archive* archive)
    : device_(device),
      resources_(device, viewports.area(), archive),
      transforms_(device, viewports),
      lights_(device),
      states_(device, resources_.textures()) {}

}  // namespace render
