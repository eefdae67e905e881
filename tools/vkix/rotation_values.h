// Orientations as the scene file wants them. The player turns a point p (a
// row vector) by p × fromQuat(q): a key of angle a about an axis turns
// points by -a about it, as the 3D Studio keyframer does; a rotation that a
// column-vector library (assimp) states as q is therefore stored as q's
// conjugate.
#pragma once

#include <cstdint>

#include "anim/quat.h"
#include "scene_writer/scene_types.h"

namespace vkix {

// The key that turns from the identity to q (taken as a unit quaternion):
// its axis and angle. A turn too small to have an axis is the angle 0 about z.
scene_writer::RotationKey keyFromQuat(std::int32_t time, const anim::Quat& q);

// The quaternion whose player matrix (fromQuat) has these upper-left rows.
anim::Quat quatFromRows(const float rows[3][3]);

// q with its vector part negated.
constexpr anim::Quat conjugate(const anim::Quat& q) { return {q.w, -q.x, -q.y, -q.z}; }

inline scene_writer::Quat4 toQuat4(const anim::Quat& q) { return {q.w, q.x, q.y, q.z}; }

}  // namespace vkix
