#pragma once

/// How a key stroke becomes a KeyEvent, on every system.
///
/// The tables are keyed by Windows virtual-key codes; the SDL back end maps its own key symbols to
/// those codes first, so both systems give one key the same character and special-key code. A
/// character that the system's text input produced for a press wins over the tables; releases, and
/// presses that produced no text, take the character from the tables.

#include "config/KeyEvent.h"

#include <cstdint>
#include <optional>

namespace vorlak {

/// The Windows virtual-key codes that the tables and the reserved-key rule name.
namespace VirtualKey {
inline constexpr int Backspace = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Enter = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; ///< Alt
inline constexpr int Pause = 0x13;
inline constexpr int CapsLock = 0x14;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int PageUp = 0x21;
inline constexpr int PageDown = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Digit0 = 0x30;
inline constexpr int LetterA = 0x41;
inline constexpr int LeftWindows = 0x5B;
inline constexpr int RightWindows = 0x5C;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int Semicolon = 0xBA;
inline constexpr int Equals = 0xBB;
inline constexpr int Comma = 0xBC;
inline constexpr int Minus = 0xBD;
inline constexpr int Period = 0xBE;
inline constexpr int Slash = 0xBF;
inline constexpr int Backquote = 0xC0;
inline constexpr int LeftBracket = 0xDB;
inline constexpr int Backslash = 0xDC;
inline constexpr int RightBracket = 0xDD;
inline constexpr int Apostrophe = 0xDE;
} // namespace VirtualKey

/// The character a key gives without text input: from the shifted table when exactly one of Shift
/// held and Caps Lock on is true. 0 for a key in neither table.
char keyTableCharacter(int virtualKey, bool shifted);

/// The special-key code of a key, None for every other key.
SpecialKey specialKeyCode(int virtualKey);

/// Keys withheld from the game on press and release: Escape with Ctrl, and the two Windows keys.
bool isReservedKey(int virtualKey, std::int32_t modifiers);

/// The event of one key stroke. typedCharacter is what the system's text input produced for it (0
/// when nothing, and always 0 for a release). Nothing when the key has neither character nor code.
std::optional<KeyEvent> translateKey(int virtualKey, std::int32_t modifiers, bool capsLockOn,
                                     char typedCharacter);

/// The event of a mouse button: always without modifiers.
KeyEvent mouseButtonEvent(SpecialKey button);

} // namespace vorlak
