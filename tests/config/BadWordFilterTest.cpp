/*
 * Runs the word filter over short messages and checks which stretches are masked and what is left
 * alone. Words come in through addWord or a word file, and simpleFilter then rewrites a message in
 * place, keeping its length. The mask characters are picked at random, so isMaskedRun tests their
 * properties and not an exact text.
 */
#include "config/BadWordFilter.h"
#include "base/Random.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

using ::testing::HasSubstr;
using testsupport::TempFolder;

// True when each character belongs to the replacement set and differs from the one before it. An
// empty text passes.
bool isMaskedRun(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (BadWordFilter::kReplacementCharacters.find(text[i]) == std::string_view::npos) return false;
        if (i > 0 && text[i] == text[i - 1]) return false;
    }
    return true;
}

TEST(BadWordFilter, MasksWholeListedWordsInAnyCase) {
    // A fixed seed repeats the same run, though the checks below accept any choice of mask
    // characters.
    seedRandom(11);
    BadWordFilter filter;
    ASSERT_TRUE(filter.addWord("badword", ""));
    const struct {
        std::string in;
        std::string kept;  // the text with the masked run taken out
        std::size_t start; // where the masked run begins
        std::size_t length;
    } masked[] = {
        {"you badword!", "you !", 4, 7}, {"You Badword!", "You !", 4, 7}, {"BADWORD", "", 0, 7},
        {"badword1", "1", 0, 7},         {"x.badword.y", "x..y", 2, 7},
    };
    for (const auto& c : masked) {
        std::string message = c.in;
        EXPECT_TRUE(filter.simpleFilter(message)) << c.in;
        // Must hold before the substr calls below, which throw when the start lies past the end. A
        // failure here ends the test.
        ASSERT_EQ(message.size(), c.in.size());
        EXPECT_TRUE(isMaskedRun(std::string_view(message).substr(c.start, c.length))) << message;
        EXPECT_EQ(message.substr(0, c.start) + message.substr(c.start + c.length), c.kept);
    }
    // Only whole runs of letters count as words. A digit or a dot ends one, so "badword1" above is
    // masked up to the 1, while a letter on either side makes another word.
    for (const char* clean : {"badwords", "abadword", "bad word", "", "!!!"}) {
        std::string message = clean;
        EXPECT_FALSE(filter.simpleFilter(message)) << clean;
        EXPECT_EQ(message, clean);
    }
}

TEST(BadWordFilter, PatternModeSaysItFallsBackAndFiltersTheSame) {
    BadWordFilter filter;
    filter.addWord("darn", "");
    std::string message = "oh darn it";
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // The false asks for the pattern mode, which reports on stderr that it uses the simple filter
    // and still masks the word.
    EXPECT_TRUE(filter.filter(message, false));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Time elapsed: "));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Regular expressions are not available (using the simple filter)\n");
    // "darn" fills positions 3 to 6, so the text before 3 and from 7 on must be unchanged.
    EXPECT_EQ(message.substr(0, 3), "oh ");
    EXPECT_EQ(message.substr(7), " it");
}

TEST(BadWordFilter, LoadsWordFilesQuietlyOrVerbosely) {
    TempFolder folder;
    const auto path =
        folder.write("badwords.txt", "  darn   # mild\n# only a comment\n\nHeck\r\nheck\ndarn\n\tgosh\t\n");
    BadWordFilter filter;
    // The word lines are darn, Heck, heck, darn and gosh. Comments, the blank line, surrounding
    // blanks and the CR are dropped.
    EXPECT_EQ(filter.loadFromFile(path.string(), false), 5); // quietly the repeats count too
    EXPECT_TRUE(filter.isListed("DARN"));
    EXPECT_TRUE(filter.isListed("gosh"));
    EXPECT_FALSE(filter.isListed("mild"));

    BadWordFilter verbose;
    ::testing::internal::CaptureStdout();
    // Case does not tell words apart, so of the five only darn, heck and gosh are new.
    EXPECT_EQ(verbose.loadFromFile(path.string(), true), 3);
    // Each word prints a dot before its message: three dots up to the second heck, one for the
    // second darn and one for gosh.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "...\nWord is already added: heck\n.\nWord is already added: darn\n.\n");
    ::testing::internal::CaptureStdout();
    // Loading the same file again finds every word present and adds none.
    EXPECT_EQ(verbose.loadFromFile(path.string(), true), 0);
    ::testing::internal::GetCapturedStdout();

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(filter.loadFromFile((folder / "none.txt").string(), true), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("bad word filter file not found"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(filter.addWord("", ""));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("empty word"));
}

TEST(BadWordFilter, MaskingStaysInsideTheText) {
    std::string text = "abc";
    // A start past the end masks nothing and gives 0, while a length of zero is refused with -1. A
    // length of 100 from position 1 is cut to the two characters there are.
    EXPECT_EQ(BadWordFilter::maskCharacters(text, 5, 2, true), 0);
    EXPECT_EQ(BadWordFilter::maskCharacters(text, 0, 0, true), -1);
    EXPECT_EQ(BadWordFilter::maskCharacters(text, 1, 100, true), 2);
    EXPECT_EQ(text[0], 'a');
    std::string mixed = "a-1 b";
    // With the last argument false only letters and digits are masked: a, 1 and b make 3.
    EXPECT_EQ(BadWordFilter::maskCharacters(mixed, 0, 5, false), 3);
    EXPECT_EQ(mixed[1], '-');
    EXPECT_EQ(mixed[3], ' ');
}

TEST(BadWordFilter, PatternsAndAffixes) {
    const BadWordFilter filter;
    EXPECT_EQ(filter.suffixCount(), 45u);
    EXPECT_EQ(filter.prefixCount(), 6u);
    // The word is taken in lower case, and any run of non-letters may stand between two letters.
    // After f an optional h is allowed, with such a run before it unless f ends the word.
    EXPECT_EQ(BadWordFilter::expressionFromWord("Ef"), "[e3]+[^[:alpha:]]*[fp]+h?");
    EXPECT_EQ(BadWordFilter::expressionFromWord("fox"),
              "[fp]+[^[:alpha:]]*h?[^[:alpha:]]*[o0]+[^[:alpha:]]*[x]+");
    EXPECT_EQ(BadWordFilter::alternatesFor('c'), "c\\(");
    EXPECT_EQ(BadWordFilter::alternatesFor('-'), "\\-");
    EXPECT_EQ(BadWordFilter::alternatesFor('l'), "li1!|\\/");
}

} // namespace
} // namespace vorlak
