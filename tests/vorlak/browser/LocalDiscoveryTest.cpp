// The browser finds a real game server on this machine by its ping broadcast. It broadcasts for
// real, so it runs only in a private network that holds loopback alone.

#include "vorlak/browser/ServerListMenu.h"

#include "ChildProgram.h"
#include "support/ScriptedServer.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/startup/LaunchOptions.h"
#include "world/GameStyle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace vorlak {
namespace {

using Clock = std::chrono::steady_clock;

TEST(LocalDiscovery, TheBrowserListsAServerRunningOnThisMachine) {
    if (std::getenv("VORLAK_PRIVATE_NETWORK") == nullptr) GTEST_SKIP() << "runs only in a private network";
    test::startNetworkForTests();
    KnownServerCache::instance().clear();
    currentLaunchOptions().listServerURL.clear();

    test::ChildProgram server;
    const auto output = std::filesystem::temp_directory_path() / "vorlak-discovery-server.txt";
    ASSERT_TRUE(server.start(VORLAK_SERVER_PROGRAM, {"-mp", "12", "-j"}, {}, output));

    // The ping goes out once per showing: show the browser again until the server is up to answer.
    ServerListMenu menu;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (menu.getItems().empty() && Clock::now() < end) {
        MenuStack::instance().push(&menu);
        const auto showing = Clock::now() + std::chrono::milliseconds(500);
        while (menu.getItems().empty() && Clock::now() < showing) {
            menu.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        MenuStack::instance().pop();
    }
    ASSERT_EQ(menu.getItems().size(), 1u);
    const ServerListItem& found = menu.getItems()[0];
    EXPECT_EQ(found.port(), 5154);
    EXPECT_EQ(found.ping.maxPlayers, 12);
    EXPECT_TRUE(found.ping.hasStyle(GameStyle::Jumping));
    EXPECT_FALSE(found.cached);
    EXPECT_TRUE(isUsableHostName(found.name)) << found.name;
    EXPECT_EQ(found.description, found.name);
    EXPECT_EQ(KnownServerCache::instance().size(), 0u);
    EXPECT_NE(server.stop(3000), -1) << "the server ends on its own when asked";
    std::filesystem::remove(output);
}

} // namespace
} // namespace vorlak
