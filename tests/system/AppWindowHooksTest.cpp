/*
 * Checks how a window keeps and runs its redraw and resize hooks, and what it answers about a
 * joystick by default. Each hook appends one letter to the Recorder passed as its data, so a
 * single string shows which hooks ran and in what order.
 */
#include "FakeAppWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

/// Only the hook lists matter here.
using HookWindow = test::FakeAppWindow;

struct Recorder {
    std::string calls;
    // Needed only by the hooks that change the lists while they run.
    HookWindow* window = nullptr;
};

void hookA(void* data) { static_cast<Recorder*>(data)->calls += 'a'; }
void hookB(void* data) { static_cast<Recorder*>(data)->calls += 'b'; }

void removesEverything(void* data) {
    auto* recorder = static_cast<Recorder*>(data);
    recorder->calls += 'r';
    // The running hook takes out its own entry first, then the two that have not had their turn.
    recorder->window->removeRedrawHook(&removesEverything, data);
    recorder->window->removeRedrawHook(&hookA, data);
    recorder->window->removeRedrawHook(&hookB, data);
}

void addsAnother(void* data) {
    auto* recorder = static_cast<Recorder*>(data);
    recorder->calls += '+';
    recorder->window->addResizeHook(&hookB, data);
}

TEST(AppWindowHooks, RunInOrderOncePerEntry) {
    HookWindow window;
    Recorder recorder;
    window.addRedrawHook(&hookA, &recorder);
    window.addRedrawHook(&hookB, &recorder);
    window.addRedrawHook(&hookA, &recorder);
    window.runRedrawHooks();
    EXPECT_EQ(recorder.calls, "aba");

    recorder.calls.clear();
    // Only the first matching entry goes: a, b, a becomes b, a.
    window.removeRedrawHook(&hookA, &recorder);
    window.removeRedrawHook(&hookA, nullptr); // other data: not the same entry
    window.runRedrawHooks();
    window.runResizeHooks();
    EXPECT_EQ(recorder.calls, "ba");
}

TEST(AppWindowHooks, AHookMayChangeTheListDuringTheWalk) {
    HookWindow window;
    Recorder recorder{"", &window};
    window.addRedrawHook(&removesEverything, &recorder);
    window.addRedrawHook(&hookA, &recorder);
    window.addRedrawHook(&hookB, &recorder);
    window.runRedrawHooks(); // the walk stops at the list's new end
    EXPECT_EQ(recorder.calls, "r");

    recorder.calls.clear();
    window.addResizeHook(&addsAnother, &recorder);
    window.runResizeHooks(); // the added hook waits for the next walk
    EXPECT_EQ(recorder.calls, "+");
    window.runResizeHooks();
    // The string was not cleared, so the first plus is from the earlier walk. This walk adds "+b",
    // and the second hookB it registers has to wait again.
    EXPECT_EQ(recorder.calls, "++b");
}

TEST(AppWindowHooks, JoystickDefaults) {
    HookWindow window;
    // Values other than zero show that getJoystick really writes both.
    int x = 5, y = 7;
    window.getJoystick(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(window.hasJoystick());
    EXPECT_EQ(window.getJoystickButtons(), 0);
}

} // namespace
} // namespace vorlak
