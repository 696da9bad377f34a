/*
 * Opens a real window, draws into it, sends it input through the window system and checks the
 * pixels and events that come back. The fixture builds a chain in order: the factory makes the
 * display, the display is used for the visual, and both for the window, whose context is then made
 * current for the GL calls. Each test gets a fresh chain, and is skipped when DISPLAY is not set.
 * Input arrives with a delay, so the tests poll for it within a time limit.
 */
#include "LiveWindowSupport.h"
#include "system/AppWindow.h"
#include "system/AudioDevice.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "system/VisualConfig.h"
#include "system/WindowEvent.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

using testing_support::requestClose;
using testing_support::runXdotool;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

/// A real window on the test's X display (Xvfb in CI), made the way start-up makes it.
class LiveWindow : public testing::Test {
protected:
    // The skip and the fatal asserts return from here and the test body is then not run, so the
    // tests can use window and display without checking them for null.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        factory = makePlatformFactory();
        display = factory->createDisplayDevice();
        ASSERT_NE(display, nullptr);
        visual = factory->createVisualConfig(*display);
        visual->setLevel(0);
        visual->setDoubleBuffer(true);
        visual->setRgba(1, 1, 1, 0);
        visual->setDepth(16);
        ASSERT_TRUE(visual->build());
        window = factory->createAppWindow(*display, *visual);
        ASSERT_TRUE(window->isValid());
        window->setTitle("vorlak window test");
        window->setSize(kWidth, kHeight);
        // Away from the screen's corner, where the drawing tests put their windows.
        window->setPosition(760, 540);
        window->showWindow(true);
        testing_support::bringToFront(*window);
        window->makeCurrent();
        // Showing and raising the window can cause events of its own; they are taken out here so
        // that they do not mix with those a test waits for.
        drainEvents(std::chrono::milliseconds(300));
    }

    // Takes things down in the reverse of the order they were made, since the window was built
    // from the visual and the display. It also runs after a skipped SetUp, where the pointers are
    // still null and reset() does nothing.
    void TearDown() override {
        window.reset();
        visual.reset();
        display.reset();
    }

    /// Takes events until the predicate holds for the list so far, or the time is up.
    std::vector<WindowEvent> collectEvents(const std::function<bool(const std::vector<WindowEvent>&)>& done,
                                           std::chrono::milliseconds limit) {
        std::vector<WindowEvent> events;
        const auto end = std::chrono::steady_clock::now() + limit;
        // The predicate is asked before each event is taken, so collecting stops right at the
        // event that satisfies it and later ones stay queued. When the time runs out the list is
        // returned as it stands, so the caller has to check it.
        while (std::chrono::steady_clock::now() < end && !done(events)) {
            if (!display->hasPendingEvent()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            WindowEvent event;
            if (display->getEvent(event) && event.type != WindowEventType::None) events.push_back(event);
        }
        return events;
    }

    // The predicate is never true, so this uses up the whole limit even when nothing arrives.
    void drainEvents(std::chrono::milliseconds limit) {
        collectEvents([](const auto&) { return false; }, limit);
    }

    /// Clears the back buffer to a colour and reads the middle pixel back.
    std::array<unsigned char, 4> clearAndReadBack(float red, float green, float blue) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS); // the right half blue
        // With the identity matrices of a new context, x from 0 to 1 is the right half of the
        // window.
        glVertex2f(0.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glFinish();
        std::array<unsigned char, 4> left{};
        std::array<unsigned char, 4> right{};
        // Both samples are taken before the swap, since the back buffer's content is undefined
        // after it. In the 320x240 window they lie at x 80, in the cleared half, and x 240, in the
        // blue half, both at y 120.
        glReadBuffer(GL_BACK);
        glReadPixels(kWidth / 4, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left.data());
        glReadPixels(3 * kWidth / 4, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right.data());
        EXPECT_EQ(right[0], 0);
        EXPECT_EQ(right[2], 255);
        window->swapBuffers();
        return left;
    }

    std::unique_ptr<SystemFactory> factory;
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<VisualConfig> visual;
    std::unique_ptr<AppWindow> window;
};

TEST_F(LiveWindow, DrawsAFrameAndReadsItBack) {
    int width = 0, height = 0;
    window->getSize(width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const auto pixel = clearAndReadBack(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_GE(display->getResolutionCount(), 1);
    EXPECT_TRUE(display->isValidResolution(display->getCurrentResolution()));
    EXPECT_EQ(window->getGamma(), 1.0f);
}

TEST_F(LiveWindow, ContextIsDestroyedAndMadeAgain) {
    clearAndReadBack(1.0f, 0.0f, 0.0f);
    window->destroyContext();
    window->makeCurrent(); // without a context: nothing happens
    window->swapBuffers();
    window->createContext();
    window->createContext(); // a second call only makes it current again
    // A new context starts with GL's default state; the helper sets its own viewport and colours,
    // so nothing has to be restored first.
    const auto pixel = clearAndReadBack(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
}

bool isKey(const WindowEvent& event, WindowEventType type, char character, SpecialKey code, int modifiers) {
    return event.type == type && event.key.character == character && event.key.code == code &&
           event.key.modifiers == modifiers;
}

TEST_F(LiveWindow, RealInputArrivesAsKeyEvents) {
    window->setMousePosition(100, 50);
    int x = 0, y = 0;
    window->getMousePosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    drainEvents(std::chrono::milliseconds(200));

    // Modifiers go down and up on their own, so that they are held for the whole stroke of the key.
    ASSERT_TRUE(runXdotool("mousemove_relative 5 3 sleep 0.1 key a keydown shift key a keyup shift "
                           "keydown ctrl key c key d key Escape keyup ctrl "
                           "key F5 Delete Left Escape keydown shift click 1 keyup shift "
                           "key Caps_Lock key b key Caps_Lock"));

    using enum WindowEventType;
    struct Expected {
        WindowEventType type;
        char character;
        SpecialKey code;
        int modifiers;
    };
    // Modifiers are 1 for Shift and 2 for Ctrl. Ctrl+C gives 3 on the press but a plain 'c' on the
    // release. Ctrl+Escape has no row: if it were reported, the events after it would no longer
    // match theirs. The click carries 0 although Shift is held.
    const std::vector<Expected> expected{
        {KeyPress, 'a', SpecialKey::None, 0},    {KeyRelease, 'a', SpecialKey::None, 0},
        {KeyPress, 'A', SpecialKey::None, 1},    {KeyRelease, 'A', SpecialKey::None, 1},
        {KeyPress, 3, SpecialKey::None, 2},      {KeyRelease, 'c', SpecialKey::None, 2},
        {KeyPress, 4, SpecialKey::None, 2},      {KeyRelease, 'd', SpecialKey::None, 2},
        {KeyPress, 0, SpecialKey::F5, 0},        {KeyRelease, 0, SpecialKey::F5, 0},
        {KeyPress, 0, SpecialKey::Delete, 0},    {KeyRelease, 0, SpecialKey::Delete, 0},
        {KeyPress, 0, SpecialKey::LeftArrow, 0}, {KeyRelease, 0, SpecialKey::LeftArrow, 0},
        {KeyPress, 27, SpecialKey::None, 0},     {KeyRelease, 27, SpecialKey::None, 0},
        {KeyPress, 0, SpecialKey::LeftMouse, 0}, {KeyRelease, 0, SpecialKey::LeftMouse, 0},
    };
    const auto keyCount = [](const std::vector<WindowEvent>& events) {
        return std::count_if(events.begin(), events.end(), [](const WindowEvent& event) {
            return event.type == KeyPress || event.type == KeyRelease;
        });
    };
    // The wait ends as soon as 18 key events are in; a lost one shows as a timeout and a short
    // list.
    const auto events = collectEvents(
        [&](const auto& events) { return keyCount(events) >= static_cast<long>(expected.size()); },
        std::chrono::seconds(10));

    std::vector<WindowEvent> keys;
    bool movedThere = false;
    for (const WindowEvent& event : events) {
        if (event.type == KeyPress || event.type == KeyRelease) {
            keys.push_back(event);
            EXPECT_EQ(event.window, window.get());
        }
        // 100 + 5 and 50 + 3: the relative move starts from the position set above.
        if (event.type == Motion && event.x == 105 && event.y == 53) movedThere = true;
    }
    EXPECT_TRUE(movedThere);
    // The pointer's position follows the real motion, not only the program's own warps.
    window->getMousePosition(x, y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 53);
    // Fatal, because the loop below indexes keys by the rows of expected.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_TRUE(isKey(keys[i], e.type, e.character, e.code, e.modifiers))
            << "event " << i << ": type " << static_cast<int>(keys[i].type) << " character "
            << static_cast<int>(keys[i].key.character) << " code " << static_cast<int>(keys[i].key.code)
            << " modifiers " << keys[i].key.modifiers;
    }
}

TEST_F(LiveWindow, FullScreenCoversTheScreen) {
    window->setFullScreen();
    // The window system may resize the window in its own time, so the size is read only after a
    // wait.
    drainEvents(std::chrono::milliseconds(300));
    int width = 0, height = 0;
    window->getSize(width, height);
    EXPECT_EQ(width, display->getWidth());
    EXPECT_EQ(height, display->getHeight());
}

TEST_F(LiveWindow, AudioDeviceIsMadeOnce) {
    AudioDevice& device = getAudioDevice();
    EXPECT_EQ(&device, &getAudioDevice());
}

TEST_F(LiveWindow, CloseRequestGivesAQuitEvent) {
    requestClose(*window);
    const auto events = collectEvents(
        [](const auto& events) {
            return std::any_of(events.begin(), events.end(),
                               [](const WindowEvent& event) { return event.type == WindowEventType::Quit; });
        },
        std::chrono::seconds(5));
    ASSERT_FALSE(events.empty());
    // Collecting stops at the first Quit, so it has to be the last entry; the assert above keeps
    // back() off an empty list.
    EXPECT_EQ(events.back().type, WindowEventType::Quit);
    EXPECT_TRUE(window->isValid()); // the window stays until the game deletes it
}

} // namespace
} // namespace vorlak
