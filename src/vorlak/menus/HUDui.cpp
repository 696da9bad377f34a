/*
 * Two file-level pointers hold the routing state, both null until set, and each press or release
 * is offered to the handler before the focused control.
 */
#include "vorlak/menus/HUDui.h"

#include "vorlak/menus/HUDuiWidget.h"
#include "vorlak/menus/MenuKeyHandler.h"

namespace vorlak {
namespace {

HUDuiWidget* focus = nullptr;
MenuKeyHandler* defaultKeyHandler = nullptr;

} // namespace

HUDuiWidget* HUDui::getFocus() { return focus; }
void HUDui::setFocus(HUDuiWidget* control) { focus = control; }

MenuKeyHandler* HUDui::getDefaultKeyHandler() { return defaultKeyHandler; }
void HUDui::setDefaultKeyHandler(MenuKeyHandler* handler) { defaultKeyHandler = handler; }

// The focus is read after the handler has run, so a handler that moves it and returns false passes
// the key to the new control.
bool HUDui::dispatchKeyPress(const KeyEvent& key) {
    if (defaultKeyHandler && defaultKeyHandler->onKeyPress(key)) return true;
    return focus && focus->handleKeyPress(key);
}

bool HUDui::dispatchKeyRelease(const KeyEvent& key) {
    if (defaultKeyHandler && defaultKeyHandler->onKeyRelease(key)) return true;
    return focus && focus->handleKeyRelease(key);
}

} // namespace vorlak
