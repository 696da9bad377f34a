// Where the player's files go on Linux without a home folder: "My Vorlak Files" in the working
// directory, named by its absolute path, so that the configuration written at exit is the one
// read at the next start (the data-file locator writes a relative name under "data").

#include "config/BuiltinCommands.h"
#include "config/ConfigFile.h"
#include "config/VariableDatabase.h"
#include "support/Environment.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/play/WorldCache.h"
#include "vorlak/startup/ClientSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

/// A working directory of its own with a "data" folder, and no HOME, for one test.
class OwnFilesWithoutHome : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) savedHome = home;
        previous = fs::current_path();
        work = fs::temp_directory_path() / ("vorlak-no-home-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "data");
        fs::current_path(work);
        test::clearEnvironment("HOME");
    }
    void TearDown() override {
        if (savedHome) test::setEnvironment("HOME", *savedHome);
        fs::current_path(previous);
        fs::remove_all(work);
    }

    /// A file saved before under the relative name, which went under data through the data-file
    /// locator, setting the variable to the value; the commands that run its lines are registered.
    void writeEarlierFile(std::string_view variable, std::string_view value) const {
        registerBuiltinCommands();
        fs::create_directories(work / "data" / "My Vorlak Files");
        std::ofstream(work / "data" / "My Vorlak Files" / "vorlak19.vkc")
            << "set " << variable << ' ' << value << '\n';
    }

    std::optional<std::string> savedHome;
    fs::path previous;
    fs::path work;
};

TEST_F(OwnFilesWithoutHome, GoUnderTheWorkingDirectoryAndAreReadWhereTheyAreWritten) {
    const fs::path own = fs::current_path() / "My Vorlak Files";
    EXPECT_EQ(getOwnFilesFolder(), own);
    EXPECT_EQ(KnownServerCache::fileName().parent_path(), own / "cache");
    EXPECT_EQ(worldCachePath("0123456789abcdef").parent_path(), own / "cache");

    registerBuiltinCommands(); // the file's "set" lines run through them, as at start-up
    VariableDatabase& db = VariableDatabase::instance();
    db.set("ofH_kept", "across runs", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(getConfigFileName().string()));
    db.unset("ofH_kept", AccessLevel::User);
    EXPECT_TRUE(fs::is_regular_file(own / "vorlak19.vkc"));
    EXPECT_FALSE(fs::exists(work / "data" / "My Vorlak Files"));
    ASSERT_TRUE(ConfigFile::instance().read(getConfigFileName().string()));
    EXPECT_EQ(db.get("ofH_kept"), "across runs");
    db.unset("ofH_kept", AccessLevel::User);
}

TEST_F(OwnFilesWithoutHome, AFileSavedUnderDataBeforeIsReadUntilOneIsWrittenInItsPlace) {
    VariableDatabase& db = VariableDatabase::instance();
    writeEarlierFile("ofE_from", "earlier");
    EXPECT_TRUE(readConfigurationFile());
    EXPECT_EQ(db.get("ofE_from"), "earlier");

    ASSERT_TRUE(ConfigFile::instance().write(getConfigFileName().string()));
    db.set("ofE_from", "changed", AccessLevel::User);
    EXPECT_TRUE(readConfigurationFile());
    EXPECT_EQ(db.get("ofE_from"), "earlier") << "from the file in its new place";
    writeEarlierFile("ofE_from", "overlooked");
    EXPECT_TRUE(readConfigurationFile());
    EXPECT_EQ(db.get("ofE_from"), "earlier");
    db.unset("ofE_from", AccessLevel::User);
}

TEST_F(OwnFilesWithoutHome, AFileInTheNewPlaceThatCannotBeReadLeavesTheOneUnderDataUnread) {
    // A FIFO at the new name is there but is not read; the save at exit does not replace it
    // either, so the earlier file would be read at every start in place of the player's own.
    writeEarlierFile("ofF_from", "earlier");
    fs::create_directories(getConfigFileName().parent_path());
    ASSERT_EQ(::mkfifo(getConfigFileName().c_str(), 0600), 0);
    EXPECT_FALSE(readConfigurationFile());
    EXPECT_FALSE(VariableDatabase::instance().isSet("ofF_from"));
}

} // namespace
} // namespace vorlak
