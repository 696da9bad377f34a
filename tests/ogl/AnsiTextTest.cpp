#include "ogl/AnsiText.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlak {
namespace {

TEST(AnsiText, SequencesAreRemovedAndNotCounted) {
    struct Case {
        std::string text;
        std::string visible;
    };
    const std::string red(ColorStrings[1]);
    for (const auto& [text, visible] : {
             Case{red + "ab", "ab"},
             Case{"a\033[0;1mb\033[4m", "ab"},
             Case{"a\033[31xb", "ab"}, // a malformed sequence takes the character that ends it
             Case{"a\033Xb", "ab"},    // a lone escape takes the next character
             Case{"ab\033", "ab"},     // and nothing at the end of the text
             Case{"ab\033[31", "ab"},
             Case{"plain", "plain"},
         }) {
        std::string stripped = text;
        removeAnsiEscapes(stripped);
        EXPECT_EQ(stripped, visible) << text;
        EXPECT_EQ(visibleTextLength(text), static_cast<int>(visible.size())) << text;
    }
}

TEST(AnsiText, BufferFormStopsAtTheLengthAndTerminates) {
    char text[] = "x\033[32my\033[5mzzz";
    EXPECT_EQ(removeAnsiEscapes(text, 9), 2); // "x", the sequence, "y", and the ESC of the next
    EXPECT_STREQ(text, "xy");
    EXPECT_EQ(removeAnsiEscapes(nullptr, 4), 0);
}

TEST(AnsiText, TheTableHoldsTheTeamColoursThenTheControls) {
    EXPECT_EQ(ansiColor(AnsiColor::Yellow), "\033[33m");
    EXPECT_EQ(ansiColor(AnsiColor::Black), "\033[30m");
    EXPECT_EQ(ansiColor(AnsiColor::ResetBright), "\033[0;1m");
    EXPECT_EQ(ansiColor(AnsiColor::Reset), "\033[0m");
}

} // namespace
} // namespace vorlak
