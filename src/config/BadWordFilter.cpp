/*
 * Keeps a list of words and overwrites their occurrences in a message with symbols. Words are
 * stored in 256 sets chosen by their lower-cased first character, so a lookup searches one set.
 * Filtering cuts the message into runs of letters, looks each one up and masks the listed ones in
 * place; the pattern mode ends in the same path. Patterns are built from the words and handed to
 * compileExpression, but their result plays no part in matching.
 */
#include "config/BadWordFilter.h"

#include "base/Random.h"
#include "base/RegularFile.h"
#include "base/Timestamp.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace vorlak {

namespace {

// Words that agree in this many leading characters count as the same word, so the second one is
// not added.
constexpr std::size_t kComparedLength = 1024;
constexpr std::size_t kLongestWordLine = 2047;

constexpr std::array<std::string_view, 46> kSuffixes{
    "dom", "ity", "ment", "sion", "tion", "ness",    "ance", "ence", "er",  "or",  "ist", "ive",
    "en",  "ic",  "al",   "able", "y",    "ous",     "ful",  "less", "en",  "ize", "ate", "ify",
    "fy",  "ed",  "ly",   "a",    "e",    "i",       "o",    "u",    "z",   "r",   "ah",  "io",
    "rs",  "rz",  "in",   "n",    "ster", "meister", "s",    "es",   "ing", "let",
};

constexpr std::array<std::string_view, 6> kPrefixes{"vk", "veka", "u", "you", "ura", "k"};

// Changes only A to Z, whatever the locale; other bytes pass through unchanged.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAlphabetCharacter(char c) { return isAsciiLetter(c); }

// The word of a word-file line: leading blanks dropped, cut at a comment or line end, trailing
// blanks dropped.
std::string wordOfLine(std::string_view line) {
    // For "  foo bar # note" the result is "foo bar": inner blanks stay. A line that holds only a
    // comment is cut to nothing and gives an empty word.
    const std::size_t start = line.find_first_not_of("\r\n\t ");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    line = line.substr(0, line.find_first_of("#\r\n"));
    const std::size_t end = line.find_last_not_of(" \t\n\r");
    return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end + 1));
}

} // namespace

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlphanumeric(char c) { return isAsciiLetter(c) || isAsciiDigit(c); }

// Only the word takes part, not the compiled expression, so isListed can search with a placeholder
// entry. A word that is the beginning of another sorts first, as "foo" before "food". The unsigned
// casts give bytes above 127 the same order whether or not char is signed.
bool WordLessNoCase::operator()(const BadWordEntry& a, const BadWordEntry& b) const {
    const std::size_t length = std::min({a.word.size(), b.word.size(), kComparedLength});
    for (std::size_t i = 0; i < length; ++i) {
        const auto ca = static_cast<unsigned char>(lowerCase(a.word[i]));
        const auto cb = static_cast<unsigned char>(lowerCase(b.word[i]));
        if (ca != cb) return ca < cb;
    }
    return std::min(a.word.size(), kComparedLength) < std::min(b.word.size(), kComparedLength);
}

BadWordFilter::BadWordFilter() {
    // Going through a set, a suffix that the table repeats, such as "en", is stored once.
    for (const std::string_view suffix : kSuffixes)
        suffixes.insert(BadWordEntry{std::string(suffix), compileExpression(expressionFromWord(suffix))});
    for (const std::string_view prefix : kPrefixes)
        prefixes.insert(BadWordEntry{std::string(prefix), compileExpression(expressionFromWord(prefix))});
}

// The word must not be empty, since front() needs a character; addWord and isListed check this
// first. The unsigned cast keeps the index within 0 to 255, and lower-casing sends "Foo" and "foo"
// to the same set.
std::size_t BadWordFilter::bucketOf(std::string_view word) {
    return static_cast<unsigned char>(lowerCase(word.front()));
}

bool BadWordFilter::addWord(const std::string& word, const std::string& expression) {
    if (word.empty()) {
        std::cerr << "Someone tried to add an empty word to the filter" << std::endl;
        return false;
    }
    const std::string pattern = expression.empty() ? expressionFromWord(word) : expression;
    // Inserting a word that is already listed changes nothing: the first spelling and its
    // expression stay.
    return buckets[bucketOf(word)].insert(BadWordEntry{word, compileExpression(pattern)}).second;
}

bool BadWordFilter::isListed(std::string_view word) const {
    if (word.empty()) return false;
    return buckets[bucketOf(word)].contains(BadWordEntry{std::string(word), 0});
}

int BadWordFilter::loadFromFile(const std::string& path, bool verbose) {
    std::ifstream in;
    if (!openRegularFile(in, path, std::ios::openmode{})) {
        if (verbose) std::cerr << "Warning: '" << path << "' bad word filter file not found" << std::endl;
        return 0;
    }
    int count = 0;
    std::string line;
    bool lastLine = false;
    while (!lastLine && std::getline(in, line)) {
        // An overlong line is cut to the limit and ends the load, so the lines after it are not
        // read.
        if (line.size() > kLongestWordLine) {
            line.resize(kLongestWordLine);
            lastLine = true;
        }
        const std::string word = wordOfLine(line);
        if (word.empty()) continue;
        if (verbose) std::cout << '.';
        // The word is known not to be empty here, so false can only mean that it was already
        // listed.
        if (addWord(word, std::string())) {
            ++count;
        } else if (!verbose) {
            ++count;
        } else {
            std::cout << "\nWord is already added: " << word << '\n';
        }
    }
    if (verbose) std::cout << std::endl;
    return count;
}

bool BadWordFilter::filter(std::string& message, bool simple) const {
    const Timestamp before = Timestamp::getCurrent();
    const bool masked = simple ? simpleFilter(message) : regexFilter(message);
    const Timestamp after = Timestamp::getCurrent();
    std::cout << "Time elapsed: " << (after - before) << " seconds" << std::endl;
    return masked;
}

bool BadWordFilter::regexFilter(std::string& message) const {
    std::cerr << "Regular expressions are not available (using the simple filter)" << std::endl;
    return simpleFilter(message);
}

// Any character other than an ASCII letter ends a word. In "foo1 food" the runs are "foo" and
// "food", so a listed "foo" is masked before the digit but not inside "food".
bool BadWordFilter::simpleFilter(std::string& message) const {
    bool masked = false;
    std::size_t start = 0;
    while (true) {
        while (start < message.size() && !isAlphabetCharacter(message[start])) ++start;
        if (start >= message.size()) break;
        std::size_t end = start;
        while (end < message.size() && isAlphabetCharacter(message[end])) ++end;
        if (isListed(std::string_view(message).substr(start, end - start)) &&
            maskCharacters(message, start, end - start, true) > 0)
            masked = true;
        // The run held at least one letter, so each round moves forward and the loop ends.
        start = end;
    }
    return masked;
}

int BadWordFilter::maskCharacters(std::string& text, std::size_t start, std::size_t count, bool maskAll) {
    if (count == 0) return -1;
    // A start equal to the size passes this check, but the next step cuts its count to 0 and
    // nothing is replaced. The check must come before the subtraction, which would wrap around for
    // a larger start.
    if (start > text.size()) return 0;
    count = std::min(count, text.size() - start);
    constexpr int kChoices = static_cast<int>(kReplacementCharacters.size());
    int replaced = 0;
    // No choice equals -1, so the first draw is accepted at once.
    int previous = -1;
    for (std::size_t i = start; i < start + count; ++i) {
        int choice;
        // Draws again until the symbol differs from the previous one, so kReplacementCharacters
        // needs at least two characters for this to end. A draw is made even for characters that
        // are then left alone.
        do {
            choice = randomValue() * kChoices / kRandomRange;
        } while (choice == previous);
        previous = choice;
        if (maskAll || isAsciiAlphanumeric(text[i])) {
            text[i] = kReplacementCharacters[static_cast<std::size_t>(choice)];
            ++replaced;
        }
    }
    return replaced;
}

// Expects a lower-case letter; an upper-case one gets only itself. The alternates of a letter or
// digit begin with that character, which expressionFromWord uses to recognise "f".
std::string BadWordFilter::alternatesFor(char c) {
    if (!isAsciiAlphanumeric(c)) return std::string("\\") + c;
    switch (c) {
    case 'a':
        return "a4@";
    case 'b':
        return "b8";
    case 'c':
        return "c\\(";
    case 'e':
        return "e3";
    case 'g':
        return "g96";
    case 'i':
        return "il|!\\/";
    case 'l':
        return "li1!|\\/";
    case 'o':
        return "o0";
    case 's':
        return "s$z5";
    case 't':
        return "t+7";
    case 'v':
        return "v\\/";
    case 'w':
        return "w\\/";
    case 'z':
        return "zs";
    default:
        return std::string(1, c);
    }
}

// Each character becomes a repeatable class, and between characters anything but letters may
// stand. "of" gives "[o0]+[^[:alpha:]]*[fp]+h?": the last character has no gap after it, and "f"
// also covers the spelling "ph".
std::string BadWordFilter::expressionFromWord(std::string_view word) {
    std::string expression;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool last = i + 1 == word.size();
        const std::string alternates = alternatesFor(lowerCase(word[i]));
        if (alternates.front() == 'f') {
            expression += last ? "[fp]+h?" : "[fp]+[^[:alpha:]]*h?[^[:alpha:]]*";
        } else {
            expression += "[" + alternates + "]";
            expression += last ? "+" : "+[^[:alpha:]]*";
        }
    }
    return expression;
}

std::uint32_t BadWordFilter::compileExpression(const std::string&) { return 0; }

} // namespace vorlak
