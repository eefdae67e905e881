// Evaluating tracks at a time: linear and spherical blending of samples, the
// key search with its hint, the ease adjustment, the Hermite blend of keys,
// slerp between accumulated orientations and the range messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "anim/anim_messages.h"
#include "anim/key_search.h"
#include "track_file.h"

namespace anim {
namespace {

using testing::raisedText;
using testing::readFloat;
using testing::readRotation;
using testing::readVector;
namespace sw = scene_writer;

// Pins down the value a float, vector or rotation track gives at a time in milliseconds. A
// description is written as a chunk and read back, so the tangents and accumulated orientations
// used are those that reading computes. evaluate() then finds the segment, eases the parameter
// between keys and blends. It leaves the result in current and the segment in lastKey, which the
// next search takes as its hint, so successive calls on one track share state.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 1e-5f;

// Compares component by component, so the sign counts: q and -q are the same turn but do not both
// pass.
void expectQuat(const Quat& q, float w, float x, float y, float z) {
    EXPECT_NEAR(q.w, w, kTolerance);
    EXPECT_NEAR(q.x, x, kTolerance);
    EXPECT_NEAR(q.y, y, kTolerance);
    EXPECT_NEAR(q.z, z, kTolerance);
}

// With keys 1000 ms apart the raw parameter is t / 1000. The parameters run tension, continuity,
// bias, ease-to, ease-from, extra flags.
sw::FloatTrack twoKeys(sw::KeyParams first = {}, sw::KeyParams second = {}) {
    return sw::FloatTrack::keyed({{0, 0, first}, {1000, 10, second}});
}

struct TimeValue {
    std::int32_t t;
    float value;
};

TEST(FloatTrackTest, TwoPlainKeysBlendAlongTheHermiteCurve) {
    FloatTrack track = readFloat(twoKeys());
    ASSERT_EQ(track.keys[0].outTangent, 5.0f);
    ASSERT_EQ(track.keys[1].inTangent, 5.0f);
    // At 250 ms s = 0.25: the second value weighs 3s² - 2s³ = 0.15625 and gives 1.5625, and the
    // tangents add 5·0.140625 and 5·(-0.046875), in all 2.03125. Times outside the keys hold the
    // nearer end value.
    for (const TimeValue& c : {TimeValue{500, 5}, TimeValue{250, 2.03125f}, TimeValue{750, 7.96875f},
                               TimeValue{0, 0}, TimeValue{-1, 0}, TimeValue{-100000, 0}, TimeValue{1000, 10},
                               TimeValue{1001, 10}, TimeValue{std::numeric_limits<std::int32_t>::max(), 10}}) {
        EXPECT_FLOAT_EQ(track.evaluate(c.t), c.value) << c.t;
        EXPECT_FLOAT_EQ(track.current, c.value) << c.t;
    }
}

// An ease-from of 1 puts the track at 500 ms where the plain keys stand at 250 ms.
TEST(FloatTrackTest, EaseFromTheFirstKeySlowsTheDeparture) {
    FloatTrack track = readFloat(twoKeys({0, 0, 0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(track.evaluate(500), 2.03125f);  // the eased parameter is 0.25
    // Ease-to on the second key and ease-from on the second key: only the
    // departure from A and the arrival at B count.
    FloatTrack arrival = readFloat(twoKeys({0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(arrival.evaluate(500), 5.0f);
}

TEST(EaseTest, MapsTheSegmentParameter) {
    struct Case {
        float easeFrom, easeTo, s, eased;
    };
    // For a sum of at most 1, k = 1 / (2 - easeFrom - easeTo); the start follows k / easeFrom · s²
    // and the end 1 - k / easeTo · (1 - s)². With 0.5 and 0.5, k = 1, so 0.25 becomes 2·0.0625 =
    // 0.125 and 0.9 becomes 1 - 2·0.01 = 0.98. A larger sum is first scaled to 1, so 1 and 1 act
    // as 0.5 and 0.5. Values that cancel, 1 and -1, leave s unchanged.
    const Case cases[] = {
        {0, 0, 0.37f, 0.37f},     {0.5f, 0.5f, 0.25f, 0.125f}, {0.5f, 0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.9f, 0.98f}, {1, 1, 0.5f, 0.5f},         {1, 0, 0.5f, 0.25f},
        {0, 1, 0.5f, 0.75f},      {1, -1, 0.5f, 0.5f},         {0.25f, 0, 0.0f, 0.0f},
        {0, 0.25f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(easeParameter(c.s, c.easeFrom, c.easeTo), c.eased, 1e-6f)
            << c.easeFrom << " " << c.easeTo << " " << c.s;
    }
}

TEST(EaseTest, StaysWithinTheUnitRangeAndRisesForFiniteValuesOfAnySign) {
    const float values[] = {-3, -1, -0.5f, 0, 0.25f, 0.5f, 1, 1.5f, 3};
    for (float a : values) {
        for (float b : values) {
            double previous = -1.0;
            // The key search gives parameters in [0, 1).
            for (int step = 0; step < 100; ++step) {
                const double s = easeParameter(step / 100.0, a, b);
                EXPECT_GE(s, 0.0) << a << " " << b << " " << step;
                EXPECT_LE(s, 1.0) << a << " " << b << " " << step;
                // The small allowance is for rounding, not for a curve that falls.
                EXPECT_GE(s, previous - 1e-9) << a << " " << b << " " << step;
                previous = s;
            }
        }
    }
}

TEST(FloatTrackTest, EaseValuesSummingPastOneAreScaledAndEvaluate) {
    // Ease-from -1 on A and ease-to 3 on B: halved to -0.5 and 1.5, so k = 1
    // and s = 0.5 falls in the last part: 1 - (1 / 1.5)·0.25 = 5/6.
    FloatTrack track = readFloat(twoKeys({0, 0, 0, 0, -1, 0}, {0, 0, 0, 3, 0, 0}));
    const double s = 5.0 / 6.0, s2 = s * s, s3 = s2 * s;
    // The first key's value is 0, so its term of the Hermite sum is left out; the result is about
    // 8.796.
    const double expected = 5 * (s3 - 2 * s2 + s) + 10 * (3 * s2 - 2 * s3) + 5 * (s3 - s2);
    EXPECT_NEAR(track.evaluate(500), expected, 1e-5);
}

// The comparison is exact, as s = 0 on a key leaves weight on that key's value alone. The time
// counts to the segment the key begins, hence lastKey 1 and not 0.
TEST(FloatTrackTest, AnExactKeyTimeGivesThatKeysValue) {
    FloatTrack floats = readFloat(sw::FloatTrack::keyed({{0, 0}, {100, 10.3f}, {200, 40}}));
    EXPECT_EQ(floats.evaluate(100), 10.3f);
    EXPECT_EQ(floats.lastKey, 1);
    VectorTrack vectors = readVector(sw::VectorTrack::keyed({{0, {}}, {100, {1.1f, -2.7f, 3.3f}}, {200, {9, 9, 9}}}));
    EXPECT_EQ(vectors.evaluate(100), Vec4(1.1f, -2.7f, 3.3f, 1));
}

sw::FloatTrack fiveKeys() {
    return sw::FloatTrack::keyed({{0, 0, {0.2f, 0, 0, 0, 0.3f, 0}},
                                  {250, 4, {0, 0.5f, 0, 0.5f, 0, 0}},
                                  {500, -3},
                                  {750, 8, {0, 0, 0.7f, 0, 0.4f, 0}},
                                  {1000, 1}});
}

TEST(FloatTrackTest, TheSearchHintNeverChangesTheResult) {
    const std::int32_t times[] = {900, 100, 900, 600, 600, -50, 2000, 300, 250, 749, 750, 0};
    FloatTrack reused = readFloat(fiveKeys());
    for (std::int32_t t : times) {
        FloatTrack fresh = readFloat(fiveKeys());
        EXPECT_FLOAT_EQ(reused.evaluate(t), fresh.evaluate(t)) << t;
    }
    // Hints that point anywhere, even outside the keys, are harmless.
    for (std::int32_t hint : {-7, 0, 2, 4, 5, 99}) {
        FloatTrack fresh = readFloat(fiveKeys());
        FloatTrack hinted = readFloat(fiveKeys());
        // 600 lies in the segment of key 2. Hint 4 names the last key, which begins no segment,
        // and -7, 5 and 99 lie outside the keys, so a hint has to be checked before it is used as
        // an index.
        hinted.lastKey = hint;
        EXPECT_FLOAT_EQ(hinted.evaluate(600), fresh.evaluate(600)) << hint;
    }
}

TEST(FloatTrackTest, TheHintIsTheKeyThatBeganTheSegment) {
    FloatTrack track = readFloat(fiveKeys());
    // -1 stands for a time before the first key. From the last key on the index stays 4, though no
    // segment begins there.
    const struct {
        std::int32_t t, lastKey;
    } cases[] = {{900, 3}, {100, 0}, {250, 1}, {-10, -1}, {1000, 4}, {5000, 4}};
    for (const auto& c : cases) {
        track.evaluate(c.t);
        EXPECT_EQ(track.lastKey, c.lastKey) << c.t;
    }
}

// One key makes no segment, so its tension, continuity and ease values have no effect.
TEST(FloatTrackTest, OneKeyHoldsAtEveryTime) {
    FloatTrack track = readFloat(sw::FloatTrack::keyed({{400, 2.5f, {0.3f, 0.1f, 0, 0.5f, 0.5f, 0}}}));
    for (std::int32_t t : {-1000, 0, 399, 400, 401, 100000}) EXPECT_EQ(track.evaluate(t), 2.5f) << t;
}

TEST(FloatTrackTest, SamplesBlendLinearly) {
    // Rate 10 puts the samples 1000 / 10 = 100 ms apart, so 150 is halfway from 10 to 20.
    FloatTrack track = readFloat(sw::FloatTrack::sampledAt(0, 10, {0, 10, 20}));
    for (const TimeValue& c : {TimeValue{150, 15}, TimeValue{-5, 0}, TimeValue{200, 20}, TimeValue{250, 20},
                               TimeValue{100, 10}, TimeValue{1, 0.1f}, TimeValue{199, 19.9f}, TimeValue{0, 0}}) {
        EXPECT_NEAR(track.evaluate(c.t), c.value, 1e-5f) << c.t;
        EXPECT_NEAR(track.current, c.value, 1e-5f) << c.t;
    }
    FloatTrack single = readFloat(sw::FloatTrack::sampledAt(500, 30, {7}));
    for (std::int32_t t : {0, 500, 501, 100000}) EXPECT_EQ(single.evaluate(t), 7.0f) << t;
}

TEST(FloatTrackTest, SamplesFromANegativeStartAndAFractionalPeriod) {
    // Rate 30: period 33 ms; the samples sit at -100, -67, -34.
    FloatTrack track = readFloat(sw::FloatTrack::sampledAt(-100, 30, {0, 33, 66}));
    EXPECT_NEAR(track.evaluate(-67), 33, 1e-5f);
    EXPECT_NEAR(track.evaluate(-50), 50, 1e-5f);
    EXPECT_EQ(track.evaluate(-34), 66.0f);
    EXPECT_EQ(track.evaluate(0), 66.0f);
}

TEST(FloatTrackTest, ARateAboveOneThousandShowsTheFirstThenTheLastSample) {
    // A period of 0 ms: every sample stands at the start time.
    FloatTrack track = readFloat(sw::FloatTrack::sampledAt(100, 2000, {1, 2, 3}));
    EXPECT_EQ(track.samplePeriod, 0);
    EXPECT_EQ(track.evaluate(100), 1.0f);
    EXPECT_EQ(track.evaluate(101), 3.0f);
}

TEST(FloatTrackTest, AnEndTimeBeyondTheTimeRangeStillFindsItsSamples) {
    // The samples stand at max - 1500, max - 500 and max + 500, the last beyond int32, so endTime
    // stops at the maximum. Blending keeps the true spacing: max - 1 is 0.499 of the way from 10
    // to 20, or 14.99.
    sw::FloatTrack samples = sw::FloatTrack::sampledAt(std::numeric_limits<std::int32_t>::max() - 1500, 1, {0, 10, 20});
    FloatTrack track = readFloat(samples);
    EXPECT_EQ(track.endTime, std::numeric_limits<std::int32_t>::max());
    EXPECT_NEAR(track.evaluate(std::numeric_limits<std::int32_t>::max() - 1000), 5, 1e-4f);
    EXPECT_NEAR(track.evaluate(std::numeric_limits<std::int32_t>::max() - 1), 14.99f, 1e-3f);
}

TEST(VectorTrackTest, KeysBlendEachComponentWithWOne) {
    VectorTrack track = readVector(sw::VectorTrack::keyed({{0, {0, 0, 0}}, {1000, {10, -20, 4}}}));
    const Vec4 v = track.evaluate(250);
    EXPECT_FLOAT_EQ(v.x, 2.03125f);
    EXPECT_FLOAT_EQ(v.y, -4.0625f);
    EXPECT_FLOAT_EQ(v.z, 0.8125f);
    // w is not blended like the rest: the tangents carry a w of 1 too, and the curve would make
    // 1.09375 of it here.
    EXPECT_EQ(v.w, 1.0f);
    EXPECT_EQ(track.current, v);
    EXPECT_EQ(track.evaluate(-5), Vec4(0, 0, 0, 1));
    EXPECT_EQ(track.evaluate(1000), Vec4(10, -20, 4, 1));
}

TEST(VectorTrackTest, SamplesBlendLinearly) {
    VectorTrack track =
        readVector(sw::VectorTrack::sampledAt(1000, 2, {{0, 0, 0}, {10, 20, -40}, {0, 0, 0}}), "Scl ", kScaleTrackId);
    // Rate 2 gives a period of 500 ms, so 1125 is a quarter of the way to the second sample.
    const Vec4 v = track.evaluate(1125);
    EXPECT_FLOAT_EQ(v.x, 2.5f);
    EXPECT_FLOAT_EQ(v.y, 5.0f);
    EXPECT_FLOAT_EQ(v.z, -10.0f);
    EXPECT_EQ(v.w, 1.0f);
    EXPECT_EQ(track.evaluate(1500), Vec4(10, 20, -40, 1));
    EXPECT_EQ(track.evaluate(999), Vec4(0, 0, 0, 1));
    EXPECT_EQ(track.evaluate(3000), Vec4(0, 0, 0, 1));
}

// NaN compares false with everything, so a plain s < 0 test would let it through; it has to be
// reported as below zero. Negative zero equals zero and passes.
TEST(KeyRangeTest, TheFloatCheckAcceptsTheClosedUnitRangeOnly) {
    struct Case {
        float s;
        const char* message;
    };
    const Case cases[] = {
        {0.0f, "(nothing raised)"},
        {-0.0f, "(nothing raised)"},
        {1.0f, "(nothing raised)"},
        {0.5f, "(nothing raised)"},
        {-1e-7f, "time < 0 in a key float."},
        {std::numeric_limits<float>::quiet_NaN(), "time < 0 in a key float."},
        {-std::numeric_limits<float>::infinity(), "time < 0 in a key float."},
        {1.0000001f, "time > 1 in a key float."},
        {std::numeric_limits<float>::infinity(), "time > 1 in a key float."},
    };
    for (const Case& c : cases) EXPECT_EQ(raisedText([&] { checkKeyFloatParameter(c.s); }), c.message) << c.s;
}

TEST(KeyRangeTest, AnInfiniteEaseValueRaisesTheBelowZeroMessages) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinity sits in the second key's ease-to or the first key's ease-from, the two values
    // that act on the segment. Vector tracks share the float message, while rotations have their
    // own.
    FloatTrack floats = readFloat(twoKeys({}, {0, 0, 0, inf, 0, 0}));
    EXPECT_EQ(raisedText([&] { floats.evaluate(500); }), kKeyFloatBelowZeroMessage);
    VectorTrack vectors = readVector(sw::VectorTrack::keyed({{0, {}, {0, 0, 0, 0, inf, 0}}, {1000, {1, 1, 1}}}));
    EXPECT_EQ(raisedText([&] { vectors.evaluate(500); }), kKeyFloatBelowZeroMessage);
    RotationTrack rotations =
        readRotation(sw::RotationTrack::keyed({{0, {0, 0, 1}, 0, {0, 0, 0, 0, -inf, 0}}, {1000, {0, 0, 1}, 1}}));
    EXPECT_EQ(raisedText([&] { rotations.evaluate(500); }), kKeyRotationBelowZeroMessage);
    // Outside the segment no parameter is formed, so nothing is raised.
    EXPECT_EQ(floats.evaluate(1000), 10.0f);
    EXPECT_EQ(rotations.evaluate(-1), Quat(1, 0, 0, 0));
}

TEST(KeyRangeTest, ALongSegmentEvaluatesRightUpToItsLastKey) {
    // 10^8 ms between the keys: a time 1 ms before the second is a fraction
    // that a float would round to 1, where an ease-to of 0 has no width.
    FloatTrack track = readFloat(sw::FloatTrack::keyed({{0, 0, {0, 0, 0, 0, 0.5f, 0}}, {100000000, 10}}));
    // The parameter is 0.99999999, but floats just below 1 are about 6e-8 apart, so it has to stay
    // a double until it is eased.
    EXPECT_NEAR(track.evaluate(99999999), 10.0f, 1e-4f);
    RotationTrack rotation =
        readRotation(sw::RotationTrack::keyed({{0, {0, 0, 1}, 0, {0, 0, 0, 0, 0.5f, 0}}, {100000000, {0, 0, 1}, 1}}));
    EXPECT_NEAR(rotation.evaluate(99999999).z, std::sin(0.5f), 1e-5f);
}

// The first turn of 0 is the identity, so the second orientation is the whole of secondAngle about
// z.
sw::RotationTrack quarterTurnKeys(float secondAngle, sw::KeyParams first = {}) {
    return sw::RotationTrack::keyed({{0, {0, 0, 1}, 0, first}, {1000, {0, 0, 1}, secondAngle}});
}

TEST(RotationTrackTest, HalfwayThroughAQuarterTurnIsAnEighthTurn) {
    RotationTrack track = readRotation(quarterTurnKeys(kPi / 2));
    expectQuat(track.evaluate(500), 0.9238795f, 0, 0, 0.3826834f);
    expectQuat(track.current, 0.9238795f, 0, 0, 0.3826834f);
    EXPECT_EQ(track.evaluate(-3), Quat(1, 0, 0, 0));
    expectQuat(track.evaluate(1000), std::cos(kPi / 4), 0, 0, std::sin(kPi / 4));
    expectQuat(track.evaluate(4000), std::cos(kPi / 4), 0, 0, std::sin(kPi / 4));
}

TEST(RotationTrackTest, ATurnOfThreeQuartersIsFollowedTheLongWay) {
    // The second orientation is (cos 135°, 0, 0, sin 135°). Flipping its sign to take the shorter
    // arc would give a turn of -45° at half time; 135° is expected, half of the 270° described.
    RotationTrack track = readRotation(quarterTurnKeys(3 * kPi / 2));
    expectQuat(track.evaluate(500), 0.3826834f, 0, 0, 0.9238795f);
}

TEST(RotationTrackTest, EaseShapesTheArcParameter) {
    // Ease-from 1 on the first key: s = 0.25 at 500 ms, a turn of 22.5°.
    RotationTrack track = readRotation(quarterTurnKeys(kPi / 2, {0, 0, 0, 0, 1, 0}));
    expectQuat(track.evaluate(500), std::cos(kPi / 16), 0, 0, std::sin(kPi / 16));
}

// The second key turns by 0, so it repeats the first orientation. The arc between them is 0 and
// slerp cannot divide by its sine, so the start orientation itself has to come back, exactly.
TEST(RotationTrackTest, EqualOrientationsHoldBetweenTheirKeys) {
    const auto axis = sw::Vec3{0.6f, 0, 0.8f};
    RotationTrack track = readRotation(sw::RotationTrack::keyed({{0, axis, 1.2f}, {1000, axis, 0}, {2000, axis, 0.3f}}));
    const Quat first = track.keys[0].orientation;
    for (std::int32_t t : {0, 1, 500, 999, 1000}) EXPECT_EQ(track.evaluate(t), first) << t;
}

TEST(RotationTrackTest, SamplesBlendSpherically) {
    RotationTrack track = readRotation(sw::RotationTrack::sampledAt(0, 1, {{1, 0, 0, 0}, {0, 0, 0, 1}}));
    // The identity and a half turn about z are 90° apart as quaternions, so a quarter of the
    // period covers 22.5°, or kPi / 8.
    expectQuat(track.evaluate(500), 0.7071068f, 0, 0, 0.7071068f);
    expectQuat(track.evaluate(250), std::cos(kPi / 8), 0, 0, std::sin(kPi / 8));
    EXPECT_EQ(track.evaluate(-1), Quat(1, 0, 0, 0));
    EXPECT_EQ(track.evaluate(1000), Quat(0, 0, 0, 1));
}

TEST(RotationTrackTest, TheHintNeverChangesTheResult) {
    const auto keys = sw::RotationTrack::keyed(
        {{0, {0, 0, 1}, 0.5f}, {300, {1, 0, 0}, 1.0f}, {600, {0, 1, 0}, -0.7f}, {900, {0, 0, 1}, 2.0f}});
    RotationTrack reused = readRotation(keys);
    for (std::int32_t t : {800, 100, 800, 450, 300, 1200, 0, 650}) {
        RotationTrack fresh = readRotation(keys);
        EXPECT_EQ(reused.evaluate(t), fresh.evaluate(t)) << t;
    }
}

TEST(RotationTrackTest, MatrixOfTheEvaluatedOrientation) {
    RotationTrack identityTrack = readRotation(sw::constantRotation());
    EXPECT_EQ(identityTrack.evaluateMatrix(123), identity());
    RotationTrack track = readRotation(quarterTurnKeys(kPi / 2));
    // With w = z = 0.7071, entries 1 and 4 are -2wz = -1 and 2wz = 1. The call also updates
    // current, on which the last check relies.
    const Matrix4 m = track.evaluateMatrix(1000);
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], kTolerance) << i;
    EXPECT_EQ(m, fromQuat(track.current));
}

// Without keys or samples evaluate() returns current as it stands, so a value set by hand survives
// and a fresh track gives its default.
TEST(RotationTrackTest, AnEmptyTrackKeepsItsCurrentValue) {
    RotationTrack track;
    track.current = Quat(0, 1, 0, 0);
    EXPECT_EQ(track.evaluate(10), Quat(0, 1, 0, 0));
    EXPECT_EQ(track.evaluateMatrix(10), fromQuat(Quat(0, 1, 0, 0)));
    VectorTrack vectors;
    EXPECT_EQ(vectors.evaluate(10), Vec4(0, 0, 0, 1));
    EXPECT_EQ(RotationTrack().current, Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace anim
