/*
 * Blends two orientations along their arc, after rejecting parameters outside the range.
 */
#include "anim/quat.h"

#include "anim/anim_messages.h"
#include "base/error.h"

namespace anim {

Quat slerp(const Quat& q0, const Quat& q1, float s) {
    if (!(s >= 0.0f)) base::raiseError(kKeyRotationBelowZeroMessage);
    if (s > 1.0f) base::raiseError(kKeyRotationAboveOneMessage);

    const float theta = std::acos(quatDot(q0, q1));
    // Equal orientations, or a dot product that rounding pushed past ±1.
    if (theta == 0.0f || std::isnan(theta)) return q0;

    const float sinTheta = std::sin(theta);
    const float factor = sinTheta == 0.0f ? 0.0f : 1.0f / sinTheta;
    // For theta = 90° and s = 0.5 both weights are sin 45°, about 0.707.
    const float w0 = std::sin((1.0f - s) * theta) * factor;
    const float w1 = std::sin(s * theta) * factor;
    Quat r{w0 * q0.w + w1 * q1.w, w0 * q0.x + w1 * q1.x, w0 * q0.y + w1 * q1.y, w0 * q0.z + w1 * q1.z};

    // Stored orientations need not have unit length, yet fromQuat expects it, so the blend is
    // rescaled; zero length leaves first to avoid a division by zero.
    const float len = quatLength(r);
    if (len == 0.0f) return r;
    const float f = 1.0f / len;
    return {f * r.w, f * r.x, f * r.y, f * r.z};
}

}  // namespace anim
