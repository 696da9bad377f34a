/*
 * Checks the text helpers for bounded formatting, splitting and replacing against literal results;
 * no test leaves state for another.
 */
#include "base/TextUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

using ::testing::ElementsAre;

TEST(TextUtils, FormatStringCutsLongOutput) {
    EXPECT_EQ(formatString("%s=%d %.2f", "x", 42, 1.5), "x=42 1.50");
    // The 7 is padded to 10000 characters, so 9999 blanks come before the digit; the cut at the
    // limit removes the digit and leaves blanks alone.
    const std::string longText = formatString("%10000d", 7);
    EXPECT_EQ(longText.size(), kFormattedTextLimit);
    EXPECT_EQ(longText, std::string(kFormattedTextLimit, ' '));
}

TEST(TextUtils, TokenizeWithoutQuotes) {
    EXPECT_THAT(tokenize("a.b..c", "."), ElementsAre("a", "b", "c"));
    EXPECT_THAT(tokenize("..", "."), ElementsAre());
    EXPECT_THAT(tokenize("", "."), ElementsAre());
    EXPECT_THAT(tokenize("\"a b\" c", " "), ElementsAre("\"a", "b\"", "c"));
}

TEST(TextUtils, TokenizeWithLimitKeepsTheRestUnchanged) {
    // The last piece takes the rest as it stands: one of the two blanks ends "a", the other stays
    // in " b c". Blanks before the first piece are still skipped, as the next line shows.
    EXPECT_THAT(tokenize("a  b c", " ", 2), ElementsAre("a", " b c"));
    EXPECT_THAT(tokenize("  a b", " ", 1), ElementsAre("a b"));
    EXPECT_THAT(tokenize("a b c", " ", 3), ElementsAre("a", "b", "c"));
    EXPECT_THAT(tokenize("a b", " ", 5), ElementsAre("a", "b"));
}

TEST(TextUtils, TokenizeWithQuotes) {
    EXPECT_THAT(tokenize("say \"hello world\" now", " ", 0, true), ElementsAre("say", "hello world", "now"));
    EXPECT_THAT(tokenize("\"  lead\"", " ", 0, true), ElementsAre("lead"));
    // A backslash frees a quote or another backslash and stays before other characters; at the
    // very end it is dropped.
    EXPECT_THAT(tokenize(R"(a\"b c\\d e\xf)", " ", 0, true), ElementsAre("a\"b", "c\\d", "e\\xf"));
    EXPECT_THAT(tokenize(R"(x\)", " ", 0, true), ElementsAre("x"));
}

TEST(TextUtils, ReplaceAllDoesNotOverlapOrRescan) {
    // The first two letters become "b", and the single "a" left over is too short to match.
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceAll("a", "a", "aa"), "aa");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(replaceAll("abc", "z", "x"), "abc");
    EXPECT_EQ(replaceAll("a-b-c", "-", ""), "abc");
}

} // namespace
} // namespace vorlak
