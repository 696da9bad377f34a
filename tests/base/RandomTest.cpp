/*
 * Tests that a seed fixes the sequence of random values and that values and fractions stay in
 * range.
 */
#include "base/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlak {
namespace {

TEST(Random, SameSeedGivesSameSequenceOfFifteenBitValues) {
    seedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) first.push_back(randomValue());

    seedRandom(1234);
    // Values stuck in the lower half would pass both range checks, so one from the upper half is
    // required.
    bool sawHighHalf = false;
    for (int value : first) {
        EXPECT_EQ(randomValue(), value);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, kRandomRange);
        sawHighHalf |= value >= kRandomRange / 2;
    }
    EXPECT_TRUE(sawHighHalf);
}

TEST(Random, FractionStaysBelowOne) {
    seedRandom(7);
    for (int i = 0; i < 100000; ++i) {
        const float r = randomFraction();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

} // namespace
} // namespace vorlak
