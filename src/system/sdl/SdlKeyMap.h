#pragma once

/// SDL's key symbols in terms of the shared key tables, and the characters SDL's text input leaves out.

#include <SDL.h>

#include <cstdint>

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

} // namespace vorlak
