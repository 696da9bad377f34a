// The sky as the game shows it: the view renderer with the real almanac and the background
// installed, drawn in a window of its own at noon and at midnight over one place.

#include "GlTestWindow.h"
#include "SceneViewFixture.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/RenderSettings.h"
#include "render/ViewRenderer.h"
#include "support/AllocationCounter.h"
#include "system/AppWindow.h"
#include "vorlak/scenery/BackgroundRenderer.h"
#include "vorlak/scenery/SkyClockAlmanac.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlak {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

struct Picture : testing_support::WindowPicture {
    int brightness(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
    /// Mean brightness of the rows y0 <= y < y1.
    double rows(int y0, int y1) const {
        long total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x) total += brightness(x, y);
        return static_cast<double>(total) / ((y1 - y0) * kWidth);
    }
    /// Points much brighter than the pixel two to their right.
    int specks(int y0, int y1) const {
        int found = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x + 2 < kWidth; ++x)
                if (brightness(x, y) > brightness(x + 2, y) + 90) ++found;
        return found;
    }
};

/// The renderer with the real almanac and the background installed, at quality 2.
class SkyInViewTest : public testing_support::SceneViewTest {
protected:
    SkyInViewTest() : SceneViewTest(kWidth, kHeight) {}
    void SetUp() override {
        auto& variables = VariableDatabase::instance();
        for (const char* name : {"texture", "lighting", "smooth", "shadows", "blend"})
            variables.set(name, "0", AccessLevel::Program);
        variables.set("_worldSize", "400", AccessLevel::Program);
        // The game's own pictures, for the textured sky at the end.
        variables.set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        variables.set("stdGroundTexture", "std_ground", AccessLevel::Program);
        variables.set("zoneGroundTexture", "zone_ground", AccessLevel::Program);
        // The clouds float 120 tank heights up.
        VariableCache::tankHeight = 2.05f;
        variables.set("latitude", "51.48", AccessLevel::Program);
        variables.set("longitude", "0", AccessLevel::Program);
        SceneViewTest::SetUp();
        if (window == nullptr) return;
        background.emplace();
        renderer->setSkyAlmanac(&almanac);
        renderer->setBackground(&*background);
        renderer->setQualityLevel(2);
    }
    void TearDown() override {
        if (renderer) renderer->setBackground(nullptr);
        background.reset();
        SceneViewTest::TearDown();
    }

    const SkyClockAlmanac almanac;
    std::optional<BackgroundRenderer> background;
};

TEST_F(SkyInViewTest, NoonAndMidnightOverGreenwich) {
    auto& variables = VariableDatabase::instance();
    const std::array<float, 2> south{0.0f, -1.0f};
    const auto drawAt = [&](double julianDay, const std::string& name, const std::array<float, 2>& facing) {
        renderer->updateSunAndMoon(julianDay);
        renderFrame({1.0f, 2000.0f, {1.0f, 0.0f, 1.0f, 1.0f}}, {0.0f, 0.0f, 2.0f},
                    {100.0f * facing[0], 100.0f * facing[1], 2.0f}, true, false, true);
        glDisable(GL_SCISSOR_TEST);
        DrawState::resetAll();
        Picture picture{testing_support::readWindowPicture(kWidth, kHeight)};
        testing_support::keepPicture(name, picture);
        return picture;
    };

    // 2000 June 21: the sun crosses the meridian of Greenwich at 12:02 UT, 62 degrees up.
    const double noon = 2451716.5 + 12.03 / 24.0;
    // Looking south, where the noon sun stands, level with the ground.
    const Picture day = drawAt(noon, "view-noon", south);
    EXPECT_GT(renderer->getSunBrightness(), 0.99f);
    EXPECT_FALSE(background->areStarsOn());
    const Picture night = drawAt(noon + 0.5, "view-midnight", south);
    EXPECT_EQ(renderer->getSunBrightness(), 0.0f);
    EXPECT_TRUE(background->areStarsOn());
    // Half past eight in the evening, facing the sun that has just set in the north-west.
    const double evening = noon + 8.5 / 24.0;
    const SkyState sky = almanac.compute(evening, 51.48f, 0.0f);
    const float across = std::hypot(sky.sunDirection[0], sky.sunDirection[1]);
    const Picture dusk =
        drawAt(evening, "view-dusk", {sky.sunDirection[0] / across, sky.sunDirection[1] / across});
    EXPECT_TRUE(background->isTwilight());
    EXPECT_LT(sky.sunDirection[2], 0.0f);
    EXPECT_GT(sky.sunDirection[1], 0.0f);
    // The glow above the horizon is red beneath the sun.
    const auto* glow = dusk.at(kWidth / 2, kHeight / 2 + 6);
    EXPECT_GT(glow[0], glow[2]);

    const int top = kHeight - 20;
    const int lowSky = kHeight / 2 + 10;
    const int ground = kHeight / 2 - 10;
    for (const Picture* picture : {&day, &dusk, &night}) {
        // Green below the horizon, in every hour.
        const auto* g = picture->at(kWidth / 2, 10);
        EXPECT_GT(g[1], g[0] + 20);
        EXPECT_GT(g[1], g[2] + 20);
    }
    // The day sky is brighter than the ground and blue; the night sky is dark, with stars.
    EXPECT_GT(day.rows(lowSky, kHeight), day.rows(0, ground));
    EXPECT_GT(day.at(kWidth / 2, top)[2], day.at(kWidth / 2, top)[0] + 60);
    EXPECT_LT(night.rows(lowSky, kHeight), 0.2 * day.rows(lowSky, kHeight));
    EXPECT_EQ(day.specks(lowSky, kHeight), 0);
    EXPECT_GT(night.specks(lowSky, kHeight), 3);
    EXPECT_LT(dusk.rows(lowSky, kHeight), day.rows(lowSky, kHeight));

    // With the game's pictures: the mountain ring above the horizon, a textured ground and clouds.
    EXPECT_EQ(background->getMountainCount(), 8);
    EXPECT_TRUE(background->hasClouds());
    for (const char* name : {"texture", "lighting", "smooth", "shadows", "blend"})
        variables.set(name, "1", AccessLevel::Program);
    VariableCache::blend = true;
    renderer->markSettingsChanged();
    renderer->setQualityLevel(3);
    const Picture textured = drawAt(noon, "view-noon-textured", south);
    drawAt(evening, "view-dusk-textured", {sky.sunDirection[0] / across, sky.sunDirection[1] / across});
    drawAt(noon + 0.5, "view-midnight-textured", south);
    // The mountains break the smooth sky just above the horizon; the ground is no longer one colour.
    int varied = 0;
    for (int x = 0; x + 1 < kWidth; ++x)
        varied += std::abs(textured.brightness(x, 20) - textured.brightness(x + 1, 20)) > 6;
    EXPECT_GT(varied, 10);
    EXPECT_LT(textured.rows(kHeight / 2 + 2, kHeight / 2 + 12),
              day.rows(kHeight / 2 + 2, kHeight / 2 + 12) - 20);

    // Once the sky stands, a frame allocates nothing: everything fixed is in display lists. A few
    // frames first let a software GL build what it keeps for each combination of states, since
    // its own allocations come through the same operator new.
    for (const char* name : {"texture", "lighting", "smooth", "shadows"})
        variables.set(name, "1", AccessLevel::Program);
    renderer->markSettingsChanged();
    renderer->updateSunAndMoon(noon);
    for (int i = 0; i < 5; ++i) renderer->render(true, false, true);
    test::startCountingAllocations();
    renderer->render(true, false, true);
    EXPECT_EQ(test::stopCountingAllocations(), 0);
}

} // namespace
} // namespace vorlak
