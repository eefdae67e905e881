// FloatTrack: one animated number (a camera's field of view or roll), read
// from a "Flt " chunk in the keyed or the sampled form and evaluated at a
// time. Held by value in its node.
#pragma once

#include <cstdint>

#include "anim/record_array.h"
#include "anim/track_keys.h"

namespace anim {

class FloatTrack {
public:
    FloatTrack() = default;
    virtual ~FloatTrack();
    FloatTrack(FloatTrack&&) noexcept = default;
    FloatTrack& operator=(FloatTrack&&) noexcept = default;

    // Reads one "Flt " chunk at the global reader's position, tangents
    // included; leaves current at the value the track starts with. Raises the
    // chunk frame's messages for a wrong id, a short read or a wrong size, and
    // the read message for a count, rate or sample count no track can have.
    void read();

    // The value at time t (ms), also left in current. Sampled: linear between
    // neighbouring samples. Keyed: eased Hermite blend of the two keys around
    // t. No keys or samples: current as it stands. Raises only the key float
    // range messages (reached through a NaN parameter). Allocates nothing.
    float evaluate(std::int32_t t);

    bool isSampled() const { return samples.present(); }

    std::int32_t lastKey = -1;    // key that began the last keyed segment: a search hint
    std::int32_t count = 0;       // keys, or samples in the sampled form
    std::int32_t startTime = 0;   // sampled: time of the first sample (ms)
    std::int32_t endTime = 0;     // sampled: time of the last sample (ms)
    std::int32_t samplePeriod = 0;  // sampled: ms between samples
    RecordArray<FloatKey> keys;
    float current = 0.0f;
    RecordArray<float> samples;
};

}  // namespace anim
