#pragma once

/// One key press or release, or one mouse-button press or release, as the game sees it.
///
/// The window turns its messages into these; key bindings map them to command lines. An event
/// is either a character (its code is then ignored) or, with the character 0, a special key or
/// mouse button given by its code. The modifiers are the bits of KeyModifiers.

#include <cstdint>

namespace vorlak {

/// Codes of the keys and buttons that have no character. The values are fixed: bindings order
/// keys by them.
enum class SpecialKey : std::int32_t {
    None = 0,
    Pause = 1,
    Home = 2,
    End = 3,
    LeftArrow = 4,
    RightArrow = 5,
    UpArrow = 6,
    DownArrow = 7,
    PageUp = 8,
    PageDown = 9,
    Insert = 10,
    Delete = 11,
    F1 = 12,
    F2 = 13,
    F3 = 14,
    F4 = 15,
    F5 = 16,
    F6 = 17,
    F7 = 18,
    F8 = 19,
    F9 = 20,
    F10 = 21,
    F11 = 22,
    F12 = 23,
    LeftMouse = 24,
    MiddleMouse = 25,
    RightMouse = 26,
};

/// The highest special-key code.
inline constexpr std::int32_t kLastSpecialKey = static_cast<std::int32_t>(SpecialKey::RightMouse);

/// Modifier bits of a key event.
namespace KeyModifiers {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Shift = 1;
inline constexpr std::int32_t Ctrl = 2;
inline constexpr std::int32_t Alt = 4;
} // namespace KeyModifiers

/// Characters with names of their own in key texts.
namespace KeyCharacters {
inline constexpr char Backspace = 8;
inline constexpr char Tab = 9;
inline constexpr char Enter = 13;
inline constexpr char Escape = 27;
inline constexpr char Space = 32;
} // namespace KeyCharacters

struct KeyEvent {
    /// The key's character, taken as signed; 0 for a special key or a mouse button.
    char character = 0;
    /// The special key when the character is 0; 0 (none) otherwise.
    SpecialKey code = SpecialKey::None;
    /// KeyModifiers bits.
    std::int32_t modifiers = KeyModifiers::None;

    static constexpr KeyEvent ofCharacter(char character, std::int32_t modifiers = KeyModifiers::None) {
        return KeyEvent{character, SpecialKey::None, modifiers};
    }
    static constexpr KeyEvent ofSpecial(SpecialKey code, std::int32_t modifiers = KeyModifiers::None) {
        return KeyEvent{0, code, modifiers};
    }
};

} // namespace vorlak
