/*
 * Turns a virtual-key code and modifier bits into the character and special-key code of a
 * KeyEvent. translateKey is the entry point for keys: it prefers typed text, otherwise asks
 * keyTableCharacter, then adds the code from specialKeyCode and rejects a stroke that ends up with
 * neither. Contiguous runs of codes are handled by arithmetic, the rest by linear search through
 * constant tables. No state is kept between calls, so the result depends on the arguments alone.
 */
#include "system/KeyTables.h"

#include <array>
#include <utility>

namespace vorlak {

namespace {

struct CharacterRow {
    int virtualKey;
    char unshifted;
    char shifted;
};

/// The keys outside the letter, digit and keypad runs.
constexpr std::array kCharacterRows{
    CharacterRow{VirtualKey::Multiply, '*', '*'},     CharacterRow{VirtualKey::Add, '+', '+'},
    CharacterRow{VirtualKey::Subtract, '-', '-'},     CharacterRow{VirtualKey::Decimal, '.', '.'},
    CharacterRow{VirtualKey::Divide, '/', '/'},       CharacterRow{VirtualKey::Semicolon, ';', ':'},
    CharacterRow{VirtualKey::Equals, '=', '+'},       CharacterRow{VirtualKey::Comma, ',', '<'},
    CharacterRow{VirtualKey::Minus, '-', '_'},        CharacterRow{VirtualKey::Period, '.', '>'},
    CharacterRow{VirtualKey::Slash, '/', '?'},        CharacterRow{VirtualKey::Backquote, '`', '~'},
    CharacterRow{VirtualKey::LeftBracket, '[', '{'},  CharacterRow{VirtualKey::Backslash, '\\', '|'},
    CharacterRow{VirtualKey::RightBracket, ']', '}'}, CharacterRow{VirtualKey::Apostrophe, '\'', '"'},
    CharacterRow{VirtualKey::Backspace, 8, 8},        CharacterRow{VirtualKey::Tab, 9, 9},
    CharacterRow{VirtualKey::Enter, 13, 13},          CharacterRow{VirtualKey::Escape, 27, 27},
    CharacterRow{VirtualKey::Space, 32, 32},          CharacterRow{VirtualKey::Delete, 127, 127},
};

// Indexed by the digit, so the entry for 0 comes first: Shift with 2 gives '@'.
constexpr std::array<char, 10> kShiftedDigits{')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

// Delete has an entry here and also a character row (127); translateKey decides between the two.
constexpr std::array kSpecialKeys{
    std::pair{VirtualKey::Pause, SpecialKey::Pause},       std::pair{VirtualKey::Home, SpecialKey::Home},
    std::pair{VirtualKey::End, SpecialKey::End},           std::pair{VirtualKey::Left, SpecialKey::LeftArrow},
    std::pair{VirtualKey::Right, SpecialKey::RightArrow},  std::pair{VirtualKey::Up, SpecialKey::UpArrow},
    std::pair{VirtualKey::Down, SpecialKey::DownArrow},    std::pair{VirtualKey::PageUp, SpecialKey::PageUp},
    std::pair{VirtualKey::PageDown, SpecialKey::PageDown}, std::pair{VirtualKey::Insert, SpecialKey::Insert},
    std::pair{VirtualKey::Delete, SpecialKey::Delete},
};

} // namespace

// The three runs cannot overlap (0x30 to 0x39, 0x41 to 0x5A, 0x60 to 0x69), so their order is
// free. For a letter the offset is added to the case's first character: 0x43 gives offset 2, hence
// 'c' or 'C'.
char keyTableCharacter(int virtualKey, bool shifted) {
    if (virtualKey >= VirtualKey::LetterA && virtualKey < VirtualKey::LetterA + 26) {
        const int offset = virtualKey - VirtualKey::LetterA;
        return static_cast<char>((shifted ? 'A' : 'a') + offset);
    }
    if (virtualKey >= VirtualKey::Digit0 && virtualKey < VirtualKey::Digit0 + 10) {
        const int digit = virtualKey - VirtualKey::Digit0;
        return shifted ? kShiftedDigits[static_cast<std::size_t>(digit)] : static_cast<char>('0' + digit);
    }
    // Keypad digits ignore shifted, just as the keypad operators hold the same character in both
    // columns of their rows.
    if (virtualKey >= VirtualKey::Numpad0 && virtualKey < VirtualKey::Numpad0 + 10) {
        return static_cast<char>('0' + virtualKey - VirtualKey::Numpad0);
    }
    for (const CharacterRow& row : kCharacterRows) {
        if (row.virtualKey == virtualKey) return shifted ? row.shifted : row.unshifted;
    }
    return 0;
}

// The function keys rely on SpecialKey numbering F1 to F12 consecutively: 0x74 is 4 past
// VirtualKey::F1 and becomes SpecialKey::F1 + 4.
SpecialKey specialKeyCode(int virtualKey) {
    if (virtualKey >= VirtualKey::F1 && virtualKey < VirtualKey::F1 + 12) {
        return static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + virtualKey - VirtualKey::F1);
    }
    for (const auto& [key, code] : kSpecialKeys) {
        if (key == virtualKey) return code;
    }
    return SpecialKey::None;
}

bool isReservedKey(int virtualKey, std::int32_t modifiers) {
    if (virtualKey == VirtualKey::LeftWindows || virtualKey == VirtualKey::RightWindows) return true;
    // A bit test, so Escape stays reserved when other modifiers are held along with Ctrl.
    return virtualKey == VirtualKey::Escape && (modifiers & KeyModifiers::Ctrl) != 0;
}

std::optional<KeyEvent> translateKey(int virtualKey, std::int32_t modifiers, bool capsLockOn,
                                     char typedCharacter) {
    KeyEvent event;
    event.modifiers = modifiers;
    if (typedCharacter != 0) {
        event.character = typedCharacter;
    } else {
        const bool shiftHeld = (modifiers & KeyModifiers::Shift) != 0;
        // The inequality acts as an exclusive or: Shift with Caps Lock on cancels out, and the A
        // key gives 'a'.
        event.character = keyTableCharacter(virtualKey, shiftHeld != capsLockOn);
    }
    event.code = specialKeyCode(virtualKey);
    // Clears the 127 from the character table, or a typed character, so that Delete is reported by
    // its code alone.
    if (event.code == SpecialKey::Delete) event.character = 0;
    // Shift pressed alone ends here: 0x10 is in no run and no table.
    if (event.character == 0 && event.code == SpecialKey::None) return std::nullopt;
    return event;
}

KeyEvent mouseButtonEvent(SpecialKey button) { return KeyEvent::ofSpecial(button); }

} // namespace vorlak
