/*
 * Turns one SDL key stroke into at most one KeyEvent. SdlKeyTranslator::translate first drops
 * AltGr presses that typed nothing usable, then looks the key up by its symbol, then by its place,
 * and leaves what is still unknown to translateOffUsKey. Runs of neighbouring codes are converted
 * by arithmetic and the rest by a scan of small tables, with 0 meaning no match throughout. The
 * translator remembers per scancode what a press gave, so it has to see presses and releases in
 * the order they happen.
 */
#include "system/sdl/SdlKeyMap.h"

#include "config/KeyEvent.h"
#include "system/KeyTables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorlak {

namespace {

// Keys found by symbol, besides the letters, digits, keypad 1 to 9 and F1 to F12, which
// sdlKeyToVirtualKey works out itself. Both Enter keys share one code, so a binding cannot tell
// them apart.
constexpr std::array kKeyRows{
    std::pair{SDLK_BACKSPACE, VirtualKey::Backspace},
    std::pair{SDLK_TAB, VirtualKey::Tab},
    std::pair{SDLK_RETURN, VirtualKey::Enter},
    std::pair{SDLK_KP_ENTER, VirtualKey::Enter},
    std::pair{SDLK_ESCAPE, VirtualKey::Escape},
    std::pair{SDLK_SPACE, VirtualKey::Space},
    std::pair{SDLK_DELETE, VirtualKey::Delete},
    std::pair{SDLK_PAUSE, VirtualKey::Pause},
    std::pair{SDLK_HOME, VirtualKey::Home},
    std::pair{SDLK_END, VirtualKey::End},
    std::pair{SDLK_LEFT, VirtualKey::Left},
    std::pair{SDLK_RIGHT, VirtualKey::Right},
    std::pair{SDLK_UP, VirtualKey::Up},
    std::pair{SDLK_DOWN, VirtualKey::Down},
    std::pair{SDLK_PAGEUP, VirtualKey::PageUp},
    std::pair{SDLK_PAGEDOWN, VirtualKey::PageDown},
    std::pair{SDLK_INSERT, VirtualKey::Insert},
    std::pair{SDLK_LGUI, VirtualKey::LeftWindows},
    std::pair{SDLK_RGUI, VirtualKey::RightWindows},
    std::pair{SDLK_KP_MULTIPLY, VirtualKey::Multiply},
    std::pair{SDLK_KP_PLUS, VirtualKey::Add},
    std::pair{SDLK_KP_MINUS, VirtualKey::Subtract},
    std::pair{SDLK_KP_PERIOD, VirtualKey::Decimal},
    std::pair{SDLK_KP_DIVIDE, VirtualKey::Divide},
    std::pair{SDLK_KP_0, VirtualKey::Numpad0},
    std::pair{SDLK_SEMICOLON, VirtualKey::Semicolon},
    std::pair{SDLK_EQUALS, VirtualKey::Equals},
    std::pair{SDLK_COMMA, VirtualKey::Comma},
    std::pair{SDLK_MINUS, VirtualKey::Minus},
    std::pair{SDLK_PERIOD, VirtualKey::Period},
    std::pair{SDLK_SLASH, VirtualKey::Slash},
    std::pair{SDLK_BACKQUOTE, VirtualKey::Backquote},
    std::pair{SDLK_LEFTBRACKET, VirtualKey::LeftBracket},
    std::pair{SDLK_BACKSLASH, VirtualKey::Backslash},
    std::pair{SDLK_RIGHTBRACKET, VirtualKey::RightBracket},
    std::pair{SDLK_QUOTE, VirtualKey::Apostrophe},
};

// The punctuation keys again, this time by position. This table counts only after the symbol
// lookup has failed, so a key that moved in the layout but kept a known symbol goes by its symbol.
constexpr std::array kPlaceRows{
    std::pair{SDL_SCANCODE_MINUS, VirtualKey::Minus},
    std::pair{SDL_SCANCODE_EQUALS, VirtualKey::Equals},
    std::pair{SDL_SCANCODE_LEFTBRACKET, VirtualKey::LeftBracket},
    std::pair{SDL_SCANCODE_RIGHTBRACKET, VirtualKey::RightBracket},
    std::pair{SDL_SCANCODE_BACKSLASH, VirtualKey::Backslash},
    std::pair{SDL_SCANCODE_SEMICOLON, VirtualKey::Semicolon},
    std::pair{SDL_SCANCODE_APOSTROPHE, VirtualKey::Apostrophe},
    std::pair{SDL_SCANCODE_GRAVE, VirtualKey::Backquote},
    std::pair{SDL_SCANCODE_COMMA, VirtualKey::Comma},
    std::pair{SDL_SCANCODE_PERIOD, VirtualKey::Period},
    std::pair{SDL_SCANCODE_SLASH, VirtualKey::Slash},
};

/// Places that a US keyboard lacks, besides the run of the international keys.
constexpr std::array kOffUsPlaces{
    SDL_SCANCODE_NONUSBACKSLASH,
    SDL_SCANCODE_NONUSHASH,
    SDL_SCANCODE_KP_EQUALS,
    SDL_SCANCODE_KP_COMMA,
};

/// A character that can be typed: no control character of Latin-1.
bool isTypedCharacter(char character) {
    // The cast matters where char is signed: 0xE4 would be negative there and fail the test
    // against 0xA0. The gap from 0x7F to 0x9F leaves out Delete and the upper control characters.
    const auto byte = static_cast<unsigned char>(character);
    return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0;
}

/// The character a key's symbol stands for, 0 for none: SDL names a character key by the
/// character it types without modifiers.
char symbolCharacter(SDL_Keycode key) {
    // SDL gives keys without a character, such as the arrows, codes far above 0xFF; they must be
    // turned away before the cast cuts them down to some unrelated byte.
    if (key < 0 || key > 0xFF) return 0;
    const char character = static_cast<char>(key);
    return isTypedCharacter(character) ? character : 0;
}

} // namespace

int sdlScancodeToVirtualKey(SDL_Scancode scancode) {
    // SDL places 1 to 9 in a run and 0 after them, as the keys lie.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VirtualKey::Digit0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return VirtualKey::Digit0;
    // Reached by places outside the digit row; letter places are not in the table and give 0.
    for (const auto& [place, virtualKey] : kPlaceRows) {
        if (place == scancode) return virtualKey;
    }
    return 0;
}

int sdlKeyToVirtualKey(SDL_Keycode key) {
    // SDL's letter symbols are the lower-case ones whether or not Shift is held. C lies 2 after A,
    // so it gives LetterA + 2.
    if (key >= SDLK_a && key <= SDLK_z) return VirtualKey::LetterA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return VirtualKey::Digit0 + (key - SDLK_0);
    // SDL numbers the keypad 1 to 9 in a run and keeps 0 apart.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VirtualKey::Numpad0 + 1 + (key - SDLK_KP_1);
    // F13 and above are outside this run and in no table, so they give 0.
    if (key >= SDLK_F1 && key <= SDLK_F12) return VirtualKey::F1 + (key - SDLK_F1);
    for (const auto& [sdlKey, virtualKey] : kKeyRows) {
        if (sdlKey == key) return virtualKey;
    }
    return 0;
}

char controlCharacter(SDL_Keycode key, std::int32_t modifiers) {
    // Alt together with Ctrl rules a control character out: Ctrl+Alt+A gives 0, not 1.
    if ((modifiers & KeyModifiers::Ctrl) == 0 || (modifiers & KeyModifiers::Alt) != 0) return 0;
    // Z gives 1 + 25 = 26, and the three keys of the switch carry on from there with 27 to 29.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>(1 + (key - SDLK_a));
    switch (key) {
    case SDLK_LEFTBRACKET:
        return 27;
    case SDLK_BACKSLASH:
        return 28;
    case SDLK_RIGHTBRACKET:
        return 29;
    default:
        return 0;
    }
}

// Needs a terminated string, not null. Each byte is tested before the next is read, so a sequence
// cut short stops at its terminator.
char singleTextCharacter(const char* utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    if (bytes[0] == 0) return 0;
    if (bytes[0] < 0x80) return bytes[1] == 0 ? static_cast<char>(bytes[0]) : 0;
    // Two-byte sequences up to U+00FF start with 0xC2 or 0xC3.
    if ((bytes[0] == 0xC2 || bytes[0] == 0xC3) && (bytes[1] & 0xC0) == 0x80 && bytes[2] == 0) {
        // The lead byte gives the top two bits and the second byte the low six: 0xC3 0xA9 becomes
        // 0xC0 | 0x29 = 0xE9, an e with an acute accent.
        return static_cast<char>(((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F));
    }
    return 0;
}

bool isAltGrHeld(std::uint16_t sdlModifiers) { return (sdlModifiers & (KMOD_MODE | KMOD_RALT)) != 0; }

// The Shift, Ctrl and Alt masks cover the left and the right key alike. An AltGr reported as the
// right Alt therefore sets the Alt bit, while one reported as the mode key sets nothing.
std::int32_t keyModifiers(std::uint16_t sdlModifiers) {
    std::int32_t modifiers = KeyModifiers::None;
    if (sdlModifiers & KMOD_SHIFT) modifiers |= KeyModifiers::Shift;
    if (sdlModifiers & KMOD_CTRL) modifiers |= KeyModifiers::Ctrl;
    if (sdlModifiers & KMOD_ALT) modifiers |= KeyModifiers::Alt;
    return modifiers;
}

bool isOffUsPlace(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_INTERNATIONAL1 && scancode <= SDL_SCANCODE_INTERNATIONAL9) return true;
    return std::find(kOffUsPlaces.begin(), kOffUsPlaces.end(), scancode) != kOffUsPlaces.end();
}

std::optional<KeyEvent> SdlKeyTranslator::translate(const SDL_Keysym& keysym, bool press, TypedText typed) {
    // Comes before the lookups, so that the silent flag is set or cleared by every stroke,
    // including those that give no event further down.
    if (typesNothing(keysym, press, typed)) return std::nullopt;
    char character = press ? typed.character : 0;
    int virtualKey = sdlKeyToVirtualKey(keysym.sym);
    // The symbol wins over the place: the second key of a French digit row has an accented e as
    // its symbol, which no table knows, so its place makes it Digit0 + 2.
    if (virtualKey == 0) virtualKey = sdlScancodeToVirtualKey(keysym.scancode);
    if (virtualKey == 0) return translateOffUsKey(keysym, press, character);
    const std::int32_t modifiers = keyModifiers(keysym.mod);
    if (isReservedKey(virtualKey, modifiers)) return std::nullopt;
    // Ctrl+C arrives without text, so its character 3 is made here. A release keeps the character
    // 0.
    if (press && character == 0) character = controlCharacter(keysym.sym, modifiers);
    const bool capsLockOn = (keysym.mod & KMOD_CAPS) != 0;
    return translateKey(virtualKey, modifiers, capsLockOn, character);
}

bool SdlKeyTranslator::typesNothing(const SDL_Keysym& keysym, bool press, TypedText typed) {
    bool& silent = silentPresses[static_cast<std::size_t>(keysym.scancode)];
    // Reads and clears the flag in one step, so one silent press silences one release.
    if (!press) return std::exchange(silent, false);
    // Only with AltGr: without it, a key whose text the game cannot take still gives the character
    // of its symbol or its place, on which its bindings stand.
    silent = typed.arrived && typed.character == 0 && isAltGrHeld(keysym.mod);
    return silent;
}

std::optional<KeyEvent> SdlKeyTranslator::translateOffUsKey(const SDL_Keysym& keysym, bool press,
                                                            char typed) {
    // A key that has a US place but no code, such as Shift, ends here without an event.
    if (!isOffUsPlace(keysym.scancode)) return std::nullopt;
    char& pressed = pressedCharacters[static_cast<std::size_t>(keysym.scancode)];
    // A release whose press came before the window had the keyboard, or a press that typed
    // nothing, takes the key's own character.
    char character = press ? typed : pressed;
    // For a German "<" key released without a known press, pressed is 0, so the symbol gives "<".
    // Control characters in the typed text are replaced in the same way.
    if (!isTypedCharacter(character)) character = symbolCharacter(keysym.sym);
    // The release clears the entry, so a later release without a press cannot repeat an old
    // character.
    pressed = press ? character : 0;
    if (character == 0) return std::nullopt;
    return KeyEvent::ofCharacter(character, keyModifiers(keysym.mod));
}

} // namespace vorlak
