// The radar's range, its shading by height, its projection and the noise of jamming, without a
// window.

#include "vorlak/hud/RadarRenderer.h"

#include "base/Random.h"
#include "world/BoxBuilding.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorlak {
namespace {

TEST(RadarRangeTest, RangeFollowsTheSettingAndShrinksForABurrowedTank) {
    EXPECT_FLOAT_EQ(radarRange(0.5f, 800.0f, false), 400.0f);
    EXPECT_FLOAT_EQ(radarRange(0.5f, 800.0f, true), 200.0f);
    EXPECT_FLOAT_EQ(radarRange(0.1f, 800.0f, true), 80.0f);
}

TEST(RadarShadeTest, ThingsAboveAndBelowTheUserAreDarker) {
    struct Case {
        float z, extent;
        bool enhanced;
        float viewerZ, shade;
    };
    const Case cases[] = {
        {30.0f, 0.0f, true, 0.0f, 0.35f}, // 1 - 30 / 40 = 0.25, raised to 0.35
        {10.0f, 0.0f, true, 0.0f, 0.75f}, // above
        {0.0f, 10.0f, true, 30.0f, 0.5f}, // a building whose top is 20 below
        {0.0f, 10.0f, true, 5.0f, 1.0f},  // the user's height lies within it
        {0.0f, 10.0f, true, 10.0f, 1.0f}, // level with its top
        {30.0f, 0.0f, false, 0.0f, 1.0f}, // not enhanced: unshaded
        {-100.0f, 0.0f, true, 0.0f, 0.35f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(radarHeightShade(c.z, c.extent, c.enhanced, c.viewerZ), c.shade)
            << c.z << " " << c.viewerZ;

    // Obstacles fade whatever the setting says, but never below half.
    const BoxBuilding high({0.0f, 0.0f, 30.0f}, 0.0f, 5.0f, 5.0f, 10.0f, false, false, false);
    EXPECT_FLOAT_EQ(radarObstacleAlpha(high, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(radarObstacleAlpha(high, 20.0f), 0.75f);
    EXPECT_FLOAT_EQ(radarObstacleAlpha(high, 35.0f), 1.0f);
}

TEST(RadarProjectionTest, TheSquaresCentreIsTheOriginAndItsEdgesTheRange) {
    const auto projection = radarProjection(10, 10, 100, 100, 400.0f, 800, 600);
    ASSERT_TRUE(projection);
    // 8 units a pixel; the centre is 60 pixels from the view's left and bottom.
    EXPECT_DOUBLE_EQ(projection->left, -480.0);
    EXPECT_DOUBLE_EQ(projection->right, 5920.0);
    EXPECT_DOUBLE_EQ(projection->bottom, -480.0);
    EXPECT_DOUBLE_EQ(projection->top, 4320.0);
    const double unitsPerPixel = (projection->right - projection->left) / 800.0;
    EXPECT_DOUBLE_EQ(projection->left + 10.0 * unitsPerPixel, -400.0);
    EXPECT_DOUBLE_EQ(projection->left + 110.0 * unitsPerPixel, 400.0);

    // Shapes and ranges that would divide by zero or collapse the projection draw no map.
    EXPECT_FALSE(radarProjection(1, 1, 0, 100, 400.0f, 800, 600));
    EXPECT_FALSE(radarProjection(1, 1, 100, -3, 400.0f, 800, 600));
    EXPECT_FALSE(radarProjection(1, 1, 100, 100, 0.0f, 800, 600));
    EXPECT_FALSE(radarProjection(1, 1, 100, 100, std::numeric_limits<float>::quiet_NaN(), 800, 600));
    EXPECT_FALSE(radarProjection(1, 1, 100, 100, std::numeric_limits<float>::infinity(), 800, 600));
}

TEST(RadarJammingTest, AJammedRadarShowsNoiseMostFramesAndClearFramesFade) {
    RadarJamming jamming;
    EXPECT_FALSE(jamming.isNoiseFrame(0.99f));
    jamming.set(true);
    EXPECT_DOUBLE_EQ(jamming.level(), 0.01);
    // Right after jamming starts, 99 frames in 100 are noise.
    int noiseFrames = 0;
    for (int value = 0; value < kRandomRange; ++value)
        if (jamming.isNoiseFrame(static_cast<float>(value) / kRandomRange)) ++noiseFrames;
    EXPECT_NEAR(static_cast<double>(noiseFrames) / kRandomRange, 0.99, 0.001);

    // Noise frames keep the low level; a clear one raises it to 1, and it halves from there.
    jamming.afterNoiseFrame();
    EXPECT_DOUBLE_EQ(jamming.level(), 0.01);
    jamming.afterClearFrame();
    EXPECT_DOUBLE_EQ(jamming.level(), 1.0);
    EXPECT_FALSE(jamming.isNoiseFrame(0.9f));
    jamming.afterNoiseFrame();
    jamming.afterClearFrame();
    EXPECT_DOUBLE_EQ(jamming.level(), 0.25);
    jamming.set(false);
    EXPECT_FALSE(jamming.isJammed());
    EXPECT_DOUBLE_EQ(jamming.level(), 0.01);
}

TEST(RadarJammingTest, NoiseRowsAreTheTextureRectangles) {
    EXPECT_EQ(kRadarNoiseRows[0], (std::array{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(kRadarNoiseRows[9], (std::array{1.4f, 1.0f, 0.5f, 0.0f}));
}

} // namespace
} // namespace vorlak
