// The viewports of the show: rectangles given as fractions of the drawable
// area, and the default one, which keeps the picture at 4:3 inside a wider
// view aspect, centred between black bands.
#pragma once

#include "platform/gfx/gfx_types.h"
#include "render/drawable_area.h"

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

inline constexpr float kPictureAspect = 1.3333334f;  // the aspect the letterbox keeps the picture at

class Viewports {
public:
    const DrawableArea& area() const { return area_; }
    void setArea(const DrawableArea& area) { area_ = area; }
    float aspect() const { return aspect_; }
    void setAspect(float aspect) { aspect_ = aspect; }

    // The device viewport for a rectangle of the drawable area.
    platform::gfx::Viewport viewportFor(float x, float y, float width, float height) const;
    void set(platform::gfx::Device& device, float x, float y, float width, float height) const;
    // The letterboxed default viewport.
    void setDefault(platform::gfx::Device& device) const;

private:
    DrawableArea area_;
    float aspect_ = kPictureAspect;
};

}  // namespace render
