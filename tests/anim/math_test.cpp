// The vector, quaternion and matrix operations, checked against values worked
// out by hand for the row-vector convention (translation in the fourth row,
// A × B applies A first).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/anim_messages.h"
#include "anim/matrix4.h"
#include "anim/quat.h"
#include "anim/vec4.h"
#include "base/error.h"
#include "support/raised_text.h"

namespace anim {
namespace {

// Wide enough for float rounding at the largest values compared here, such as 25, and still far
// below a wrong sign or a swapped element.
constexpr float kTolerance = 1e-5f;
// A quaternion holds the cosine and sine of half its angle, so Quat(kHalf, 0, 0, kHalf) is a 90°
// turn about z.
const float kHalf = std::sqrt(0.5f);  // cos 45° = sin 45°

void expectVec(const Vec4& v, float x, float y, float z, float w) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
    EXPECT_NEAR(v.w, w, kTolerance);
}

// Takes w first, as the Quat constructor does. Signs count: q and -q are the same rotation but do
// not compare equal here.
void expectQuat(const Quat& q, float w, float x, float y, float z) {
    EXPECT_NEAR(q.w, w, kTolerance);
    EXPECT_NEAR(q.x, x, kTolerance);
    EXPECT_NEAR(q.y, y, kTolerance);
    EXPECT_NEAR(q.z, z, kTolerance);
}

void expectMatrix(const Matrix4& m, const Matrix4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected.m[i], kTolerance) << "element " << i;
}

using test_support::raisedText;

// The inputs carry w 9 and 7, so a result that let w take part would not come out with 1. The
// first cross product is (27, 6, -13).
TEST(Vec4Test, DefaultsAndOperationsGiveWOne) {
    expectVec(Vec4{}, 0, 0, 0, 1);
    expectVec(Vec4(1, 2, 3), 1, 2, 3, 1);
    const Vec4 a(1, 2, 3, 9), b(4, -5, 6, 7);
    expectVec(add(a, b), 5, -3, 9, 1);
    expectVec(subtract(a, b), -3, 7, -3, 1);
    expectVec(scale(a, -2), -2, -4, -6, 1);
    expectVec(cross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 1);
    expectVec(cross(Vec4(1, 0, 0), Vec4(0, 1, 0)), 0, 0, 1, 1);
}

// With w counted, the length would be about 100.1 instead of 5.
TEST(Vec4Test, LengthIgnoresW) { EXPECT_FLOAT_EQ(length(Vec4(3, 0, 4, 100)), 5.0f); }

// A length of zero skips the division and returns the input with its own w; otherwise w becomes 1.
TEST(Vec4Test, NormalizeLeavesZeroVectorAndItsW) {
    expectVec(normalize(Vec4(0, 0, 0, 7)), 0, 0, 0, 7);
    expectVec(normalize(Vec4(3, 0, 4, 0)), 0.6f, 0, 0.8f, 1);
    // The given length is used as it stands, not checked.
    expectVec(normalize(Vec4(3, 0, 4, 0), 10), 0.3f, 0, 0.4f, 1);
    // The zero test is on the length passed in, not on the vector: a real length of 5 does not
    // matter.
    expectVec(normalize(Vec4(3, 0, 4, 5), 0), 3, 0, 4, 5);
}

TEST(Matrix4Test, ConstructionsFollowStorageOrder) {
    const Matrix4 m = fromValues(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], static_cast<float>(i));
    // Storage is row by row, so (2, 1) is element 2·4 + 1 = 9.
    EXPECT_EQ(m(2, 1), 9.0f);
    EXPECT_EQ(identity(), fromValues(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(Matrix4{}, identity());
    EXPECT_EQ(translation(1, 2, 3), fromValues(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));
    EXPECT_EQ(fromRows3x3(1, 2, 3, 4, 5, 6, 7, 8, 9), fromValues(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1));
}

// Neither factor is symmetric, so swapped arguments show: b times a would have 2·1 + 1·13 = 15 in
// its first element, not 5.
TEST(Matrix4Test, MultiplyIsRowByColumn) {
    const Matrix4 a = fromValues(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix4 b = fromValues(2, 0, 0, 1, 0, 3, 1, 0, 1, 0, 4, 0, 0, 1, 0, 5);
    // Row 0 of a times b: (1·2 + 3·1, 2·3 + 4·1, 2·1 + 3·4, 1·1 + 4·5).
    const Matrix4 p = multiply(a, b);
    EXPECT_EQ(p(0, 0), 5.0f);
    EXPECT_EQ(p(0, 1), 10.0f);
    EXPECT_EQ(p(0, 2), 14.0f);
    EXPECT_EQ(p(0, 3), 21.0f);
    EXPECT_EQ(p(3, 3), 13.0f + 16 * 5);
    EXPECT_EQ(multiply(a, identity()), a);
    EXPECT_EQ(multiply(identity(), a), a);
}

// The quarter turn takes (x, y) to (y, -x). The origin moves to (1, 2, 3) and is then turned to
// (2, -1, 3). The fourth row alone gives the same point, being the image of the origin.
TEST(Matrix4Test, TranslationBeforeRotationAppliesTheTranslationFirst) {
    const Matrix4 m = multiply(translation(1, 2, 3), fromQuat(Quat(kHalf, 0, 0, kHalf)));
    expectVec(Vec4(m(3, 0), m(3, 1), m(3, 2), m(3, 3)), 2, -1, 3, 1);
    expectVec(transformPoint(Vec4(0, 0, 0), m), 2, -1, 3, 1);
    // The other order rotates first and then moves by (1, 2, 3) unchanged.
    const Matrix4 n = multiply(fromQuat(Quat(kHalf, 0, 0, kHalf)), translation(1, 2, 3));
    // Here (1, 0, 0) turns to (0, -1, 0) first, and adding (1, 2, 3) gives (1, 1, 3).
    expectVec(transformPoint(Vec4(1, 0, 0), n), 1, 1, 3, 1);
}

TEST(Matrix4Test, FromQuatOfIdentityAndQuarterTurn) {
    EXPECT_EQ(fromQuat(Quat{}), identity());
    expectMatrix(fromQuat(Quat(kHalf, 0, 0, kHalf)), fromRows3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    // A quarter turn about x: y goes to -z, z to y, with row vectors.
    expectMatrix(fromQuat(Quat(kHalf, kHalf, 0, 0)), fromRows3x3(1, 0, 0, 0, 0, -1, 0, 1, 0));
    // A quarter turn about y: x goes to z and z to -x.
    expectMatrix(fromQuat(Quat(kHalf, 0, kHalf, 0)), fromRows3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
}

TEST(Matrix4Test, FromQuatDoesNotNormalise) {
    // (2, 0, 0, 0) is no rotation: 1 - 2y² - 2z² stays 1 but nothing rescales.
    const Matrix4 m = fromQuat(Quat(0, 2, 0, 0));
    // With x = 2 the element is 1 - 2x² - 2z² = -7, outside the -1 to 1 of a rotation. Were the
    // input normalised first, it would be -1.
    EXPECT_FLOAT_EQ(m(1, 1), 1 - 2 * 4.0f);
    EXPECT_FLOAT_EQ(m(0, 0), 1.0f);
}

// Multiplying on the right applies the turn after what the matrix already does, so the translation
// turns as well; on the left, the fourth row would stay (1, 0, 0).
TEST(Matrix4Test, RotateZMultipliesOnTheRightAndReturnsTheMatrix) {
    Matrix4 m = translation(1, 0, 0);
    Matrix4& result = rotateZ(m, std::numbers::pi_v<float> / 2);
    EXPECT_EQ(&result, &m);
    // Rz(90°) has rows (0, -1), (1, 0): the translation (1, 0) becomes (0, -1).
    expectMatrix(m, fromValues(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1));
    Matrix4 r = identity();
    rotateZ(r, 0.3f);
    expectMatrix(r, fromRows3x3(std::cos(0.3f), -std::sin(0.3f), 0, std::sin(0.3f), std::cos(0.3f), 0, 0, 0, 1));
}

// The eye looks along +y. Row 2 points away from the target, (0, -1, 0), row 1 is up, row 0 is up
// × row 2 = (1, 0, 0), and row 3 is the eye.
TEST(Matrix4Test, LookAtWithoutRoll) {
    expectMatrix(lookAt(Vec4(0, -10, 0), Vec4(0, 0, 0), Vec4(0, 0, 1)),
                 fromValues(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, -10, 0, 1));
    // An up vector of any length gives the same frame.
    expectMatrix(lookAt(Vec4(0, -10, 0), Vec4(0, 0, 0), Vec4(0, 0, 5)),
                 lookAt(Vec4(0, -10, 0), Vec4(0, 0, 0), Vec4(0, 0, 1)));
}

// At 90° the cosine is 0 and the sine 1, so row 0 becomes the old row 1 and row 1 the negated old
// row 0. The oblique view then checks the same mixture at an angle where both terms count.
TEST(Matrix4Test, LookAtWithRollTurnsTheFirstTwoRows) {
    expectMatrix(lookAt(Vec4(0, -10, 0), Vec4(0, 0, 0), Vec4(0, 0, 1), std::numbers::pi_v<float> / 2),
                 fromValues(0, 0, 1, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, -10, 0, 1));
    const float r = 0.4f;
    const Matrix4 rolled = lookAt(Vec4(3, 4, 5), Vec4(-1, 2, 0), Vec4(0, 0, 1), r);
    const Matrix4 plain = lookAt(Vec4(3, 4, 5), Vec4(-1, 2, 0), Vec4(0, 0, 1));
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(rolled(0, c), std::cos(r) * plain(0, c) + std::sin(r) * plain(1, c), kTolerance);
        EXPECT_NEAR(rolled(1, c), -std::sin(r) * plain(0, c) + std::cos(r) * plain(1, c), kTolerance);
    }
    // Roll turns about the line of sight, so the viewing axis and the eye must stay as they were.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(rolled(2, c), plain(2, c));
        EXPECT_FLOAT_EQ(rolled(3, c), plain(3, c));
    }
}

// The target is √45 from the eye, and the point that far along local -z must land on it whatever
// the roll. Determinant 1 rules out a mirrored or scaled frame.
TEST(Matrix4Test, LookAtFacesTheTargetAlongLocalMinusZ) {
    const Vec4 eye(3, 4, 5), target(-1, 2, 0);
    const Matrix4 m = lookAt(eye, target, Vec4(0, 0, 1), 0.7f);
    const Vec4 ahead = transformPoint(Vec4(0, 0, -length(subtract(target, eye))), m);
    expectVec(ahead, target.x, target.y, target.z, 1);
    EXPECT_NEAR(determinant3(m), 1.0f, kTolerance);
}

// In the first case eye and target coincide, so there is no direction; in the second the view runs
// along up, so their cross product vanishes. Comparing with 0 also excludes NaN, which equals
// nothing.
TEST(Matrix4Test, LookAtDegenerateCasesGiveZeroRowsWithoutRaising) {
    struct Case {
        Vec4 eye, target, up;
    };
    for (const Case& c : {Case{Vec4(1, 2, 3), Vec4(1, 2, 3), Vec4(0, 0, 1)},
                          Case{Vec4(0, 0, 0), Vec4(0, 0, 7), Vec4(0, 0, 1)}}) {
        const Matrix4 m = lookAt(c.eye, c.target, c.up);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(m(0, column), 0.0f);
            EXPECT_EQ(m(1, column), 0.0f);
        }
        EXPECT_EQ(m(3, 0), c.eye.x);
        EXPECT_EQ(m(3, 3), 1.0f);
    }
}

TEST(Matrix4Test, DeterminantAndAdjugateInvertTheUpperBlock) {
    const Matrix4 m = fromValues(2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 7, 8, 9, 1);
    // 2·(12 - 0) - 1·(0 - 1) + 0 = 25.
    EXPECT_FLOAT_EQ(determinant3(m), 25.0f);
    // The adjugate is the inverse before division by the determinant, here 25. It covers the 3×3
    // block only: the translation (7, 8, 9) does not reach the result.
    const Matrix4 adj = adjugate3(m);
    EXPECT_EQ(adj(3, 0), 0.0f);
    EXPECT_EQ(adj(3, 1), 0.0f);
    EXPECT_EQ(adj(3, 2), 0.0f);
    EXPECT_EQ(adj(0, 3), 0.0f);
    EXPECT_EQ(adj(3, 3), 1.0f);
    // m's block × adj = det · identity.
    const Matrix4 product = multiply(fromRows3x3(2, 1, 0, 0, 3, 1, 1, 0, 4), adj);
    expectMatrix(product, fromValues(25, 0, 0, 0, 0, 25, 0, 0, 0, 0, 25, 0, 0, 0, 0, 1));
}

// A rotation's inverse is its transpose and its determinant is 1, so the adjugate must be the
// transpose, hence the swapped indices below.
TEST(Matrix4Test, AdjugateOfRotationIsItsTranspose) {
    const Quat q = quatMultiply(fromAxisAngle(0, 0, 1, 0.9f), fromAxisAngle(1, 0, 0, -0.4f));
    const Matrix4 r = fromQuat(q);
    const float det = determinant3(r);
    EXPECT_NEAR(det, 1.0f, kTolerance);
    const Matrix4 adj = adjugate3(r);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(adj(row, column) / det, r(column, row), kTolerance);
    expectMatrix(multiply(r, adj), identity());
}

// The angle is halved: 90° gives cos 45° and sin 45°. An axis of length 2 at 180° therefore gives
// w = 0 and z = 2.
TEST(QuatTest, AxisAngleAndHamiltonProduct) {
    expectQuat(Quat{}, 1, 0, 0, 0);
    expectQuat(fromAxisAngle(0, 0, 1, std::numbers::pi_v<float> / 2), kHalf, 0, 0, kHalf);
    // The axis is taken as given, not normalised.
    expectQuat(fromAxisAngle(0, 0, 2, std::numbers::pi_v<float>), 0, 0, 0, 2);
    const Quat quarter(kHalf, 0, 0, kHalf);
    // w = ½ - ½ = 0 and z = ½ + ½ = 1: two quarter turns make a half turn.
    expectQuat(quatMultiply(quarter, quarter), 0, 0, 0, 1);
    // i ⊗ j = k but j ⊗ i = -k.
    expectQuat(quatMultiply(Quat(0, 1, 0, 0), Quat(0, 0, 1, 0)), 0, 0, 0, 1);
    expectQuat(quatMultiply(Quat(0, 0, 1, 0), Quat(0, 1, 0, 0)), 0, 0, 0, -1);
}

TEST(QuatTest, ProductComposesLikeTheMatrices) {
    // The matrix of a ⊗ b applies a's matrix first, then b's; the other
    // order is a different rotation.
    const Quat a = fromAxisAngle(0, 0, 1, 0.7f);
    const Quat b = fromAxisAngle(0, 1, 0, 1.1f);
    expectMatrix(fromQuat(quatMultiply(a, b)), multiply(fromQuat(a), fromQuat(b)));
    // Shows that the angles chosen tell the orders apart: the elements are about -0.29 and -0.64.
    EXPECT_GT(std::abs(fromQuat(quatMultiply(b, a))(0, 1) - fromQuat(quatMultiply(a, b))(0, 1)), 0.1f);
}

// 0.9238795 and 0.3826834 are the cosine and sine of 22.5°, the half angle of a 45° turn. The
// second pair is a half turn apart, so its middle is a quarter turn.
TEST(SlerpTest, HalfwayBetweenIdentityAndQuarterTurnIsAnEighth) {
    expectQuat(slerp(Quat{}, Quat(kHalf, 0, 0, kHalf), 0.5f), 0.9238795f, 0, 0, 0.3826834f);
    expectQuat(slerp(Quat(1, 0, 0, 0), Quat(0, 0, 0, 1), 0.5f), 0.7071068f, 0, 0, 0.7071068f);
}

// The dot product is negative here, about -0.71, and neither input is negated for it. The half
// angle at the middle is 67.5°.
TEST(SlerpTest, FollowsTheStoredArcTheLongWay) {
    // 270° apart as stored: halfway is a 135° turn, not the -45° of the short arc.
    const Quat threeQuarters = fromAxisAngle(0, 0, 1, 3 * std::numbers::pi_v<float> / 2);
    expectQuat(slerp(Quat{}, threeQuarters, 0.5f), 0.3826834f, 0, 0, 0.9238795f);
}

// The lengths 2 and 3 must not survive in the result. Both ends of the range, 0 and 1, are
// accepted.
TEST(SlerpTest, EndsAreTheInputsNormalised) {
    const Quat q0(2, 0, 0, 0);  // the identity, twice too long
    const Quat q1(0, 0, 0, 3);
    expectQuat(slerp(q0, q1, 0.0f), 1, 0, 0, 0);
    expectQuat(slerp(q0, q1, 1.0f), 0, 0, 0, 1);
    expectQuat(slerp(Quat(kHalf, 0, kHalf, 0), Quat(0, 1, 0, 0), 1.0f), 0, 1, 0, 0);
}

// Equal unit inputs have an angle of 0, whose sine cannot be divided by, so the first input comes
// back bit for bit.
TEST(SlerpTest, EqualOrRoundedInputsReturnTheFirstUnchanged) {
    const Quat q(0.6f, 0, 0.8f, 0);
    EXPECT_EQ(slerp(q, q, 0.3f), q);
    // A dot product past 1 (acos NaN) returns q0 as it stands, unnormalised.
    const Quat big(2, 0, 0, 0);
    // The dot product is 2, and the expected length of 2 shows that this way out skips the
    // normalising done elsewhere.
    EXPECT_EQ(slerp(big, Quat(1, 0, 0, 0), 0.5f), big);
}

// NaN is neither above 1 nor below 0 in a comparison, yet it must raise, and with the below-zero
// text; a rewritten range test has to keep that.
TEST(SlerpTest, ParameterOutsideTheUnitRangeRaises) {
    struct Case {
        float s;
        const char* message;
    };
    for (const Case& c : {Case{1.5f, kKeyRotationAboveOneMessage}, Case{-0.01f, kKeyRotationBelowZeroMessage},
                          Case{std::nanf(""), kKeyRotationBelowZeroMessage},
                          Case{INFINITY, kKeyRotationAboveOneMessage}}) {
        EXPECT_EQ(raisedText([&] { slerp(Quat{}, Quat(0, 0, 0, 1), c.s); }), c.message) << c.s;
    }
    // The loop compares against the constants themselves, so only these two lines pin the wording.
    EXPECT_STREQ(kKeyRotationAboveOneMessage, "time > 1 in a key rotation.");
    EXPECT_STREQ(kKeyRotationBelowZeroMessage, "time < 0 in a key rotation.");
}

}  // namespace
}  // namespace anim
