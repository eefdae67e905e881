// The key records of keyed tracks, as reading leaves them in memory. Every
// kind starts with the same key parameters; a parameter absent from the file
// is 0. The file's flags word is not kept.
#pragma once

#include <cstdint>

#include "anim/quat.h"
#include "anim/vec4.h"

namespace anim {

// What every key has: its time and the parameters that may follow it.
struct KeyParameters {
    std::int32_t time = 0;  // ms
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    float easeTo = 0.0f;    // slows the arrival at this key
    float easeFrom = 0.0f;  // slows the departure from this key
};

struct FloatKey : KeyParameters {
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it
};

struct VectorKey : KeyParameters {
    Vec4 value;
    Vec4 inTangent;
    Vec4 outTangent;
};

// Tension, continuity and bias are kept as read but shape nothing: rotations
// move along the great arc, timed only by the ease values.
struct RotationKey : KeyParameters {
    Quat orientation;  // absolute: every turn up to and including this key's
    Vec4 axis;         // x, y, z as read, not normalised (w = 1)
    float angle = 0.0f;  // radians, the turn from the previous key
};

}  // namespace anim
