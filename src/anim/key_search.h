// The time-dependent steps every keyed and sampled track shares: finding the
// segment a time falls in and shaping the segment parameter by the ease
// values. None of them allocates.
#pragma once

#include <cstdint>

#include "anim/record_array.h"

namespace anim {

// Where a keyed evaluation at a time lands.
struct KeySegment {
    enum class Place { First, Last, Between } place;
    std::int32_t to;  // Between: the later key B; A is to - 1
};

// Finds the first key later than t, starting at the hint lastKey when that
// key is not later than t (else at key 0), and leaves the key before it in
// lastKey. At or before key 0 the result is the first key; past the last key
// the last one. The result does not depend on the hint for ascending times:
// the hint only spares the keys passed by earlier calls. count >= 2.
template <typename Key>
KeySegment findKeySegment(const RecordArray<Key>& keys, std::int32_t count, std::int32_t& lastKey, std::int32_t t) {
    std::int32_t i = lastKey;
    if (i >= count || i < 0 || keys[i].time > t) i = 0;
    while (i < count && keys[i].time <= t) ++i;
    lastKey = i - 1;
    if (t <= keys[0].time) return {KeySegment::Place::First, 0};
    if (i == count) return {KeySegment::Place::Last, count - 1};
    return {KeySegment::Place::Between, i};
}

// The fraction of the way from key a to key b at t. It is kept in double
// precision through the ease adjustment: with a float, a segment longer than
// 2^24 ms would round a time just before b to exactly 1, where an ease-to of 0
// divides zero by zero.
template <typename Key>
double segmentFraction(const Key& a, const Key& b, std::int32_t t) {
    return static_cast<double>(std::int64_t{t} - a.time) / static_cast<double>(std::int64_t{b.time} - a.time);
}

// Reshapes s in [0, 1] by the ease away from the earlier key (easeFrom) and
// towards the later one (easeTo): quadratic over the first easeFrom of the
// segment, straight in the middle, quadratic over the last easeTo. Ease
// values summing past 1 are scaled down to sum 1. A sum of exactly 0 leaves
// s as it is. A non-finite ease value gives NaN, which the callers' range
// checks turn into their messages. The key search gives 0 <= s < 1.
double easeParameter(double s, float easeFrom, float easeTo);

// The range check of keyed float and vector evaluation: raises "time < 0 in
// a key float." unless s >= 0 (so NaN too), and "time > 1 in a key float."
// when s > 1.
void checkKeyFloatParameter(float s);

// Where a sampled evaluation at a time lands: sample index, and the fraction
// of the way to index + 1 (0 when the time is outside the samples).
struct SamplePlace {
    std::int32_t index;
    float fraction;
    bool between;  // index + 1 is to be blended in
};

// count >= 1, samplePeriod >= 1. Times at or before startTime give the first
// sample, at or after endTime the last; between them the arithmetic is in 64
// bits so no time difference overflows.
inline SamplePlace findSample(std::int32_t count, std::int32_t startTime, std::int32_t endTime,
                              std::int32_t samplePeriod, std::int32_t t) {
    if (count == 1 || t <= startTime) return {0, 0.0f, false};
    if (t >= endTime) return {count - 1, 0.0f, false};
    const std::int64_t d = std::int64_t{t} - startTime;
    const auto index = static_cast<std::int32_t>(d / samplePeriod);
    const float fraction = static_cast<float>(d % samplePeriod) / static_cast<float>(samplePeriod);
    return {index, fraction, true};
}

}  // namespace anim
