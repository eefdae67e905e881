// A float truncates to the same integer as the double it converts to, at
// the edges of the 32- and 64-bit ranges, for infinities and NaN too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/conversions.h"

namespace {

TEST(ConversionsTest, AFloatTruncatesAsItsDoubleDoes) {
    const float values[] = {0.0f, -0.0f, 0.5f, -0.5f, 2.9f, -2.9f, 2147483520.0f, 2147483648.0f, -2147483648.0f,
                            4294967296.0f, 6442450944.0f, -6442450944.0f, std::ldexp(1.0f, 62) * 1.5f, -std::ldexp(1.0f, 62) * 1.5f,
                            std::ldexp(1.0f, 63), -std::ldexp(1.0f, 63), 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min()};
    for (const float value : values) {
        EXPECT_EQ(script::truncateToInt(value), script::truncateToInt(static_cast<double>(value))) << value;
    }
    EXPECT_EQ(script::truncateToInt(-2.9f), -2);
    EXPECT_EQ(script::truncateToInt(6442450944.0f), -2147483648) << "the low 32 bits of 3 * 2^31";
    EXPECT_EQ(script::truncateToInt(std::ldexp(1.0f, 63)), 0) << "2^63 and beyond";
}

}  // namespace
