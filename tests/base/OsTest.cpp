/*
 * Checks that the tick counter's frequency is positive and a second reading is not below the
 * first.
 */
#include "base/Os.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

TEST(Os, CounterRunsForward) {
    ASSERT_GT(os::counterFrequency(), 0);
    const auto first = os::counterTicks();
    const auto second = os::counterTicks();
    EXPECT_LE(first, second);
}

} // namespace
} // namespace vorlak
