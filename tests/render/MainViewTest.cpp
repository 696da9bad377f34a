/*
 * Checks how MainView divides a window into viewports and how it handles the pointer. The first
 * test calls layoutViewport directly with plain numbers; the second drives a MainView through a
 * fake window whose size, pointer and grabs the test can set or read.
 */
#include "ViewsFixtures.h"

#include "FakeAppWindow.h"
#include "render/MainView.h"

#include <gtest/gtest.h>

namespace vorlak::views_test {
namespace {

TEST(MainView, LaysOutEveryViewportMode) {
    struct Case {
        int mode, width, height, zoom;
        bool fullHeight;
        ViewportLayout expected;
    };
    // The odd size 641 x 481 shows where the spare pixel goes: the right column is 321 wide and
    // the bottom row 241 high, so the four corners fill the window. Zoom 4 gives 640 / 4 + 1 = 161
    // by 480 / 4 + 1 = 121, and a view height of 336 / 4 + 1 = 85. Zoom 0 counts as 1.
    for (const auto& c : {
             Case{0, 100, 100, 1, true, {0, 0, 256, 192, 192}}, // raised to the smallest size
             Case{0, 640, 480, 1, false, {0, 0, 640, 480, 336}},
             Case{9, 640, 480, 1, true, {0, 0, 640, 480, 480}},
             Case{1, 641, 481, 1, true, {0, 241, 320, 240, 240}},
             Case{2, 641, 481, 1, true, {320, 241, 321, 240, 240}},
             Case{3, 641, 481, 1, true, {0, 0, 320, 241, 241}},
             Case{4, 641, 481, 1, true, {320, 0, 321, 241, 241}},
             Case{6, 641, 481, 1, true, {0, 241, 641, 240, 240}},
             Case{7, 641, 481, 1, true, {0, 0, 641, 240, 240}},
             // The zoomed corner keeps the picture's proportions, so the horizon stays in it.
             Case{5, 640, 480, 4, true, {0, 0, 161, 121, 121}},
             Case{5, 640, 480, 4, false, {0, 0, 161, 121, 85}},
             Case{5, 640, 480, 0, true, {0, 0, 641, 481, 481}},
         }) {
        const ViewportLayout got = layoutViewport(c.mode, c.width, c.height, c.zoom, c.fullHeight, 4);
        EXPECT_EQ((std::array{got.originX, got.originY, got.width, got.height, got.viewHeight}),
                  (std::array{c.expected.originX, c.expected.originY, c.expected.width, c.expected.height,
                              c.expected.viewHeight}))
            << "mode " << c.mode << " on " << c.width << " x " << c.height;
    }
    // Extreme steps are limited at both ends: the view gets at most the full 480 rows and keeps at
    // least 8.
    EXPECT_EQ(layoutViewport(0, 640, 480, 1, false, -1000).viewHeight, 480) << "a radar step out of range";
    EXPECT_EQ(layoutViewport(0, 640, 480, 1, false, 1000).viewHeight, 8);
}

TEST(MainView, MeasuresThePointerFromThePictureCentre) {
    // The layout sets the GL viewport, so a context must be current.
    if (!openViewsWindow()) GTEST_SKIP() << "no display for an OpenGL context";
    // Declared before the view, so it is destroyed after the view that uses it.
    test::FakeAppWindow window;
    MainView view(window);
    for (int mode : {0, 2, 3}) {
        view.setViewportMode(mode);
        view.moveMouse();
        // Starting at -1 shows that the zeros were really written.
        int x = -1, y = -1;
        view.getMousePosition(x, y);
        EXPECT_EQ(x, 0) << "mode " << mode;
        EXPECT_EQ(y, 0) << "mode " << mode;
    }
    view.setViewportMode(0);
    window.mouseX = 320 + 10;
    window.mouseY = 240 - 20;
    int x = 0, y = 0;
    view.getMousePosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20) << "y grows downwards";

    window.setSize(800, 600);
    // The new size reaches the view through the resize hooks, so they must run before its width is
    // read.
    window.runResizeHooks();
    EXPECT_EQ(view.getWidth(), 800);

    view.grabMouse();
    view.disallowMouseGrab();
    view.grabMouse();
    view.ungrabMouse();
    // The one grab counted is the first; the call after disallowMouseGrab must add nothing.
    EXPECT_EQ(window.grabs, 1);
}

} // namespace
} // namespace vorlak::views_test
