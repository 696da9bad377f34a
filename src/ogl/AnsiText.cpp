/*
 * Strips ANSI escape sequences from text and counts what remains. The stripping and the counting
 * both step over a sequence with skipAnsiEscape, so they agree on where it ends.
 */
#include "ogl/AnsiText.h"

namespace vorlak {

namespace {
constexpr char kEscape = '\033';

bool isParameterCharacter(char c) { return (c >= '0' && c <= '9') || c == ';'; }
} // namespace

// For ESC "[31mHi" with the ESC at 0, the digits end at 4, the 'm' there is skipped too, and 5 is
// returned. A sequence cut short gives the text's length, so callers' loops end.
std::size_t skipAnsiEscape(std::string_view text, std::size_t escape) {
    std::size_t position = escape + 1;
    if (position >= text.size()) return text.size();
    if (text[position] != '[') return position + 1;
    ++position;
    while (position < text.size() && isParameterCharacter(text[position])) ++position;
    return position < text.size() ? position + 1 : text.size();
}

void removeAnsiEscapes(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        if (text[position] == kEscape) {
            position = skipAnsiEscape(text, position);
        } else {
            kept += text[position];
            ++position;
        }
    }
    text = std::move(kept);
}

int removeAnsiEscapes(char* text, int length) {
    if (!text) return 0;
    if (length < 0) length = 0;
    std::string copy(text, static_cast<std::size_t>(length));
    removeAnsiEscapes(copy);
    copy.copy(text, copy.size());
    // string::copy writes no terminator. With nothing removed this is index length, hence the
    // extra byte.
    text[copy.size()] = '\0';
    return static_cast<int>(copy.size());
}

int visibleTextLength(std::string_view text) {
    int count = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (text[position] == kEscape) {
            position = skipAnsiEscape(text, position);
        } else {
            ++count;
            ++position;
        }
    }
    return count;
}

} // namespace vorlak
