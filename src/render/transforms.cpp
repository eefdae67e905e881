#include "render/transforms.h"

#include "platform/gfx/device.h"
#include "render/viewports.h"

#include <cmath>

namespace render {

namespace gfx = platform::gfx;

namespace {

gfx::Matrix toDevice(const anim::Matrix4& m) {
    gfx::Matrix out;
    for (int i = 0; i < 16; ++i) out.m[i] = m.m[i];
    return out;
}

// The inverse of M's 3×3 block (zero when it is singular) in an identity frame.
anim::Matrix4 inverseRotation(const anim::Matrix4& m) {
    const float det = anim::determinant3(m);
    const float factor = det != 0.0f ? 1.0f / det : 0.0f;
    anim::Matrix4 inverse = anim::adjugate3(m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse(r, c) *= factor;
    return inverse;
}

// The plane bits of a clip-space point: 16 alone behind the eye (or not a number).
int outcode(float x, float y, float z, float w) {
    if (!(z >= 0.0f)) return 16;
    int code = 0;
    if (x < -w) code |= 1;
    if (x > w) code |= 2;
    if (y < -w) code |= 4;
    if (y > w) code |= 8;
    if (z > w) code |= 32;
    return code;
}

}  // namespace

// view = translation(−eye) × inverse rotation × mirror z; fov is horizontal, in radians.
void Transforms::setViewFromCamera(const anim::Matrix4& cameraWorld, float nearPlane, float farPlane, float fov) {
    const anim::Matrix4 mirrorZ = anim::fromRows3x3(1, 0, 0, 0, 1, 0, 0, 0, -1);
    view_ = anim::multiply(
        anim::multiply(anim::translation(-cameraWorld.m[12], -cameraWorld.m[13], -cameraWorld.m[14]),
                       inverseRotation(cameraWorld)),
        mirrorZ);
    device_.setTransform(gfx::TransformType::View, toDevice(view_));

    const float c = 1.0f / std::tan(fov * 0.5f);
    const float q = 1.0f / (1.0f - nearPlane / farPlane);
    projection_ = anim::fromValues(c, 0, 0, 0, 0, c * viewports_.aspect(), 0, 0, 0, 0, q, 1, 0, 0, -q * nearPlane, 0);
    device_.setTransform(gfx::TransformType::Projection, toDevice(projection_));
}

void Transforms::setWorld(const anim::Matrix4& matrix) {
    world_ = matrix;
    device_.setTransform(gfx::TransformType::World, toDevice(matrix));
}

// True when all eight corners lie beyond one and the same plane of the view volume.
bool Transforms::boxOutsideView(const anim::Vec4& boxMax, const anim::Vec4& boxMin) const {
    const anim::Matrix4 c = anim::multiply(anim::multiply(world_, view_), projection_);
    int common = 63;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = (corner & 1) ? boxMax.x : boxMin.x;
        const float y = (corner & 2) ? boxMax.y : boxMin.y;
        const float z = (corner & 4) ? boxMax.z : boxMin.z;
        const float px = x * c.m[0] + y * c.m[4] + z * c.m[8] + c.m[12];
        const float py = x * c.m[1] + y * c.m[5] + z * c.m[9] + c.m[13];
        const float pz = x * c.m[2] + y * c.m[6] + z * c.m[10] + c.m[14];
        const float pw = x * c.m[3] + y * c.m[7] + z * c.m[11] + c.m[15];
        common &= outcode(px, py, pz, pw);
    }
    return common != 0;
}

// The view-space z of the point in the matrix's fourth row.
float Transforms::viewDepth(const anim::Matrix4& m) const {
    return m.m[12] * view_.m[2] + m.m[13] * view_.m[6] + m.m[14] * view_.m[10] + m.m[15] * view_.m[14];
}

}  // namespace render
