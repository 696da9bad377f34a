#pragma once

/// How SDL's key strokes become KeyEvents: its key symbols and places in terms of the shared key
/// tables, the characters SDL's text input leaves out, and the keys that a US keyboard lacks.

#include "config/KeyEvent.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

namespace vorlak {

/// The Windows virtual-key code of the same key, 0 for keys the tables do not know.
int sdlKeyToVirtualKey(SDL_Keycode key);

/// The virtual-key code of the key at that place of a US keyboard, for the character keys outside
/// the letters; 0 for other places. A layout whose keys carry other symbols (a French digit row
/// gives "&" and an accented e on its first two keys) is still known by where its keys are.
int sdlScancodeToVirtualKey(SDL_Scancode scancode);

/// The character that Ctrl turns a key into (Ctrl+A is 1, Ctrl+C 3, Ctrl+[ 27), 0 when none. SDL's
/// text input never reports these control characters.
char controlCharacter(SDL_Keycode key, std::int32_t modifiers);

/// The one character of a text-input event, when it is a single character that fits the game's 8-bit
/// character set (Latin-1); 0 otherwise.
char singleTextCharacter(const char* utf8);

/// The game's modifier bits from SDL's.
std::int32_t keyModifiers(std::uint16_t sdlModifiers);

/// Whether a US keyboard lacks the key at that place: the one beside the left Shift of ISO
/// keyboards, the one beside Enter where a keyboard reports it apart, the keypad's comma and
/// equals, and the extra keys of Japanese and Brazilian keyboards.
bool isOffUsPlace(SDL_Scancode scancode);

/// Turns SDL's key strokes into KeyEvents, the characters and codes of the Windows back end's tables.
///
/// A key is known by its symbol or else by its place on a US keyboard, so that a binding stays on
/// its key whatever the layout. A key that lies nowhere on a US keyboard and whose symbol the tables
/// do not know (the German "<" beside the left Shift) gives the character it types instead, as the
/// Windows character message does for its press. Its release gives the character its press gave,
/// whichever modifier was let go first: a key pressed as ">" with Shift is released as ">", so that
/// the press and the release of a binding pair up. (The Windows tables have no such key, so there it
/// gives no release.)
class SdlKeyTranslator {
public:
    /// The event of one stroke, nothing when it gives none. typed is the character of the text
    /// input that came with a press (0 when none, and for a release).
    std::optional<KeyEvent> translate(const SDL_Keysym& keysym, bool press, char typed);

private:
    std::optional<KeyEvent> translateOffUsKey(const SDL_Keysym& keysym, bool press, char typed);

    /// The character that each held key of the US keyboard's missing places gave at its press.
    std::array<char, SDL_NUM_SCANCODES> pressedCharacters{};
};

} // namespace vorlak
