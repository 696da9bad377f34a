#pragma once

/// Masks listed words in chat text before it is shown.
///
/// A word of a message is a run of ASCII letters; only whole words match, ignoring letter case,
/// and a match keeps its length: each letter becomes one of "!@#$%^&*", never the same one twice
/// in a row. The filter also carries what a pattern mode would need (a pattern per word built
/// from look-alike characters, and common prefixes and suffixes), but no pattern engine is
/// built in: the pattern mode says so and uses the plain word match.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace vorlak {

bool isAsciiLetter(char c);
bool isAsciiDigit(char c);
bool isAsciiAlphanumeric(char c);

struct BadWordEntry {
    std::string word;
    std::uint32_t compiledExpression = 0; ///< always 0: no pattern engine
};

/// Case-insensitive order of words over at most their first 1024 characters.
struct WordLessNoCase {
    bool operator()(const BadWordEntry& a, const BadWordEntry& b) const;
};

class BadWordFilter {
public:
    BadWordFilter();

    /// False for an empty word (with a message on the error stream) and for a word already
    /// listed in any letter case. An empty expression is built from the word.
    bool addWord(const std::string& word, const std::string& expression);
    /// Adds the words of a file, one a line, "#" starting a comment; the count of words added
    /// (a quiet load also counts those already listed). A verbose load reports progress.
    int loadFromFile(const std::string& path, bool verbose);

    /// Masks the listed words of the message in place and reports the time it took; true when
    /// anything was masked. The message's length never changes.
    bool filter(std::string& message, bool simple) const;
    bool simpleFilter(std::string& message) const;
    bool regexFilter(std::string& message) const;

    /// Replaces count characters from start (those that are letters or digits, or all of them
    /// with maskAll) by replacement characters. -1 for a count of 0; 0 for a start past the end.
    /// The range is cut at the end of the text.
    static int maskCharacters(std::string& text, std::size_t start, std::size_t count, bool maskAll);

    static std::string alternatesFor(char c);
    static std::string expressionFromWord(std::string_view word);
    static std::uint32_t compileExpression(const std::string& expression);

    bool isListed(std::string_view word) const;
    std::size_t suffixCount() const { return suffixes.size(); }
    std::size_t prefixCount() const { return prefixes.size(); }

    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kReplacementCharacters = "!@#$%^&*";

private:
    using EntrySet = std::set<BadWordEntry, WordLessNoCase>;
    static std::size_t bucketOf(std::string_view word);

    std::array<EntrySet, 256> buckets;
    EntrySet suffixes;
    EntrySet prefixes;
};

} // namespace vorlak
