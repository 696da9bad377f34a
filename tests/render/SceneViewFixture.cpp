/*
 * Prepares a GL window with a view and a renderer over it, draws single passes through them and
 * takes them down, checking for GL errors at the end. A window that cannot be opened stays null,
 * and the teardown then has nothing to undo.
 */
#include "SceneViewFixture.h"

#include "GlTestWindow.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"

namespace vorlak::testing_support {

void SceneViewTest::SetUp() {
    window = openTestWindow(width_, height_);
    if (!window) GTEST_SKIP() << "no display for an OpenGL context";
    window->makeCurrent();
    view.emplace(*window);
    renderer.emplace(*view);
    // Reads off errors left by the setup, so that the check in TearDown speaks for the test
    // itself.
    takeGlError();
}

void SceneViewTest::TearDown() {
    if (!window) return;
    if (renderer) {
        renderer->setSceneIndex(nullptr);
        renderer->setBackground(nullptr);
        renderer->setSkyAlmanac(nullptr);
    }
    // The renderer was made from the view, so it ends first.
    renderer.reset();
    view.reset();
    DrawState::resetAll();
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

void SceneViewTest::renderFrame(const Lens& lens, const Point& eye, const Point& target, bool lastPass,
                                bool sameFrame, bool fullWindow) {
    view->setViewportMode(0);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so it must span the view beforehand.
    glScissor(0, 0, view->getWidth(), view->getHeight());
    glClearColor(lens.clearColor[0], lens.clearColor[1], lens.clearColor[2], lens.clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ViewVolume& volume = renderer->getViewVolume();
    volume.setLens(1.0f, lens.nearPlane, lens.farPlane, view->getWidth(), view->getHeight(),
                   view->getViewHeight());
    volume.placeEye(eye, target);
    renderer->render(lastPass, sameFrame, fullWindow);
    glFinish();
}

} // namespace vorlak::testing_support
