#pragma once

/// The game's main view and view renderer over the test program's window, made anew for each test,
/// and one frame drawn through them the way the game draws it.
///
/// Without a display the tests skip themselves; each ends with no GL error left.

#include "ogl/Light.h"
#include "render/MainView.h"
#include "render/SceneNode.h"
#include "render/ViewRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace vorlak {
class AppWindow;
}

namespace vorlak::testing_support {

class SceneViewTest : public ::testing::Test {
protected:
    using Point = std::array<float, 3>;

    /// How a frame is looked at: the lens's nearest and farthest distances and the colour the
    /// window is cleared to first.
    struct Lens {
        float nearPlane = 1.0f;
        float farPlane = 2000.0f;
        std::array<float, 4> clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    };

    SceneViewTest(int width, int height) : width_(width), height_(height) {}

    /// Opens the window at the fixture's size and makes the view and the renderer over it. The
    /// settings the renderer takes when it is made are the test's to set before.
    void SetUp() override;
    /// Takes the scene index, the background and the sky off the renderer, then ends both.
    void TearDown() override;

    /// One pass over the whole window: the viewport in its first mode, a cleared picture, the lens
    /// and the eye, then the renderer's pass, whose flags are the game's; fullWindow goes to the
    /// background.
    void renderFrame(const Lens& lens, const Point& eye, const Point& target, bool lastPass = true,
                     bool sameFrame = false, bool fullWindow = false);

    AppWindow* window = nullptr;
    std::optional<MainView> view;
    std::optional<ViewRenderer> renderer;

private:
    int width_;
    int height_;
};

/// A node that gives one point light and draws nothing, as a shot in flight does.
class PointLightNode : public SceneNode {
public:
    explicit PointLightNode(const std::array<float, 3>& position, float attenuation = 0.1f) {
        light.setPosition(position);
        light.setAttenuation(1, attenuation);
        setCenterFromVector(position);
        setRadiusSquared(1.0f);
    }
    void contributeLights(ViewRenderer& renderer) override { renderer.addLight(light); }

    Light light;
};

} // namespace vorlak::testing_support
