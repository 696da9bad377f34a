/*
 * Works out which key the HUD names for entering the game, from the keys bound to "restart" or,
 * when there are none, to "identify".
 */
#include "config/KeyBindings.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"

#include <cctype>
#include <iostream>

namespace vorlak {

namespace {

/// A letter key is named as the letter in quotes; other keys by their name.
std::string hintKeyName(const std::string& key) {
    if (key.size() != 1) return key;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return std::string("\"") + letter + "\"";
}

} // namespace

std::string restartKeyName(const std::vector<std::string>& keys) {
    if (keys.empty()) return "Right Mouse";
    std::string name = hintKeyName(keys[0]);
    // Two keys at most are named: F5 and Space give "F5 or Space", and a third is left out.
    if (keys.size() > 1) name += " or " + hintKeyName(keys[1]);
    return name;
}

void updateRestartKeyHint() {
    const KeyBindings& bindings = KeyBindings::instance();
    std::vector<std::string> keys = bindings.keysBoundTo("restart", false);
    if (keys.empty()) keys = bindings.keysBoundTo("identify", true);
    if (keys.empty()) std::cerr << "There does not appear to be any key bound to enter the game\n";
    // An empty list is passed on as well: restartKeyName turns it into "Right Mouse", so the hint
    // is not blank.
    if (HUDRenderer* hud = playingState().hudRenderer) hud->setRestartKeyName(restartKeyName(keys));
}

} // namespace vorlak
