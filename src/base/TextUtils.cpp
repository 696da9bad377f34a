/*
 * Formats, splits and replaces text, returning new strings and keeping no state between calls.
 * Formatting goes through a fixed stack buffer, so long output is cut. The splitter copies one
 * word at a time, carries an open quote from one word to the next, and hands over the untouched
 * rest once the maximum is reached.
 */
#include "base/TextUtils.h"

#include <array>
#include <cstdio>

namespace vorlak {

std::string formatString(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = vformatString(format, arguments);
    va_end(arguments);
    return text;
}

// Uses up arguments; whoever started the list must still end it, as formatString does.
std::string vformatString(const char* format, std::va_list arguments) {
    std::array<char, kFormattedTextLimit + 1> buffer{};
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    if (length < 0) return {};
    // length counts the whole output and can exceed the buffer, so the text is read up to the NUL
    // instead.
    return std::string(buffer.data());
}

std::vector<std::string> tokenize(std::string_view text, std::string_view delimiters, int maximum,
                                  bool quotes) {
    std::vector<std::string> tokens;
    const auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
    const auto nextWordStart = [&](std::size_t from) { return text.find_first_not_of(delimiters, from); };

    int count = 0;
    // Outlives each word because an opening quote ends the word before it: ab"c d" gives ab, then
    // c d on the next pass.
    bool inQuotes = false;
    bool limitReached = false;
    std::size_t position = nextWordStart(0);

    while (position != std::string_view::npos && position < text.size()) {
        // A maximum of 1 stops here before any split, so everything from the first word on is the
        // single token.
        if (maximum != 0 && count >= maximum - 1) {
            limitReached = true;
            break;
        }

        std::string token;
        bool escaped = false;
        bool done = false;
        while (!done && position < text.size()) {
            const char c = text[position++];
            if (isDelimiter(c) && !inQuotes) {
                done = true;
            } else if (!quotes) {
                token += c;
            } else if (c == '"') {
                if (escaped) {
                    token += c;
                    escaped = false;
                } else if (inQuotes) {
                    done = true;
                    inQuotes = false;
                    // Matters at the limit: with a maximum of 2, "a b" c leaves c as the rest,
                    // without the space.
                    if (position < text.size() && isDelimiter(text[position])) ++position;
                } else {
                    done = true;
                    inQuotes = true;
                }
            } else if (c == '\\') {
                if (escaped) {
                    token += '\\';
                    escaped = false;
                } else {
                    escaped = true;
                }
            } else {
                // Before any other character the backslash is kept.
                if (escaped) token += '\\';
                escaped = false;
                token += c;
            }
        }

        if (!token.empty()) {
            tokens.push_back(std::move(token));
            ++count;
        }
        if (maximum != 0 && count >= maximum - 1) {
            limitReached = true;
            break;
        }
        position = nextWordStart(position);
    }

    if (limitReached && position < text.size()) tokens.emplace_back(text.substr(position));
    return tokens;
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    // An empty find would match at start for ever, since start would never move.
    if (find.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, start)) {
        result.append(text.substr(start, at - start));
        result.append(replacement);
        start = at + find.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace vorlak
