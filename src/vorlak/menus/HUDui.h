#pragma once

/// Where the keyboard goes while a menu or a typed prompt is up.
///
/// Two process-wide pointers route keys: the default key handler (the top menu's, or an open
/// prompt's) sees every key first, and the focused control gets what the handler leaves. Neither
/// is owned; whoever deletes the focused control or the handler clears it first. Main thread only.

#include "config/KeyEvent.h"

namespace vorlak {

class HUDuiWidget;
class MenuKeyHandler;

class HUDui {
public:
    static HUDuiWidget* getFocus();
    static void setFocus(HUDuiWidget* control);

    static MenuKeyHandler* getDefaultKeyHandler();
    static void setDefaultKeyHandler(MenuKeyHandler* handler);

    /// True when the handler or the focused control took the key; false lets the caller pass it on.
    static bool dispatchKeyPress(const KeyEvent& key);
    static bool dispatchKeyRelease(const KeyEvent& key);
};

} // namespace vorlak
