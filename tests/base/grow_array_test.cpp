#include "base/grow_array.h"
#include "support/raised_text.h"

#include <gtest/gtest.h>

namespace {

using test_support::raisedText;

TEST(GrowArray, GrowsToTwiceTheIndexAndCountsUpToTheHighestIndex) {
    base::GrowArray<int> list;
    EXPECT_EQ(list.capacity(), 10);
    EXPECT_EQ(list.count(), 0);
    list[3] = 7;
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.capacity(), 10);
    list[10] = 9;  // at the capacity: grows to 2 x 10
    EXPECT_EQ(list.capacity(), 20);
    EXPECT_EQ(list.count(), 11);
    EXPECT_EQ(list[3], 7);
    list[57] = 1;
    EXPECT_EQ(list.capacity(), 114);
    EXPECT_EQ(list[3], 7);
    EXPECT_EQ(list[10], 9);
    EXPECT_EQ(list[20], 0);  // new storage is zeroed
    list[2] = 5;             // below the count: count unchanged
    EXPECT_EQ(list.count(), 58);
}

TEST(GrowArray, NegativeAndUnallocatableIndicesRaise) {
    base::GrowArray<double> list;
    EXPECT_EQ(raisedText([&] { list[-1]; }), "Error intentando acceder a un indice negativo.");
    EXPECT_EQ(raisedText([&] { list[std::int64_t{1} << 40]; }), "Memoria insuficiente");
    list[2] = 1.5;  // still usable after the failure
    EXPECT_EQ(list.count(), 3);
}

}  // namespace
