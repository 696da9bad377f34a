#pragma once

/// A window without a screen behind it, for the tests of what is built on a window: it keeps the
/// size and the pointer position it is given and counts the grabs and releases of the pointer.
/// The hook lists are the real ones of the base class.

#include "system/AppWindow.h"

#include <string_view>

namespace vorlak::test {

class FakeAppWindow final : public AppWindow {
public:
    FakeAppWindow() : AppWindow(nullptr) {}
    bool isValid() const override { return true; }
    void showWindow(bool) override {}
    void getPosition(int& x, int& y) override { x = y = 0; }
    void getSize(int& w, int& h) override { w = width, h = height; }
    void setTitle(std::string_view) override {}
    void setPosition(int, int) override {}
    void setSize(int w, int h) override { width = w, height = h; }
    void setMinSize(int, int) override {}
    void setFullScreen() override {}
    void setMousePosition(int x, int y) override { mouseX = x, mouseY = y; }
    void getMousePosition(int& x, int& y) override { x = mouseX, y = mouseY; }
    void grabMouse() override { ++grabs; }
    void ungrabMouse() override { ++grabs; }
    void showMouse() override {}
    void hideMouse() override {}
    void setGamma(float) override {}
    float getGamma() const override { return 1.0f; }
    bool canSetGamma() const override { return false; }
    void makeCurrent() override {}
    void swapBuffers() override {}
    void createContext() override {}
    void destroyContext() override {}

    int width = 640, height = 480, mouseX = 0, mouseY = 0, grabs = 0;
};

} // namespace vorlak::test
