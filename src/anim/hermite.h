// Tension-continuity-bias tangents, computed once when a track is read, and
// the cubic Hermite blend that evaluation applies between two keys.
#pragma once

#include <cstdint>

#include "anim/record_array.h"
#include "anim/vec4.h"

namespace anim {

// The Hermite weights of a segment parameter s: of A's value, A's outgoing
// tangent, B's value and B's incoming tangent.
struct HermiteWeights {
    float fromValue, fromTangent, toValue, toTangent;
};

inline HermiteWeights hermiteWeights(float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return {2.0f * s3 - 3.0f * s2 + 1.0f, s3 - 2.0f * s2 + s, 3.0f * s2 - 2.0f * s3, s3 - s2};
}

inline float hermiteBlend(const HermiteWeights& h, float a, float aOut, float b, float bIn) {
    return h.fromValue * a + h.fromTangent * aOut + h.toValue * b + h.toTangent * bIn;
}

inline Vec4 hermiteBlend(const HermiteWeights& h, const Vec4& a, const Vec4& aOut, const Vec4& b, const Vec4& bIn) {
    return {hermiteBlend(h, a.x, aOut.x, b.x, bIn.x), hermiteBlend(h, a.y, aOut.y, b.y, bIn.y),
            hermiteBlend(h, a.z, aOut.z, b.z, bIn.z)};
}

// The in and out slopes of a key from the steps before (its value minus the
// previous key's) and after it (the next key's value minus its own), shaped by
// its tension t, continuity c and bias b. Only the values and the three
// parameters count, not the key times.
template <typename V>
struct TangentPair {
    V in, out;
};

inline TangentPair<float> tcbTangents(float before, float after, float t, float c, float b) {
    return {0.5f * ((1 - t) * (1 - c) * (1 + b) * before + (1 - t) * (1 + c) * (1 - b) * after),
            0.5f * ((1 - t) * (1 + c) * (1 + b) * before + (1 - t) * (1 - c) * (1 - b) * after)};
}

inline TangentPair<Vec4> tcbTangents(const Vec4& before, const Vec4& after, float t, float c, float b) {
    const TangentPair<float> x = tcbTangents(before.x, after.x, t, c, b);
    const TangentPair<float> y = tcbTangents(before.y, after.y, t, c, b);
    const TangentPair<float> z = tcbTangents(before.z, after.z, t, c, b);
    return {{x.in, y.in, z.in}, {x.out, y.out, z.out}};
}

inline float difference(float a, float b) { return a - b; }
inline Vec4 difference(const Vec4& a, const Vec4& b) { return subtract(a, b); }

// Fills inTangent and outTangent of keys 0 .. count - 1 (float or vector
// keys). The first key is its own previous neighbour and the last its own
// next one, so their outer steps are zero and a single key gets zero tangents.
template <typename Key>
void computeTangents(RecordArray<Key>& keys, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        Key& key = keys[i];
        const auto& previous = keys[i > 0 ? i - 1 : i].value;
        const auto& next = keys[i + 1 < count ? i + 1 : i].value;
        const auto tangents = tcbTangents(difference(key.value, previous), difference(next, key.value),
                                          key.tension, key.continuity, key.bias);
        key.inTangent = tangents.in;
        key.outTangent = tangents.out;
    }
}

}  // namespace anim
