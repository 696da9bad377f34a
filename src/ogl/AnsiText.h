#pragma once

/// The ANSI escape sequences that colour, underline and blink the program's texts.
///
/// The rest of the program writes the sequences of ColorStrings into messages; the texture font
/// interprets them, and the console echo keeps or strips them. A sequence is ESC, '[', parameters of
/// digits separated by ';', and a final character ('m' for one that takes effect).

#include <array>
#include <string>
#include <string_view>

namespace vorlak {

/// By team number 0 to 6 (rogue, red, green, blue, purple, observer, rabbit), then cyan, reset and
/// bright, blinking on, underline on and reset.
inline constexpr std::array<std::string_view, 12> ColorStrings{
    "\033[33m", "\033[31m", "\033[32m",  "\033[34m", "\033[35m", "\033[37m",
    "\033[30m", "\033[36m", "\033[0;1m", "\033[5m",  "\033[4m",  "\033[0m",
};

enum class AnsiColor {
    Yellow,
    Red,
    Green,
    Blue,
    Purple,
    White,
    Black,
    Cyan,
    ResetBright,
    Blink,
    Underline,
    Reset
};

inline constexpr std::string_view ansiColor(AnsiColor color) {
    return ColorStrings[static_cast<std::size_t>(color)];
}

/// Removes every escape sequence from the text in place.
void removeAnsiEscapes(std::string& text);

/// Removes the sequences from the first `length` characters of the buffer in place, ends the text
/// with a NUL and returns its new length; a null buffer gives 0. The buffer holds length + 1 bytes.
int removeAnsiEscapes(char* text, int length);

/// The number of characters outside escape sequences.
int visibleTextLength(std::string_view text);

/// Where the sequence that starts with the ESC at `escape` ends, as the stripping counts it: after
/// '[', its digits and ';' and one more character; after the one character that follows a lone ESC.
std::size_t skipAnsiEscape(std::string_view text, std::size_t escape);

} // namespace vorlak
