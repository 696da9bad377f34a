// The words of a command line and the version texts.

#include "vorlak/startup/ProcessWords.h"
#include "vorlak/startup/Version.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

// Checks how a command line is split into words and how version numbers and texts are formed.
TEST(ProcessWords, QuotedProgramPathThenWordsSplitAtBlanksWithTheirQuotes) {
    const std::vector<std::string> words =
        splitCommandLine("\"C:\\Program Files\\vorlak.exe\"  -solo 3 \"my name\"@host\t:5155 ");
    // Quotes are removed from the program path only; later ones stay and do not join words.
    const std::vector<std::string> expected{
        "C:\\Program Files\\vorlak.exe", "-solo", "3", "\"my", "name\"@host", ":5155"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(splitCommandLine("vorlak.exe -window"), (std::vector<std::string>{"vorlak.exe", "-window"}));
    EXPECT_EQ(splitCommandLine("\"unclosed path"), (std::vector<std::string>{"unclosed path"}));
}

TEST(Version, BuildDateAndApplicationText) {
    EXPECT_EQ(parseBuildDate("Feb  4 2004"), 20040204);
    EXPECT_EQ(parseBuildDate("Dec 31 1999"), 19991231);
    // The date is year * 10000 + month * 100 + day; an unknown month counts as 0, a missing day as
    // 0 and a missing year as 1900.
    EXPECT_EQ(parseBuildDate("Xyz 12 2004"), 20040012);
    EXPECT_EQ(parseBuildDate("Mar"), 19000300);
    EXPECT_EQ(getProtocolVersion(), "1910");
    const std::string expected = "1.10.4." + std::to_string(getBuildDate()) + "-RELEASE-W32VC6";
    EXPECT_EQ(getAppVersion(), expected);
}

} // namespace
} // namespace vorlak
