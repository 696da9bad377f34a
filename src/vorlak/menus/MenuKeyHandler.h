#pragma once

/// Key handlers that see a key before the focused control.
///
/// The base takes nothing; the game's typed prompts derive from it. MenuDefaultKeyHandler gives
/// every menu its three keys: Enter runs the top menu's action, Escape closes the menu, and the key
/// bound to "quit" quits. Menus with keys of their own derive from it and fall back to it.

#include "config/KeyEvent.h"

namespace vorlak {

class MenuKeyHandler {
public:
    virtual ~MenuKeyHandler() = default;
    /// True when the key was taken.
    virtual bool onKeyPress(const KeyEvent& key);
    virtual bool onKeyRelease(const KeyEvent& key);
};

class MenuDefaultKeyHandler : public MenuKeyHandler {
public:
    static MenuDefaultKeyHandler& getInstance();

    bool onKeyPress(const KeyEvent& key) override;
    /// Takes the releases of Enter and Escape, so that they never reach the game.
    bool onKeyRelease(const KeyEvent& key) override;
};

} // namespace vorlak
