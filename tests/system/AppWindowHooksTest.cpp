#include "system/AppWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

/// Only the hook lists matter here.
class HookWindow final : public AppWindow {
public:
    HookWindow() : AppWindow(nullptr) {}
    bool isValid() const override { return true; }
    void showWindow(bool) override {}
    void getPosition(int&, int&) override {}
    void getSize(int&, int&) override {}
    void setTitle(std::string_view) override {}
    void setPosition(int, int) override {}
    void setSize(int, int) override {}
    void setMinSize(int, int) override {}
    void setFullScreen() override {}
    void setMousePosition(int, int) override {}
    void getMousePosition(int&, int&) override {}
    void grabMouse() override {}
    void ungrabMouse() override {}
    void showMouse() override {}
    void hideMouse() override {}
    void setGamma(float) override {}
    float getGamma() const override { return 1.0f; }
    bool canSetGamma() const override { return false; }
    void makeCurrent() override {}
    void swapBuffers() override {}
    void createContext() override {}
    void destroyContext() override {}
};

struct Recorder {
    std::string calls;
    HookWindow* window = nullptr;
};

void hookA(void* data) { static_cast<Recorder*>(data)->calls += 'a'; }
void hookB(void* data) { static_cast<Recorder*>(data)->calls += 'b'; }

void removesEverything(void* data) {
    auto* recorder = static_cast<Recorder*>(data);
    recorder->calls += 'r';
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
    EXPECT_EQ(recorder.calls, "++b");
}

TEST(AppWindowHooks, JoystickDefaults) {
    HookWindow window;
    int x = 5, y = 7;
    window.getJoystick(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(window.hasJoystick());
    EXPECT_EQ(window.getJoystickButtons(), 0);
}

} // namespace
} // namespace vorlak
