// Quat: a rotation as a quaternion stored scalar first (w, x, y, z), both in
// memory and in scene files. The default value is the identity (1, 0, 0, 0).
#pragma once

#include <cmath>

namespace anim {

struct Quat {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quat() = default;
    constexpr Quat(float wValue, float xValue, float yValue, float zValue)
        : w(wValue), x(xValue), y(yValue), z(zValue) {}

    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// The rotation by angle (radians) about the axis (ax, ay, az):
// (cos(angle/2), sin(angle/2)·axis). The axis is used as given, not
// normalised, as track keys store it.
inline Quat fromAxisAngle(float ax, float ay, float az, float angle) {
    const float s = std::sin(angle * 0.5f);
    return {std::cos(angle * 0.5f), s * ax, s * ay, s * az};
}

// The Hamilton product a ⊗ b. As an accumulated orientation, a is the
// rotation so far and b the relative turn that follows it.
constexpr Quat quatMultiply(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Four-component dot product.
constexpr float quatDot(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

inline float quatLength(const Quat& q) { return std::sqrt(quatDot(q, q)); }

// Spherical linear interpolation from q0 (s = 0) to q1 (s = 1) along the arc
// the two stored quaternions span. q1 is never negated, so a pair more than
// 180 degrees apart is followed the long way. Equal inputs (angle 0) or a
// dot product pushed outside [-1, 1] by rounding give q0 unchanged; otherwise
// the result is normalised (a zero result stays zero).
// Raises "time < 0 in a key rotation." when s is not >= 0 (NaN included)
// and "time > 1 in a key rotation." when s > 1. Allocates nothing.
Quat slerp(const Quat& q0, const Quat& q1, float s);

}  // namespace anim
