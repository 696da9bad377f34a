// The tank node through the view renderer: the level of detail its apparent size chooses, the
// quality level's limits, and what the hidden flags leave in the queues.

#include "SceneViewFixture.h"
#include "ViewsFixtures.h"

#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/TankSceneNode.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlak {
namespace {

void setVariable(const char* name, const char* value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
}

class TankViewTest : public testing_support::SceneViewTest {
protected:
    TankViewTest() : SceneViewTest(views_test::kViewsWindowWidth, views_test::kViewsWindowHeight) {}
    void SetUp() override {
        for (const auto& [name, value] : {std::pair{"maxQuality", "3"}, std::pair{"zbuffer", "1"},
                                          std::pair{"lighting", "0"}, std::pair{"_tankLength", "6"},
                                          std::pair{"_tankWidth", "2.8"}, std::pair{"_worldSize", "800"}}) {
            setVariable(name, value);
        }
        VariableCache::blend = true;
        VariableCache::tankHeight = 2.05f;
        SceneViewTest::SetUp();
        if (!window) return;
        tank.emplace(std::array{0.0f, 0.0f, 0.0f}, std::array{1.0f, 0.0f, 0.0f});
        // Translucent, so the chosen piece goes to the ordered list where the test can see it.
        tank->setColorRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    }
    void TearDown() override {
        tank.reset();
        SceneViewTest::TearDown();
        VariableCache::blend = false;
    }

    /// The piece the tank queues seen from that distance, or null.
    const DrawNode* queuedFrom(float distance) {
        ViewVolume& volume = renderer->getViewVolume();
        volume.setLens(1.0f, 1.1f, 1200.0f, view->getWidth(), view->getHeight(), view->getViewHeight());
        volume.placeEye({-distance, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f});
        renderer->render(true, false, false); // empties the queues of the frame before
        tank->queueForFrame(*renderer, volume);
        const auto& ordered = renderer->orderedList();
        shadows = renderer->shadowList().size();
        return ordered.size() == 1 ? ordered.entry(0).node : nullptr;
    }

    std::optional<TankSceneNode> tank;
    int shadows = 0;
};

TEST_F(TankViewTest, NearTanksGetTheFinerLevels) {
    // With this lens a tank looks larger than 55 nearer than about 90 units, smaller than 25
    // beyond about 135.
    renderer->setQualityLevel(2);
    EXPECT_EQ(queuedFrom(15.0f), &tank->highDetail());
    EXPECT_EQ(queuedFrom(110.0f), &tank->mediumDetail());
    EXPECT_EQ(queuedFrom(400.0f), &tank->lowDetail());
    EXPECT_EQ(shadows, 1);
    // The eye behind the tank and above it orders the parts for that side.
    EXPECT_FALSE(tank->lowDetail().isEyeInFront());
    EXPECT_FALSE(tank->lowDetail().isEyeBelow());

    renderer->setQualityLevel(0);
    EXPECT_EQ(queuedFrom(15.0f), &tank->mediumDetail());
    renderer->setQualityLevel(3);
    EXPECT_EQ(queuedFrom(400.0f), &tank->highDetail());
}

TEST_F(TankViewTest, HiddenTanksKeepOrDropTheirShadow) {
    tank->setBodyHidden(true);
    EXPECT_EQ(queuedFrom(15.0f), nullptr);
    EXPECT_EQ(shadows, 1);
    tank->setFullyHidden(true);
    EXPECT_EQ(queuedFrom(15.0f), nullptr);
    EXPECT_EQ(shadows, 0);
}

} // namespace
} // namespace vorlak
