/*
 * Tests of the documents folder lookup and of file permissions, run in a temporary home. The
 * fixture points HOME at that folder and clears the XDG variables before each test, so the results
 * come from what the test itself writes or sets.
 */
#include "base/Os.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

/// A private home folder for one test, with the XDG variables cleared.
class PrivateHome : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart; a leftover folder with the same name
        // is removed first.
        home = fs::temp_directory_path() / ("vorlak-os-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / ".config");
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { fs::remove_all(home); }

    void writeUserDirs(const std::string& documentsLine) {
        std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by a test\n"
                                                           << documentsLine << "\n";
    }

    fs::path home;
};

TEST_F(PrivateHome, DocumentsFolderFollowsTheUserDirectories) {
    // The file holds the characters $HOME unexpanded, so the lookup has to replace them.
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"");
    EXPECT_EQ(os::documentsFolder(), home) << "a documents folder that does not exist falls back to the home";

    fs::create_directory(home / "Papers");
    EXPECT_EQ(os::documentsFolder(), home / "Papers");

    // Papers still exists and is still named in the file, so getting the home shows which source
    // was used.
    setenv("XDG_DOCUMENTS_DIR", home.c_str(), 1);
    EXPECT_EQ(os::documentsFolder(), home) << "the environment wins over the file";
}

TEST_F(PrivateHome, RestrictedFileIsTheOwnersAlone) {
    const fs::path file = home / "secret";
    std::ofstream(file) << "x";
    // Starting from 0644 means the read bits of group and others must really be taken away.
    chmod(file.c_str(), 0644);
    ASSERT_TRUE(os::restrictToOwner(file));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
} // namespace vorlak
