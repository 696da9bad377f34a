// What every system shares: a regular file opens for reading and writing, a missing one only for
// writing (it is made), and a folder never.

#include "base/RegularFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder holding a file with the text "kept" and a subfolder, and removes it
// afterwards.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that tests of this fixture do not share a folder.
        folder = fs::temp_directory_path() /
                 ("vorlak-regular-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "folder");
        std::ofstream(folder / "file", std::ios::binary) << "kept";
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

TEST_F(RegularFileTest, OnlyARegularFileOrForWritingNothingOpens) {
    struct Case {
        const char* name;
        bool reads;
        bool writes;
    };
    // Each name is opened for reading first: the open for writing makes "missing", which would
    // then be readable.
    for (const Case& c :
         {Case{"file", true, true}, Case{"missing", false, true}, Case{"folder", false, false}}) {
        SCOPED_TRACE(c.name);
        std::ifstream in;
        std::error_code reason;
        EXPECT_EQ(openRegularFile(in, folder / c.name, std::ios::binary, &reason), c.reads);
        EXPECT_EQ(in.is_open(), c.reads);
        EXPECT_EQ(static_cast<bool>(reason), !c.reads);
        if (c.reads) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
        }

        std::ofstream out;
        // The refused read of "missing" leaves an error here, while the write that follows is
        // expected to report none.
        reason.clear();
        // Appending keeps what is there, so one character turns "kept" into "kept!" and the new
        // file holds just "!".
        EXPECT_EQ(openRegularFile(out, folder / c.name, std::ios::binary | std::ios::app, &reason), c.writes);
        EXPECT_EQ(static_cast<bool>(reason), !c.writes);
        if (c.writes) {
            out << "!";
            // Closing flushes the character to disk before the contents are read back below.
            out.close();
        }
    }
    EXPECT_EQ(contents(folder / "file"), "kept!");
    EXPECT_EQ(contents(folder / "missing"), "!");
    EXPECT_TRUE(fs::is_directory(folder / "folder"));

    // Truncation is the stream's, once the file is known to be regular.
    std::ofstream out;
    ASSERT_TRUE(openRegularFile(out, folder / "file", std::ios::binary | std::ios::trunc));
    out << "new";
    out.close();
    // The file held the five characters "kept!", so without truncation "t!" would remain after
    // "new".
    EXPECT_EQ(contents(folder / "file"), "new");
}

} // namespace
} // namespace vorlak
