#pragma once

/// The menus on screen: only the top one is drawn and gets keys. Pushing covers the top, popping
/// uncovers the one below with its focus where it was left. The stack owns no menu.
///
/// Menus lay out from the size of the 3-D view and follow its window's resizes, which the stack
/// hears of through a MenuViewport: start-up hands it the main view's.

#include "system/AppWindow.h"

#include <vector>

namespace vorlak {

class MainView;
class MenuDialog;

/// What the stack needs of the view that menus cover.
class MenuViewport {
public:
    virtual ~MenuViewport() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void addResizeHook(AppWindow::Hook hook, void* userData) = 0;
    virtual void removeResizeHook(AppWindow::Hook hook, void* userData) = 0;
};

/// The main view and its window.
class MainViewMenuViewport : public MenuViewport {
public:
    explicit MainViewMenuViewport(MainView& view) : view(view) {}
    int width() const override;
    int height() const override;
    void addResizeHook(AppWindow::Hook hook, void* userData) override;
    void removeResizeHook(AppWindow::Hook hook, void* userData) override;

private:
    MainView& view;
};

class MenuStack {
public:
    static MenuStack& instance();
    MenuStack(const MenuStack&) = delete;
    MenuStack& operator=(const MenuStack&) = delete;
    ~MenuStack();

    /// The view that menus lay out in, or none; while menus are up the resize hook moves with it.
    /// Whoever deletes the view clears it here first.
    void setViewport(MenuViewport* viewport);

    bool isActive() const { return !menus.empty(); }
    MenuDialog* top() const { return menus.empty() ? nullptr : menus.back(); }
    void push(MenuDialog* menu);
    void pop();
    /// Draws the top menu only.
    void render();

    /// The window resize hook: lays the top menu out again.
    static void resizeCallback(void* stack);

private:
    MenuStack() = default;
    /// The new top takes the keys, the focus, the view's size and is shown.
    void showTop();
    int viewWidth() const;
    int viewHeight() const;

    std::vector<MenuDialog*> menus;
    MenuViewport* viewport = nullptr;
};

} // namespace vorlak
