#include "render/viewports.h"

#include "base/saturating_cast.h"
#include "platform/gfx/device.h"

namespace render {

namespace gfx = platform::gfx;

// Width and height are clamped to the whole drawable area, not to what is left
// after x and y: the device may refuse such a viewport, and that is not reported.
gfx::Viewport Viewports::viewportFor(float x, float y, float width, float height) const {
    using base::saturatingCast;
    const DrawableArea& a = area_;
    std::int32_t left = saturatingCast<std::int32_t>(static_cast<float>(a.width) * x + static_cast<float>(a.x));
    std::int32_t top = saturatingCast<std::int32_t>(static_cast<float>(a.height) * y + static_cast<float>(a.y));
    std::int32_t w = saturatingCast<std::int32_t>(static_cast<float>(a.width) * width);
    std::int32_t h = saturatingCast<std::int32_t>(static_cast<float>(a.height) * height);
    if (left < a.x) left = a.x;
    if (top < a.y) top = a.y;
    if (w > a.x + a.width) w = a.x + a.width;
    if (h > a.y + a.height) h = a.y + a.height;
    gfx::Viewport viewport;
    viewport.x = static_cast<std::uint32_t>(left);
    viewport.y = static_cast<std::uint32_t>(top);
    viewport.width = static_cast<std::uint32_t>(w);
    viewport.height = static_cast<std::uint32_t>(h);
    viewport.minZ = 0;
    viewport.maxZ = 1;
    return viewport;
}

void Viewports::set(gfx::Device& device, float x, float y, float width, float height) const {
    device.setViewport(viewportFor(x, y, width, height));
}

void Viewports::setDefault(gfx::Device& device) const {
    const float k = 1.0f - kPictureAspect / aspect_;
    set(device, 0, k / 2, 1, 1 - k);
}

}  // namespace render
