/*
 * Passes the keys that menus share on to the top of the menu stack or to the quit request, through
 * one handler that holds no state of its own. A press or release it does not know returns false.
 */
#include "vorlak/menus/MenuKeyHandler.h"

#include "config/BuiltinCommands.h"
#include "config/KeyBindings.h"
#include "system/sound/Sound.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuStack.h"

namespace vorlak {

bool MenuKeyHandler::onKeyPress(const KeyEvent&) { return false; }
bool MenuKeyHandler::onKeyRelease(const KeyEvent&) { return false; }

MenuDefaultKeyHandler& MenuDefaultKeyHandler::getInstance() {
    static MenuDefaultKeyHandler instance;
    return instance;
}

bool MenuDefaultKeyHandler::onKeyPress(const KeyEvent& key) {
    if (key.character == KeyCharacters::Enter) {
        playOwnSound(SoundEffect::FlagGrab);
        if (MenuDialog* top = MenuStack::instance().top()) top->onEnter();
        return true;
    }
    if (key.character == KeyCharacters::Escape) {
        playOwnSound(SoundEffect::FlagDrop);
        MenuStack::instance().pop();
        return true;
    }
    // Looked up after Enter and Escape, so binding "quit" to either of those keys does not change
    // what they do here.
    if (KeyBindings::instance().get(key, true) == "quit") {
        requestQuit();
        return true;
    }
    return false;
}

bool MenuDefaultKeyHandler::onKeyRelease(const KeyEvent& key) {
    return key.character == KeyCharacters::Enter || key.character == KeyCharacters::Escape;
}

} // namespace vorlak
