// The first run's speed test on a real window and renderer, and the choice of scene index that the
// depth-buffer setting makes.

#include "GlTestWindow.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/Texture.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "render/ZBufferSceneIndex.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/PerformanceTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlak {
namespace {

// Builds a view on a test window and a renderer on that view for each test, after loading the game
// variables and their cache.
class PerformanceTestWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = testing_support::openTestWindow(256, 192);
        // Skipping in SetUp keeps the test body from running. TearDown still runs, where resetting
        // the empty pointers does nothing.
        if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
        loadGameVariableDefaults();
        initVariableCache();
        view = std::make_unique<MainView>(*window);
        renderer = std::make_unique<ViewRenderer>(*view);
    }
    void TearDown() override {
        // The renderer was built on the view, so it has to go first.
        renderer.reset();
        view.reset();
    }

    AppWindow* window = nullptr;
    std::unique_ptr<MainView> view;
    std::unique_ptr<ViewRenderer> renderer;
};

TEST_F(PerformanceTestWindow, ChoosesSettingsAndRemovesItsScene) {
    runPerformanceTest(*renderer);
    EXPECT_EQ(renderer->sceneIndex(), nullptr);
    auto& db = VariableDatabase::instance();
    // The result depends on the speed of the machine, so the test accepts any valid choice instead
    // of a fixed one.
    EXPECT_TRUE(db.get("zbuffer") == "0" || db.get("zbuffer") == "1") << db.get("zbuffer");
    EXPECT_GE(renderer->qualityLevel(), 0);
    EXPECT_LE(renderer->qualityLevel(), 2);
    // What is saved names the filter in force, or no texturing at all.
    if (Texture::getFilter() == 0)
        EXPECT_EQ(db.get("texture"), "0");
    else
        EXPECT_EQ(db.get("texture"), Texture::getFilterName());
    EXPECT_EQ(testing_support::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PerformanceTestWindow, TheDepthBufferSettingChoosesTheSceneIndex) {
    PlayingState& state = playingState();
    state.renderer = renderer.get();
    state.zbufferSceneIndex = std::make_unique<ZBufferSceneIndex>();
    // Both places hold the same type, because only the addresses are compared: the test asks which
    // of the two the renderer was given.
    state.bspSceneIndex = std::make_unique<ZBufferSceneIndex>();
    auto& db = VariableDatabase::instance();
    db.set("zbuffer", "1", AccessLevel::Program);
    chooseSceneIndex();
    EXPECT_EQ(renderer->sceneIndex(), state.zbufferSceneIndex.get());
    db.set("zbuffer", "0", AccessLevel::Program);
    chooseSceneIndex();
    EXPECT_EQ(renderer->sceneIndex(), state.bspSceneIndex.get());

    // The playing state is shared and outlives this test. The renderer must let go of the scene
    // index before the indexes are destroyed, and the state must forget the renderer before
    // TearDown destroys it.
    renderer->setSceneIndex(nullptr);
    state.zbufferSceneIndex.reset();
    state.bspSceneIndex.reset();
    state.renderer = nullptr;
}

} // namespace
} // namespace vorlak
