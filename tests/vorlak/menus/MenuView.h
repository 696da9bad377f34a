#pragma once

// The view that menus lay out in during a test, and a fixture that puts it under the menu stack.

#include "vorlak/menus/MenuStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vorlak::test {

/// A view of the size the test sets, in which menus lay out, and which runs its resize hooks when
/// the test resizes it.
class FixedViewport : public MenuViewport {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    void addResizeHook(AppWindow::Hook hook, void* userData) override { hooks.emplace_back(hook, userData); }
    void removeResizeHook(AppWindow::Hook hook, void* userData) override {
        const auto found = std::find(hooks.begin(), hooks.end(), std::pair{hook, userData});
        if (found != hooks.end()) hooks.erase(found);
    }
    void resize(int newWidth, int newHeight) {
        w = newWidth;
        h = newHeight;
        for (const auto& [hook, data] : std::vector(hooks)) hook(data);
    }

    int w = 640;
    int h = 480;
    std::vector<std::pair<AppWindow::Hook, void*>> hooks;
};

/// Menus shown in the view without a window; whatever is left on the stack is taken off at the end.
class MenuViewTest : public ::testing::Test {
protected:
    void SetUp() override { MenuStack::instance().setViewport(&viewport); }
    void TearDown() override {
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        MenuStack::instance().setViewport(nullptr);
    }

    FixedViewport viewport;
};

} // namespace vorlak::test
