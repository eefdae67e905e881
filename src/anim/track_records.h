// TrackRecords: what every track kind keeps of its chunk, in one of two forms:
// keys (a time, parameters and a value each) or samples at a fixed period.
// FloatTrack, VectorTrack and RotationTrack add their current value and their
// own reading and evaluation.
#pragma once

#include <cstdint>

#include "anim/record_array.h"

namespace anim {

template <typename Key, typename Sample>
struct TrackRecords {
    bool isSampled() const { return samples.present(); }

    std::int32_t lastKey = -1;      // key that began the last keyed segment: a search hint
    std::int32_t count = 0;         // keys, or samples in the sampled form
    std::int32_t startTime = 0;     // sampled: time of the first sample (ms)
    std::int32_t endTime = 0;       // sampled: time of the last sample (ms)
    std::int32_t samplePeriod = 0;  // sampled: ms between samples
    RecordArray<Key> keys;
    RecordArray<Sample> samples;
};

}  // namespace anim
