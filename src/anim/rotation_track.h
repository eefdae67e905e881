// RotationTrack: an animated orientation, read from a "Rot " chunk and
// evaluated at a time by spherical interpolation between stored absolute
// orientations. Keys store the turn from the previous key as axis and angle;
// reading accumulates them into each key's orientation, so evaluation never
// composes rotations. Held by value in its node.
#pragma once

#include <cstdint>

#include "anim/matrix4.h"
#include "anim/quat.h"
#include "anim/track_keys.h"
#include "anim/track_records.h"
#include "io/chunk_input.h"

namespace anim {

class RotationTrack : public TrackRecords<RotationKey, Quat> {
public:
    RotationTrack() = default;
    virtual ~RotationTrack();
    RotationTrack(RotationTrack&&) noexcept = default;
    RotationTrack& operator=(RotationTrack&&) noexcept = default;

    // Reads one "Rot " chunk at the input's position: keys (axis and
    // angle, accumulated in file order) or absolute samples (w, x, y, z).
    // Leaves current at the orientation the track starts with. Raises as
    // FloatTrack::read does.
    void read(io::ChunkInput& input);

    // The orientation at time t (ms), also left in current: slerp between
    // neighbouring samples, or between the orientations of the keys around t
    // with the parameter eased. No keys or samples: current as it stands.
    // Raises only slerp's range messages. Allocates nothing.
    Quat evaluate(std::int32_t t);

    // The rotation matrix (no translation) of evaluate(t).
    Matrix4 evaluateMatrix(std::int32_t t);

    Quat current;  // the identity until read
};

}  // namespace anim
