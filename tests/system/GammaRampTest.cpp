/*
 * Compares the gamma ramp, the correction of single values and the split of a colour index into
 * channels with values worked out by hand, including the limits of their input.
 */
#include "system/GammaRamp.h"

#include <gtest/gtest.h>
#include <limits>

namespace vorlak {
namespace {

TEST(GammaRamp, UnitGammaIsTheIdentity) {
    const GammaRamp ramp = makeGammaRamp(1.0f);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(ramp[static_cast<std::size_t>(i)], i * 257) << i;
}

TEST(GammaRamp, CurvePointsAndLimits) {
    // 64/255 is about 0.251; its square root, 0.501, times 255 is 127.75, rounded to 128. The
    // factor 257 stretches 0..255 over 0..65535.
    EXPECT_EQ(makeGammaRamp(2.0f)[64], 128 * 257);
    EXPECT_EQ(gammaCorrect(64.0f / 255.0f, 2.0f), 128);
    EXPECT_EQ(gammaCorrect(-0.5f, 2.0f), 0);
    EXPECT_EQ(gammaCorrect(0.0f, 0.5f), 0);
    EXPECT_EQ(gammaCorrect(1.0f, 0.5f), 255);
    EXPECT_EQ(gammaCorrect(7.0f, 2.0f), 255);
    EXPECT_EQ(gammaCorrect(std::numeric_limits<float>::quiet_NaN(), 2.0f), 0);
    EXPECT_EQ(gammaCorrect(0.5f, 0.0f), 0); // an infinite exponent flattens the curve
}

TEST(GammaRamp, ColourIndexChannels) {
    // A 3-3-2 index: red in bits 0-2, green 3-5, blue 6-7.
    EXPECT_FLOAT_EQ(colorComponent(0xFF, 3, 0), 1.0f);
    // Bits 3-5 hold 2 of at most 7, and bits 6-7 hold 1 of at most 3.
    EXPECT_FLOAT_EQ(colorComponent(0b01'010'011, 3, 3), 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(colorComponent(0b01'010'011, 2, 6), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(colorComponent(5, 0, 0), 0.0f);
}

} // namespace
} // namespace vorlak
