/*
 * Checks where the locator finds input files and where it puts output files, using real files in a
 * temporary working directory. Results depend on two pieces of process-wide state, the working
 * directory and the "directory" variable, so the fixture sets both before a test and resets them
 * afterwards. An open that is refused shows as a null stream.
 */
#include "config/DataFileLocator.h"
#include "config/VariableDatabase.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vorlak {
namespace {

using testsupport::TempFolder;
namespace fs = std::filesystem;

std::string firstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    return line;
}

// Runs in a temporary working directory with "directory" unset.
class DataFileLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(work.get());
        VariableDatabase::instance().unset("directory", AccessLevel::Program);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time work goes away.
    void TearDown() override {
        VariableDatabase::instance().unset("directory", AccessLevel::Program);
        fs::current_path(previous);
    }
    DataFileLocator& locator = DataFileLocator::instance();
    TempFolder work;
    fs::path previous;
};

TEST_F(DataFileLocatorTest, InputTriesTheChosenDirectoryThenDataThenTheName) {
    work.write("data/both.txt", "from data");
    work.write("chosen/both.txt", "from chosen");
    work.write("data/dataOnly.txt", "data only");
    work.write("plain.txt", "plain");
    fs::create_directories(work / "data/folder");

    // No directory is chosen yet, so data/ is tried first and the copy in chosen/ goes unseen.
    auto stream = locator.openInput("both.txt", false);
    ASSERT_TRUE(stream);
    EXPECT_EQ(firstLine(*stream), "from data");
    // There is no data/plain.txt, so the search ends at the name itself, taken relative to the
    // working directory.
    EXPECT_EQ(firstLine(*locator.openInput("plain.txt", true)), "plain");

    VariableDatabase::instance().set("directory", "chosen", AccessLevel::Program);
    EXPECT_EQ(firstLine(*locator.openInput("both.txt", false)), "from chosen");
    // A chosen directory is tried first but does not replace data/: chosen/ lacks this file and
    // the search goes on.
    EXPECT_EQ(firstLine(*locator.openInput("dataOnly.txt", false)), "data only");

    EXPECT_FALSE(locator.openInput("missing.txt", false));
    EXPECT_FALSE(locator.openInput("folder", false)); // a directory is no file
    EXPECT_EQ(firstLine(*locator.openInput((work / "plain.txt").string(), false)), "plain");
}

TEST_F(DataFileLocatorTest, RelativeOutputNeverLandsInTheWorkingDirectory) {
    EXPECT_FALSE(locator.openOutput("out.txt", false, true)); // no data folder
    // The refusal must leave nothing behind, not even an empty file.
    EXPECT_FALSE(fs::exists(work / "out.txt"));

    fs::create_directories(work / "data");
    auto stream = locator.openOutput("out.txt", false, true);
    ASSERT_TRUE(stream);
    *stream << "written";
    // Destroying the stream flushes and closes it; until then the text may still sit in its buffer
    // and the read below could miss it.
    stream.reset();
    EXPECT_EQ(TempFolder::read(work / "data/out.txt"), "written");
    EXPECT_FALSE(fs::exists(work / "out.txt"));
}

TEST_F(DataFileLocatorTest, AbsoluteOutputMakesOnlyTheMissingFolders) {
    const fs::path file = work / "Documents" / "My Vorlak Files" / "cache" / "out.bin";
    auto stream = locator.openOutput(file.string(), true, true);
    ASSERT_TRUE(stream);
    *stream << "x";
    stream.reset();
    EXPECT_EQ(TempFolder::read(file), "x");

    work.write("plainFile", "");
    ::testing::internal::CaptureStderr();
    // A regular file stands where a folder is needed, so the folder cannot be made: the caller
    // gets null and the reason goes to the error stream.
    EXPECT_FALSE(locator.openOutput((work / "plainFile" / "below.txt").string(), true, true));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unable to make directory"), std::string::npos);
}

// A name is absolute when it starts with a slash of either kind, or with a letter, a colon and a
// slash. "C:x" lacks the slash and "1:\x" lacks the letter. The answers are the same on every
// platform, while catPath joins with the platform's own separator and adds none when either part
// is empty.
TEST(DataFileLocator, PathRules) {
    const struct {
        const char* name;
        bool absolute;
    } cases[] = {{"/etc/x", true}, {"\\x", true}, {"C:\\x", true},   {"c:/x", true},  {"C:", false},
                 {"C:x", false},   {"", false},   {"data/x", false}, {"1:\\x", false}};
    for (const auto& c : cases) EXPECT_EQ(DataFileLocator::isAbsolute(c.name), c.absolute) << c.name;

    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(DataFileLocator::catPath("", "name"), "name");
    EXPECT_EQ(DataFileLocator::catPath("dir", ""), "dir");
    EXPECT_EQ(DataFileLocator::catPath("dir", "name"), "dir" + separator + "name");
}

} // namespace
} // namespace vorlak
