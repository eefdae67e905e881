// Matrix4: a 4×4 float matrix stored row by row, element (r, c) at index
// 4r + c. Points are row vectors, p' = p × M, so the translation sits in the
// fourth row (indices 12, 13, 14) and an affine matrix has the fourth column
// (0, 0, 0, 1). In multiply(A, B) the transformation A is applied first; a
// node's world matrix is scale × rotation × translation × parent world.
// This is the layout the device takes as it stands, without transposing.
#pragma once

#include "anim/quat.h"
#include "anim/vec4.h"

namespace anim {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity by default

    constexpr float& operator()(int row, int column) { return m[4 * row + column]; }
    constexpr float operator()(int row, int column) const { return m[4 * row + column]; }
    constexpr const float* data() const { return m; }

    friend constexpr bool operator==(const Matrix4&, const Matrix4&) = default;
};

constexpr Matrix4 identity() { return Matrix4{}; }

// The sixteen values in storage order (row by row).
constexpr Matrix4 fromValues(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                             float m8, float m9, float m10, float m11, float m12, float m13, float m14,
                             float m15) {
    return Matrix4{{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}};
}

// The identity with the fourth row (x, y, z, 1).
constexpr Matrix4 translation(float x, float y, float z) {
    return fromValues(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// Rows (a, b, c, 0), (d, e, f, 0), (g, h, i, 0), (0, 0, 0, 1). A scale matrix
// is fromRows3x3(sx, 0, 0, 0, sy, 0, 0, 0, sz).
constexpr Matrix4 fromRows3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return fromValues(a, b, c, 0, d, e, f, 0, g, h, i, 0, 0, 0, 0, 1);
}

// The rotation matrix of q, which is taken to be a unit quaternion and is not
// normalised. With row vectors, (cos 45°, 0, 0, sin 45°) maps x onto −y.
constexpr Matrix4 fromQuat(const Quat& q) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    return fromRows3x3(1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y,
                       2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x,
                       2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y);
}

// A × B: element (r, c) is the sum over k of A(r, k)·B(k, c); A acts first.
constexpr Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
            result(r, c) = sum;
        }
    }
    return result;
}

// Replaces m by m × Rz(angle), Rz having rows (cos, −sin, 0, 0),
// (sin, cos, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1), and returns it.
Matrix4& rotateZ(Matrix4& m, float angle);

// The frame of an object at eye facing target: rows X, Y, −F and eye, with
// F the unit viewing direction, X = normalize(F × up), Y = normalize(X × F);
// the object looks along its local −z. A roll r (radians) turns X and Y about
// the viewing direction: the result is rotateZ(identity(), −r) × frame.
// An eye equal to target, or a direction parallel to up, gives zero first and
// second rows; nothing is raised.
Matrix4 lookAt(const Vec4& eye, const Vec4& target, const Vec4& up);
Matrix4 lookAt(const Vec4& eye, const Vec4& target, const Vec4& up, float roll);

// Determinant of the upper-left 3×3 block.
constexpr float determinant3(const Matrix4& m) {
    const float* e = m.m;
    return e[0] * (e[5] * e[10] - e[6] * e[9]) - e[1] * (e[4] * e[10] - e[6] * e[8]) +
           e[2] * (e[4] * e[9] - e[5] * e[8]);
}

// The adjugate (transposed cofactors) of the upper-left 3×3 block in the
// upper-left block, zeros in the rest of the fourth row and column and 1 at
// index 15. Divided by determinant3 it is the inverse of the 3×3 block.
constexpr Matrix4 adjugate3(const Matrix4& m) {
    const float* e = m.m;
    return fromRows3x3(e[5] * e[10] - e[6] * e[9], e[2] * e[9] - e[1] * e[10], e[1] * e[6] - e[2] * e[5],
                       e[6] * e[8] - e[4] * e[10], e[0] * e[10] - e[2] * e[8], e[2] * e[4] - e[0] * e[6],
                       e[4] * e[9] - e[5] * e[8], e[1] * e[8] - e[0] * e[9], e[0] * e[5] - e[1] * e[4]);
}

// p × M for the point (p.x, p.y, p.z, 1), divided by nothing: the affine
// image with w = 1.
constexpr Vec4 transformPoint(const Vec4& p, const Matrix4& m) {
    return {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2)};
}

// The direction (d.x, d.y, d.z, 0) × M: the upper-left 3×3 block only, w = 1.
constexpr Vec4 transformDirection(const Vec4& d, const Matrix4& m) {
    return {d.x * m(0, 0) + d.y * m(1, 0) + d.z * m(2, 0), d.x * m(0, 1) + d.y * m(1, 1) + d.z * m(2, 1),
            d.x * m(0, 2) + d.y * m(1, 2) + d.z * m(2, 2)};
}

}  // namespace anim
