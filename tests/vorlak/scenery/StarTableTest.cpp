/*
 * Checks what starTable() returns by pinning its size and its first, fourth and last entries
 * exactly, then walking the whole table once for unit length, non-increasing grey and the split
 * between hemispheres.
 */
#include "vorlak/scenery/StarTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlak {
namespace {

TEST(StarTableTest, BrightestFirstOnTheUnitSphere) {
    const auto stars = starTable();
    ASSERT_EQ(stars.size(), static_cast<std::size_t>(kStarCount));
    EXPECT_EQ(stars.front().grey, 1.0f);
    EXPECT_EQ(stars.front().direction, (std::array<float, 3>{-0.1875f, 0.9392f, -0.2876f}));
    EXPECT_EQ(stars[3].direction, (std::array<float, 3>{0.1872f, 0.7301f, 0.6572f}));
    EXPECT_EQ(stars.back().grey, 0.37f);
    EXPECT_EQ(stars.back().direction, (std::array<float, 3>{0.1797f, -0.1241f, -0.9759f}));
    int north = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const auto& d = stars[i].direction;
        EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1.0f, 1e-3f) << i;
        if (i > 0) {
            // Equal greys may follow each other; since the first entry is 1, the falling order
            // also keeps each grey between 0.37 and 1.
            EXPECT_LE(stars[i].grey, stars[i - 1].grey) << i;
        }
        EXPECT_GE(stars[i].grey, 0.37f);
        if (d[2] > 0.0f) ++north;
    }
    // Both hemispheres have their share.
    EXPECT_GT(north, 150);
    EXPECT_LT(north, 250);
}

} // namespace
} // namespace vorlak
