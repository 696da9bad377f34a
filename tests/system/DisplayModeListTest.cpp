/*
 * Feeds hand-written display modes, given as width, height, refresh rate and colour depth, through
 * selection, lookup and naming, and compares the results with fixed values.
 */
#include "system/DisplayModeList.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

TEST(DisplayModeList, FiltersSortsAndFindsTheModeInUse) {
    const std::vector<DisplayModeRecord> offered{
        {1024, 768, 75, 32}, {640, 350, 60, 32},  {1024, 768, 60, 32}, {800, 600, 60, 4},
        {320, 240, 60, 32},  {1024, 768, 75, 32}, {800, 600, 1, 32},   {1024, 768, 60, 16},
    };
    const auto kept = selectDisplayModes(offered, true, 32);
    // The 640x350, 320x240 and 4-bit modes fall out and the repeated 75 Hz mode stays once. A rate
    // of 1 becomes 0, which the name later leaves out.
    const std::vector<DisplayModeRecord> expected{
        {800, 600, 0, 32}, {1024, 768, 60, 16}, {1024, 768, 60, 32}, {1024, 768, 75, 32}};
    EXPECT_EQ(kept, expected);
    // Indexes 2 and 3 both fit 1024x768 at 32 bits; the later one, with the higher rate, wins.
    EXPECT_EQ(findModeInUse(kept, 1024, 768, 32), 3);
    EXPECT_EQ(findModeInUse(kept, 1024, 768, 16), 1);
    EXPECT_EQ(findModeInUse(kept, 1280, 1024, 32), std::nullopt);

    const auto sameDepth = selectDisplayModes(offered, false, 16);
    EXPECT_EQ(sameDepth, (std::vector<DisplayModeRecord>{{1024, 768, 60, 16}}));
}

TEST(DisplayModeList, NamesWithAndWithoutRate) {
    EXPECT_EQ(displayModeName({1024, 768, 75, 32}), "1024x768 @75Hz 32 bits");
    EXPECT_EQ(displayModeName({800, 600, 0, 16}), "800x600 16 bits");
    const auto list = makeResolutions({{800, 600, 0, 16}, {1024, 768, 75, 32}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->name, "1024x768 @75Hz 32 bits");
    EXPECT_EQ(list[1]->width, 1024);
    EXPECT_EQ(list[1]->height, 768);
    EXPECT_EQ(list[1]->refreshRate, 75);
}

} // namespace
} // namespace vorlak
