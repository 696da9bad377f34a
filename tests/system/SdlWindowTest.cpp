/*
 * Takes an SDL window through losing and regaining its GL context, and checks that a colour-index
 * format gives no valid window.
 */
#include "system/ContextRebuild.h"
#include "system/sdl/SdlAppWindow.h"
#include "system/sdl/SdlDisplayDevice.h"
#include "system/sdl/SdlVisualConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlak {
namespace {

TEST(SdlWindow, DeactivationTakesTheContextAndActivationRebuildsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SdlDisplayDevice display;
    ASSERT_TRUE(display.isValid());
    SdlVisualConfig visual;
    visual.setDoubleBuffer(true);
    visual.setRgba(1, 1, 1, 0);
    visual.setDepth(16);
    visual.setMultisample(4); // dropped where nothing offers it
    ASSERT_TRUE(visual.build());
    SdlAppWindow window(display, visual);
    ASSERT_TRUE(window.isValid());

    int rebuilds = 0;
    int redraws = 0;
    // The rebuild callback and the redraw hook count their calls; each must run once, for the
    // activation that succeeds and not for the repeated one.
    setContextRebuild([&] { ++rebuilds; });
    window.addRedrawHook([](void* count) { ++*static_cast<int*>(count); }, &redraws);

    EXPECT_TRUE(window.deactivate());
    EXPECT_FALSE(window.hasContext());
    EXPECT_TRUE(window.isValid());
    window.createContext(); // nothing while deactivated
    EXPECT_FALSE(window.hasContext());
    EXPECT_FALSE(window.deactivate());

    EXPECT_TRUE(window.activate());
    EXPECT_TRUE(window.hasContext());
    EXPECT_FALSE(window.activate());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(redraws, 1);
    // The callback refers to a local of this test, so it is taken out before that local goes out
    // of scope.
    setContextRebuild({});

    window.setGamma(2.0f);
    EXPECT_EQ(window.getGamma(), window.canSetGamma() ? 2.0f : 1.0f);
}

TEST(SdlWindow, AnIndexedFormatIsRefused) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SdlDisplayDevice display;
    SdlVisualConfig visual;
    visual.setIndexed(8);
    EXPECT_FALSE(visual.build());
    // The window is made from the visual that failed to build: the constructor still returns, and
    // isValid() tells of the failure.
    SdlAppWindow window(display, visual);
    EXPECT_FALSE(window.isValid());
}

} // namespace
} // namespace vorlak
