/*
 * Cuts a raw command line into words in one pass: the program path first, by its own quoting rule,
 * then the rest at white space. Even a command line with nothing in it gives one word for the
 * path.
 */
#include "vorlak/startup/ProcessWords.h"

#include <cctype>

namespace vorlak {

namespace {

// The cast keeps negative char values away from isspace, whose behaviour is undefined for them.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

} // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::size_t rest = 0;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        words.emplace_back(
            commandLine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        // For "a b" -x with the quotes typed, the closing quote is at 4, so rest is 5, the blank
        // before -x.
        rest = close == std::string_view::npos ? commandLine.size() : close + 1;
    } else {
        std::size_t end = 0;
        while (end < commandLine.size() && !isBlank(commandLine[end])) ++end;
        words.emplace_back(commandLine.substr(0, end));
        rest = end;
    }
    std::size_t i = rest;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
        const std::size_t start = i;
        while (i < commandLine.size() && !isBlank(commandLine[i])) ++i;
        if (i > start) words.emplace_back(commandLine.substr(start, i - start));
    }
    return words;
}

} // namespace vorlak
