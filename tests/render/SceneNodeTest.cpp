#include "render/SceneNode.h"
#include "render/RenderSettings.h"
#include "render/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorlak {
namespace {

/// Counts the slots that the per-frame protocol calls.
class CountingNode : public SceneNode {
public:
    void applyRenderSettings(ViewRenderer&) override { ++settingsApplied; }
    void queueDrawNodes(ViewRenderer&) override { ++drawQueued; }
    void queueShadowNodes(ViewRenderer&) override { ++shadowsQueued; }
    int settingsApplied = 0;
    int drawQueued = 0;
    int shadowsQueued = 0;
};

/// The renderer is only handed through to the node's slots, which this test node does not use.
ViewRenderer& unusedRenderer() {
    alignas(16) static unsigned char storage[64];
    return *reinterpret_cast<ViewRenderer*>(storage);
}

TEST(SceneNode, CullsOnlySpheresWhollyOutsideTheNearOrASidePlane) {
    const ViewVolume view; // at the origin looking along +y, near plane at y = 1, 45 degrees wide and high
    struct Case {
        float x, y, z, radius;
        bool outside;
    };
    for (const auto& [x, y, z, radius, outside] : {
             Case{0, 10, 0, 1, false},
             Case{0, 0, 0, 1, false},     // centre behind the near plane by exactly its radius
             Case{0, -0.01f, 0, 1, true}, // a little farther behind
             Case{0, 1000, 0, 1, false},  // no far plane
             Case{5, 10, 0, 1, false},    // centre outside the right plane by less than the radius
             Case{5.5f, 10, 0, 1, true},
             Case{-5.5f, 10, 0, 1, true},
             Case{0, 10, -5, 1, false},
             Case{0, 10, 5.5f, 1, true},
         }) {
        SceneNode node;
        node.setCenterXYZ(x, y, z);
        node.setRadiusSquared(radius * radius);
        EXPECT_EQ(node.isOutsideView(view), outside) << x << " " << y << " " << z;
    }
}

TEST(SceneNode, SphereDistanceAndDefaults) {
    SceneNode node;
    node.setSphere({1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(node.squaredDistanceFrom({1.0f, 5.0f, 7.0f}), 25.0f);
    EXPECT_EQ(node.boundingSphere()[3], 4.0f);
    EXPECT_EQ(node.facePlane(), nullptr);
    std::unique_ptr<SceneNode> front, back;
    EXPECT_EQ(node.splitAlongPlane({0, 0, 1, 0}, front, back), 1);
    EXPECT_FALSE(front || back);
}

TEST(SceneNode, SettingsApplyOnceAfterEachChangeAndNotWhileCulled) {
    const ViewVolume view;
    CountingNode node;
    node.setCenterXYZ(0, 10, 0);
    node.setRadiusSquared(1);
    RenderSettings::markChanged();
    node.queueForFrame(unusedRenderer(), view);
    node.queueForFrame(unusedRenderer(), view);
    EXPECT_EQ(node.settingsApplied, 1);
    EXPECT_EQ(node.drawQueued, 2);

    node.forceSettingsRefresh();
    node.queueForFrame(unusedRenderer(), view);
    node.queueForFrame(unusedRenderer(), view);
    EXPECT_EQ(node.settingsApplied, 2);

    // Outside the view the node still gives its shadow, and its stale settings wait until it shows.
    RenderSettings::markChanged();
    node.setCenterXYZ(0, -10, 0);
    node.queueForFrame(unusedRenderer(), view);
    EXPECT_EQ(node.shadowsQueued, 5);
    EXPECT_EQ(node.settingsApplied, 2);
    EXPECT_EQ(node.drawQueued, 4);
    node.setCenterXYZ(0, 10, 0);
    node.queueForFrame(unusedRenderer(), view);
    EXPECT_EQ(node.settingsApplied, 3);
}

TEST(ViewVolume, DefaultsLookAlongY) {
    const ViewVolume view;
    EXPECT_EQ(view.getRight(), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(view.getUp(), (std::array<float, 3>{0, 0, 1}));
    const auto& m = view.getViewMatrix();
    // (0, 1, 0) goes to (0, 0, -1).
    EXPECT_FLOAT_EQ(m[4], 0.0f);
    EXPECT_FLOAT_EQ(m[5], 0.0f);
    EXPECT_FLOAT_EQ(m[6], -1.0f);
}

TEST(ViewVolume, HorizonSitsInTheMiddleOfTheViewHeight) {
    ViewVolume view;
    view.setLens(1.0f, 1.1f, 800.0f, 640, 480, 480);
    EXPECT_EQ(view.getProjectionMatrix()[9], 0.0f);
    view.setLens(1.0f, 1.1f, 800.0f, 640, 480, 336);
    EXPECT_FLOAT_EQ(view.getProjectionMatrix()[9], -0.3f); // 0.35 x 480 below the top
    EXPECT_FLOAT_EQ(view.getProjectionMatrix()[5], view.getProjectionMatrix()[0] * 640 / 480);
}

TEST(ViewVolume, ATargetStraightAboveBelowOrAtTheEyeKeepsTheFrame) {
    ViewVolume view;
    view.placeEye({0, 0, 2}, {3, 4, 2});
    const auto right = view.getRight();
    for (const auto& target : {std::array<float, 3>{0, 0, 50}, {0, 0, -50}, {0, 0, 2}}) {
        view.placeEye({0, 0, 2}, target);
        EXPECT_EQ(view.getRight(), right);
        for (const float value : view.getViewMatrix()) EXPECT_TRUE(std::isfinite(value));
        for (int plane = 0; plane < 5; ++plane)
            for (const float value : view.sidePlane(plane)) EXPECT_TRUE(std::isfinite(value));
    }
}

} // namespace
} // namespace vorlak
