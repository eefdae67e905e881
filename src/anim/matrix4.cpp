/*
 * Builds viewing frames and rolls for row-vector matrices.
 */
#include "anim/matrix4.h"

#include <cmath>

namespace anim {

Matrix4& rotateZ(Matrix4& m, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int r = 0; r < 4; ++r) {
        // Both old values are kept, since the second assignment still needs the first column as it
        // was.
        const float m0 = m(r, 0);
        const float m1 = m(r, 1);
        m(r, 0) = m0 * c + m1 * s;
        m(r, 1) = m1 * c - m0 * s;
    }
    return m;
}

Matrix4 lookAt(const Vec4& eye, const Vec4& target, const Vec4& up) {
    const Vec4 forward = normalize(subtract(target, eye));
    const Vec4 right = normalize(cross(forward, up));
    // Derived again from the other two axes, so the frame stays perpendicular even when up is
    // tilted against the view.
    const Vec4 upward = normalize(cross(right, forward));
    return fromValues(right.x, right.y, right.z, 0,            //
                      upward.x, upward.y, upward.z, 0,         //
                      -forward.x, -forward.y, -forward.z, 0,  //
                      eye.x, eye.y, eye.z, 1);
}

Matrix4 lookAt(const Vec4& eye, const Vec4& target, const Vec4& up, float roll) {
    Matrix4 rollMatrix = identity();
    // The roll stands on the left to act first, in local axes; on the right it would also swing
    // the eye position.
    return multiply(rotateZ(rollMatrix, -roll), lookAt(eye, target, up));
}

}  // namespace anim
