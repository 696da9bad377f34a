/*
 * Moves the key handler, the focus and the window's resize hook along as menus are pushed and
 * popped. The hook is registered just while there is both a menu and a viewport, and push, pop,
 * setViewport and the destructor each keep to that. Menus are held as plain pointers, so a menu
 * must outlive its time on the stack.
 */
#include "vorlak/menus/MenuStack.h"

#include "render/MainView.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/MenuDialog.h"

namespace vorlak {

int MainViewMenuViewport::width() const { return view.getWidth(); }
int MainViewMenuViewport::height() const { return view.getHeight(); }
void MainViewMenuViewport::addResizeHook(AppWindow::Hook hook, void* userData) {
    view.getWindow().addResizeHook(hook, userData);
}
void MainViewMenuViewport::removeResizeHook(AppWindow::Hook hook, void* userData) {
    view.getWindow().removeResizeHook(hook, userData);
}

MenuStack& MenuStack::instance() {
    static MenuStack stack;
    return stack;
}

MenuStack::~MenuStack() {
    if (viewport && isActive()) viewport->removeResizeHook(resizeCallback, this);
}

void MenuStack::setViewport(MenuViewport* newViewport) {
    if (isActive() && viewport) viewport->removeResizeHook(resizeCallback, this);
    viewport = newViewport;
    if (isActive() && viewport) viewport->addResizeHook(resizeCallback, this);
}

int MenuStack::viewWidth() const { return viewport ? viewport->width() : 0; }
int MenuStack::viewHeight() const { return viewport ? viewport->height() : 0; }

void MenuStack::push(MenuDialog* menu) {
    if (!menu) return;
    if (MenuDialog* covered = top()) {
        // The focus is read before showTop hands it to the new menu, or the covered menu would
        // lose its place.
        covered->setSavedFocus(HUDui::getFocus());
        covered->onHide();
    } else if (viewport) {
        // Added with the first menu; later pushes find it registered already.
        viewport->addResizeHook(resizeCallback, this);
    }
    menus.push_back(menu);
    showTop();
}

void MenuStack::pop() {
    MenuDialog* leaving = top();
    if (!leaving) return;
    leaving->setSavedFocus(HUDui::getFocus());
    // The leaving menu is still the top while it hides.
    leaving->onHide();
    menus.pop_back();
    if (menus.empty()) {
        HUDui::setDefaultKeyHandler(nullptr);
        HUDui::setFocus(nullptr);
        if (viewport) viewport->removeResizeHook(resizeCallback, this);
        return;
    }
    showTop();
}

void MenuStack::showTop() {
    // Needs a stack that is not empty. The layout comes before onShow, so a menu is shown with its
    // size known; without a viewport that size is 0 by 0.
    MenuDialog& menu = *top();
    HUDui::setDefaultKeyHandler(menu.keyHandler());
    HUDui::setFocus(menu.getSavedFocus());
    menu.onResize(viewWidth(), viewHeight());
    menu.onShow();
}

void MenuStack::render() {
    if (MenuDialog* menu = top()) menu->render();
}

void MenuStack::resizeCallback(void* data) {
    auto* stack = static_cast<MenuStack*>(data);
    if (MenuDialog* menu = stack->top()) menu->onResize(stack->viewWidth(), stack->viewHeight());
}

} // namespace vorlak
