// The transforms of the device: the view and projection a camera gives, the
// world transform, and the two questions scenes ask of them: is a box outside
// the view, how deep is a point. The last matrices set are kept here.
#pragma once

#include "anim/matrix4.h"
#include "anim/vec4.h"

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class Viewports;

class Transforms {
public:
    // The projection follows the viewports' view aspect. Both outlive it.
    Transforms(platform::gfx::Device& device, const Viewports& viewports) : device_(device), viewports_(viewports) {}

    void setViewFromCamera(const anim::Matrix4& cameraWorld, float nearPlane, float farPlane, float fov);
    void setWorld(const anim::Matrix4& matrix);
    bool boxOutsideView(const anim::Vec4& boxMax, const anim::Vec4& boxMin) const;
    float viewDepth(const anim::Matrix4& matrix) const;

    const anim::Matrix4& world() const { return world_; }
    const anim::Matrix4& view() const { return view_; }
    const anim::Matrix4& projection() const { return projection_; }

private:
    platform::gfx::Device& device_;
    const Viewports& viewports_;
    anim::Matrix4 world_, view_, projection_;
};

}  // namespace render
