// The game keeps the server list cache from one run to the next: start-up loads the file and the
// maximum age from the configuration, exit writes both back. The program runs as a child process
// with a home of its own.

#include "vorlak/browser/KnownServerCache.h"

#include "ChildProgram.h"
#include "base/Random.h"
#include "network/ServerLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CacheAcrossRuns, ARunLoadsTheCacheAndWritesItBackWithItsMaximumAge) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the game needs a display";
    const fs::path home = fs::temp_directory_path() / ("vorlak-cache-run-" + std::to_string(randomValue()));
    const fs::path ownFiles = home / "My Vorlak Files";
    const fs::path cacheFile = ownFiles / "cache" / (std::string(serverVersionString()) + "Servers.vks");
    fs::create_directories(ownFiles);
    // The age goes through the cache: its whole minutes are what the file says at the end.
    std::ofstream(ownFiles / "vorlak19.vkc") << "set serverCacheAge 15.5\n";

    // A server stored 40 days ago with players: a run that stores nothing keeps it all the same.
    ServerListItem item;
    item.name = "kept.example";
    item.description = "kept.example; an old friend";
    item.ping.rogueCount = 1;
    item.ping.maxPlayers = 10;
    item.updateTime = static_cast<std::uint32_t>(ServerListItem::currentTime() - 40LL * 24 * 3600);
    KnownServerCache saved;
    saved.insert("kept.example:5154", item);
    saved.saveTo(cacheFile);

    test::ChildProgram program;
    ASSERT_TRUE(program.start(VORLAK_PROGRAM,
                              {"-window", "-mute", "-nolist", "-directory", VORLAK_DATA_DIRECTORY},
                              {{"HOME", home.string()}, {"SDL_AUDIODRIVER", "dummy"}}, home / "output.txt"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(program.isRunning()) << readWhole(home / "output.txt");
    EXPECT_EQ(program.stop(20000), 0) << readWhole(home / "output.txt");

    KnownServerCache loaded;
    loaded.loadFrom(cacheFile);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.begin()->first, "kept.example:5154");
    EXPECT_EQ(loaded.begin()->second.description, "kept.example; an old friend");
    EXPECT_EQ(loaded.begin()->second.updateTime, item.updateTime);
    // The counts of an entry that old were cleared when the run loaded it.
    EXPECT_EQ(loaded.begin()->second.ping.rogueCount, 0);
    EXPECT_NE(readWhole(ownFiles / "vorlak19.vkc").find("\nset serverCacheAge 15\n"), std::string::npos)
        << readWhole(ownFiles / "vorlak19.vkc");
    fs::remove_all(home);
}

} // namespace
} // namespace vorlak
