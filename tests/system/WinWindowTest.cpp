/*
 * Runs the Windows display, visual and window classes against a live message queue. The fixture
 * opens a display, builds a double-buffered visual for its window class and installs a rebuild
 * hook that counts its calls. Tests then drive windows by direct calls, by messages sent straight
 * to the window procedure or by messages posted to the queue, and check the window's state or the
 * events the display's pump returns.
 */
#include "system/ContextRebuild.h"
#include "system/WindowEvent.h"
#include "system/windows/WinAppWindow.h"
#include "system/windows/WinDisplayDevice.h"
#include "system/windows/WinVisualConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vorlak {
namespace {

/// Windows made directly from the Windows classes, to reach what the interfaces do not show.
class WinWindow : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here with the display still null, and TearDown runs all the same,
        // so TearDown must not use the display.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        display = std::make_unique<WinDisplayDevice>();
        ASSERT_TRUE(display->isValid());
        visual = std::make_unique<WinVisualConfig>(display->getWindowClass());
        visual->setDoubleBuffer(true);
        visual->setRgba(1, 1, 1, 0);
        visual->setDepth(16);
        ASSERT_TRUE(visual->build());
        setContextRebuild([this] { ++rebuilds; });
    }

    // The hook captures this fixture, so it has to go before the fixture does; a later rebuild
    // would otherwise count into a destroyed object.
    void TearDown() override { setContextRebuild({}); }

    std::unique_ptr<WinAppWindow> makeWindow() {
        auto window = std::make_unique<WinAppWindow>(*display, *visual);
        EXPECT_TRUE(window->isValid());
        return window;
    }

    /// The next event the pump delivers, skipping messages that give none.
    WindowEvent nextEvent() {
        // The limit of 200 keeps a steady flow of messages without events from hanging the test;
        // the caller then gets a default event, as with an empty queue.
        for (int tries = 0; tries < 200 && display->hasPendingEvent(); ++tries) {
            WindowEvent event;
            if (display->getEvent(event)) return event;
        }
        return {};
    }

    void drain() {
        while (display->hasPendingEvent()) {
            WindowEvent event;
            display->getEvent(event);
        }
    }

    // Declared before the visual so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<WinDisplayDevice> display;
    std::unique_ptr<WinVisualConfig> visual;
    int rebuilds = 0;
};

TEST_F(WinWindow, ProgramCarriesItsIcon) {
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconResource)), nullptr);
    // A second display in the same process finds the class already there and is valid too.
    WinDisplayDevice second;
    EXPECT_TRUE(second.isValid());
}

TEST_F(WinWindow, DeactivationTakesTheSurfaceAndActivationRebuildsIt) {
    auto window = makeWindow();
    int redraws = 0;
    window->addRedrawHook([](void* count) { ++*static_cast<int*>(count); }, &redraws);
    window->showWindow(true);
    drain();
    // Creating and showing the window may already have raised both counts, so they restart here
    // and the ones expected below belong to the activation alone.
    rebuilds = 0;
    redraws = 0;

    // SendMessageA returns only after the window procedure has handled the message, so the state
    // can be checked without pumping.
    SendMessageA(window->getHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(window->hasDrawingSurface());
    EXPECT_TRUE(IsIconic(window->getHandle()));
    window->createContext(); // nothing while deactivated
    EXPECT_FALSE(window->hasDrawingSurface());
    EXPECT_EQ(nextEvent().type, WindowEventType::Unmap);

    SendMessageA(window->getHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(window->hasDrawingSurface());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(redraws, 1);
    bool mapped = false;
    // Restoring the window can queue other events ahead of the Map event, so up to 20 are looked
    // through.
    for (int i = 0; i < 20 && !mapped; ++i) mapped = nextEvent().type == WindowEventType::Map;
    EXPECT_TRUE(mapped);
}

TEST_F(WinWindow, ADisplayChangeRebuildsOnceForAllWindows) {
    auto first = makeWindow();
    auto second = makeWindow();
    rebuilds = 0;
    WinAppWindow::freeAllContexts();
    EXPECT_FALSE(first->hasDrawingSurface());
    first->createContext(); // nothing during the change
    EXPECT_FALSE(first->hasDrawingSurface());
    WinAppWindow::remakeAllContexts();
    EXPECT_TRUE(first->hasDrawingSurface());
    EXPECT_TRUE(second->hasDrawingSurface());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(WinAppWindow::findByHandle(second->getHandle()), second.get());
    EXPECT_EQ(WinAppWindow::findByHandle(nullptr), nullptr);
}

TEST_F(WinWindow, PumpTranslatesQueuedMessages) {
    auto window = makeWindow();
    drain();
    HWND handle = window->getHandle();

    PostMessageA(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    WindowEvent minimise;
    EXPECT_TRUE(display->getEvent(minimise));
    // The minimise command counts as delivered: getEvent returns true and names the window, though
    // the type is None.
    EXPECT_EQ(minimise.type, WindowEventType::None);
    EXPECT_EQ(minimise.window, window.get());

    PostMessageA(handle, WM_MOUSEMOVE, 0, MAKELPARAM(-3, -1));
    const WindowEvent motion = nextEvent();
    EXPECT_EQ(motion.type, WindowEventType::Motion);
    // Coordinates come out as unsigned 16-bit words: -3 becomes 65536 - 3 = 65533.
    EXPECT_EQ(motion.x, 65533);
    EXPECT_EQ(motion.y, 65535);

    PostMessageA(handle, WM_KEYDOWN, VK_LWIN, 0);
    WindowEvent reserved;
    EXPECT_FALSE(display->getEvent(reserved));

    PostMessageA(handle, WM_RBUTTONDOWN, MK_SHIFT, 0);
    const WindowEvent button = nextEvent();
    EXPECT_EQ(button.type, WindowEventType::KeyPress);
    EXPECT_EQ(button.key.code, SpecialKey::RightMouse);
    // The button arrives as a key press, and the MK_SHIFT flag carried by the message does not
    // show in its modifiers.
    EXPECT_EQ(button.key.modifiers, 0);

    PostMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(nextEvent().type, WindowEventType::Quit);
    PostQuitMessage(0);
    EXPECT_EQ(nextEvent().type, WindowEventType::Quit);
}

TEST_F(WinWindow, GammaWithoutAReadableRampStaysAtOne) {
    auto window = makeWindow();
    window->setGamma(2.0f);
    EXPECT_EQ(window->getGamma(), window->canSetGamma() ? 2.0f : 1.0f);
}

} // namespace
} // namespace vorlak
