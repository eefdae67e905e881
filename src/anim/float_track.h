// FloatTrack: one animated number (a camera's field of view or roll), read
// from a "Flt " chunk in the keyed or the sampled form and evaluated at a
// time. Held by value in its node.
#pragma once

#include <cstdint>

#include "anim/track_keys.h"
#include "anim/track_records.h"
#include "io/chunk_input.h"

namespace anim {

class FloatTrack : public TrackRecords<FloatKey, float> {
public:
    FloatTrack() = default;
    virtual ~FloatTrack();
    FloatTrack(FloatTrack&&) noexcept = default;
    FloatTrack& operator=(FloatTrack&&) noexcept = default;

    // Reads one "Flt " chunk at the input's position, tangents
    // included; leaves current at the value the track starts with. Raises the
    // chunk frame's messages for a wrong id, a short read or a wrong size, and
    // the read message for a count, rate or sample count no track can have.
    void read(io::ChunkInput& input);

    // The value at time t (ms), also left in current. Sampled: linear between
    // neighbouring samples. Keyed: eased Hermite blend of the two keys around
    // t. No keys or samples: current as it stands. Raises only the key float
    // range messages (reached through a NaN parameter). Allocates nothing.
    float evaluate(std::int32_t t);

    float current = 0.0f;
};

}  // namespace anim
