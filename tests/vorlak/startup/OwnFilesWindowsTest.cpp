// Where the player's files go on Windows when the shell gives no documents folder: "My Vorlak
// Files" under the root of drive C:, for the configuration, both caches, the word file and the
// world files of the start-server menu. The test needs a Wine prefix whose user has no documents
// folder (tests/windows/run-without-documents.sh makes one); where the shell gives one, it is
// skipped.

#include "base/Os.h"
#include "config/ConfigFile.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/menus/ServerProcess.h"
#include "vorlak/play/WorldCache.h"
#include "vorlak/startup/ClientSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

TEST(OwnFilesWithoutDocuments, GoUnderTheRootOfDriveC) {
    if (os::documentsFolder()) GTEST_SKIP() << "the shell gives a documents folder";
    const fs::path own = "C:\\My Vorlak Files";
    EXPECT_EQ(getOwnFilesFolder(), own);
    EXPECT_EQ(getConfigFileName(), own / "vorlak19.vkc");
    EXPECT_EQ(getCacheDirName(), own / "cache");
    EXPECT_EQ(KnownServerCache::fileName().parent_path(), own / "cache");
    EXPECT_EQ(worldCachePath("0123456789abcdef").parent_path(), own / "cache");
    EXPECT_EQ(getDefaultWordFileName(), own / "badwords.txt");
    EXPECT_EQ(worldFileFolders("")[1], own);

    // The folder is made where the path says, not under the working directory.
    ASSERT_TRUE(ConfigFile::instance().write(getConfigFileName().string()));
    EXPECT_TRUE(fs::is_regular_file(own / "vorlak19.vkc"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "My Vorlak Files"));
}

} // namespace
} // namespace vorlak
