/*
 * Converts orientations between quaternions, rotation matrices and the axis and angle of a key.
 * Both conversions guard their divisions: one returns the default key when no axis can be found,
 * the other picks the formula with a large divisor.
 */
#include "vkix/rotation_values.h"

#include <algorithm>
#include <cmath>

namespace vkix {

scene_writer::RotationKey keyFromQuat(std::int32_t time, const anim::Quat& q) {
    const float length = anim::quatLength(q);
    scene_writer::RotationKey key;
    key.time = time;
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0)) return key;
    // Rounding could leave w just outside [-1, 1], where acos gives NaN.
    const float w = std::clamp(q.w / length, -1.0f, 1.0f);
    const float s = std::sqrt(std::max(0.0f, 1 - w * w));
    // s is the sine of half the angle. It also vanishes at w = -1, a full turn, which is the same
    // orientation as none.
    if (s < 1e-7f) return key;
    key.axis = {q.x / length / s, q.y / length / s, q.z / length / s};
    // w = 0.7071 gives 2 * 0.7854 = 1.5708, a quarter turn.
    key.angle = 2 * std::acos(w);
    return key;
}

// The standard conversion of a rotation matrix, on the matrix as stored.
anim::Quat quatFromRows(const float m[3][3]) {
    const float trace = m[0][0] + m[1][1] + m[2][2];
    anim::Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {s / 4, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {(m[2][1] - m[1][2]) / s, s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s};
    } else {
        const float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4};
    }
    return q;
}

}  // namespace vkix
