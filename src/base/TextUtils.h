#pragma once

/// Small text routines shared by every layer: printf-style formatting into a string, splitting a
/// text into words, and replacing every occurrence of a substring.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// The longest text that formatString makes; longer output is cut to its first characters.
inline constexpr std::size_t kFormattedTextLimit = 8191;

/// printf-style formatting, in the "C" locale's number format.
std::string formatString(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string vformatString(const char* format, std::va_list arguments)
    __attribute__((format(gnu_printf, 1, 0)));

/// Splits a text into its non-empty words, ended by any of the delimiter characters.
///
/// With a maximum (0 = none), at most maximum - 1 words are split off and whatever text is left
/// becomes the last word unchanged. With quote handling, a double-quoted part is one word
/// (delimiters inside it stay), a backslash before a double quote keeps the quote and two
/// backslashes give one.
std::vector<std::string> tokenize(std::string_view text, std::string_view delimiters, int maximum = 0,
                                  bool quotes = false);

/// The text with every occurrence of find replaced, scanning left to right without overlap; the
/// replacement is never scanned again. An empty find leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement);

} // namespace vorlak
