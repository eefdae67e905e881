/*
 * Checks conversions from floating point to integers that cut off the fraction and, outside the
 * target's range, stop at its nearest end instead of being undefined as a plain cast would be.
 * Signed, unsigned, narrow and 64-bit targets are covered.
 */
#include "base/saturating_cast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using base::saturatingCast;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// NaN has no nearest end and gives 0. 2147483647.9 reaches the maximum by truncation alone, while
// 2147483648.0 has to be held there.
TEST(SaturatingCast, TruncatesInsideTheRangeAndHoldsAtItsEnds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {3.9, 3},          {-3.9, -3},        {nan, 0},
        {kInfinity, kIntMax}, {-kInfinity, kIntMin}, {1e38, kIntMax}, {-1e38, kIntMin},
        {2147483647.0, kIntMax}, {2147483647.9, kIntMax}, {2147483648.0, kIntMax},
        {-2147483648.0, kIntMin}, {-2147483648.9, kIntMin}, {-2147483647.5, -2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatingCast<std::int32_t>(c.value), c.expected) << c.value;
}

TEST(SaturatingCast, FloatsMeetLimitsTheyCannotHoldExactly) {
    // 2^31 is the first float past INT32_MAX; the float just below it fits.
    EXPECT_EQ(saturatingCast<std::int32_t>(2147483648.0f), kIntMax);
    // Floats of this size lie 128 apart, so 2^31 - 128 is the largest below the limit and must
    // come through unchanged.
    EXPECT_EQ(saturatingCast<std::int32_t>(2147483520.0f), 2147483520);
    // 2^63 is about 9.22e18, so 9.3e18 lies just outside on either side.
    EXPECT_EQ(saturatingCast<std::int64_t>(9.3e18f), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturatingCast<std::int64_t>(-9.3e18f), std::numeric_limits<std::int64_t>::min());
}

TEST(SaturatingCast, UnsignedTargetsHoldNegativesAtZero) {
    EXPECT_EQ(saturatingCast<std::uint32_t>(-1.0f), 0u);
    EXPECT_EQ(saturatingCast<std::uint32_t>(-kInfinity), 0u);
    EXPECT_EQ(saturatingCast<std::uint32_t>(255.9f), 255u);
    // 2^32 is one past the largest value.
    EXPECT_EQ(saturatingCast<std::uint32_t>(4294967296.0), 4294967295u);
    EXPECT_EQ(saturatingCast<std::uint8_t>(300.0f), 255u);
    // Evaluated by the compiler, so the function must stay constexpr; -0.5 truncates to 0.
    static_assert(saturatingCast<std::int32_t>(-0.5) == 0);
}

}  // namespace
