// Vec4: the one vector type of scenes and tracks (positions, scales,
// directions, tangents). Four floats x, y, z, w in that order. The operations
// work on x, y and z and give w = 1 unless they say otherwise; a vector built
// without a w, and a default vector (0, 0, 0), have w = 1.
#pragma once

#include <cmath>

namespace anim {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue = 1.0f)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;
};

constexpr Vec4 add(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

constexpr Vec4 subtract(const Vec4& a, const Vec4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

constexpr Vec4 scale(const Vec4& a, float k) { return {k * a.x, k * a.y, k * a.z}; }

constexpr Vec4 cross(const Vec4& a, const Vec4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Euclidean length of x, y, z; w is ignored.
inline float length(const Vec4& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Divides x, y, z by len and sets w = 1. A length of exactly 0 leaves the
// vector as it is, w included, so a zero vector stays zero (and keeps its w).
inline Vec4 normalize(const Vec4& a, float len) {
    if (len == 0.0f) return a;
    const float f = 1.0f / len;
    return {f * a.x, f * a.y, f * a.z};
}

inline Vec4 normalize(const Vec4& a) { return normalize(a, length(a)); }

}  // namespace anim
