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

/// The text input that came with a key press.
struct TypedText {
    /// Whether a text-input event came with the press at all.
    bool arrived = false;
    /// Its character (singleTextCharacter), 0 when the game cannot take it or none came.
    char character = 0;
};

/// Whether AltGr is held, which SDL reports as the mode key or as the right Alt, as the layout has it.
bool isAltGrHeld(std::uint16_t sdlModifiers);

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
///
/// A key pressed with AltGr whose text the game cannot take (the euro sign of a German E) gives
/// nothing, on its press and its release, where the key's symbol would give its plain letter: the
/// character is left out, as an umlaut is.
class SdlKeyTranslator {
public:
    /// The event of one stroke, nothing when it gives none. typed is the text input that came with
    /// a press (none for a release).
    std::optional<KeyEvent> translate(const SDL_Keysym& keysym, bool press, TypedText typed);

private:
    std::optional<KeyEvent> translateOffUsKey(const SDL_Keysym& keysym, bool press, char typed);
    /// Whether the stroke is an AltGr press whose text the game cannot take, or the release of
    /// such a press.
    bool typesNothing(const SDL_Keysym& keysym, bool press, TypedText typed);

    /// The character that each held key of the US keyboard's missing places gave at its press.
    std::array<char, SDL_NUM_SCANCODES> pressedCharacters{};
    /// The held keys whose press gave nothing for its text, so that their release gives nothing too.
    std::array<bool, SDL_NUM_SCANCODES> silentPresses{};
};

} // namespace vorlak
