// One run of the client joins and leaves the same game again and again through its menus, each
// time with its robots: the server sees every one of them come and go, the client's memory stays
// flat once it has settled, and under the sanitizers the leak checker finds nothing of the
// game's at its exit. VORLAK_JOIN_COUNT sets the number of joins.

#include "Soak.h"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

namespace vorlak::soak {
namespace {

constexpr int kRobots = 3;

TEST(JoinLeaveTest, FiftyJoinsAndLeavesLeaveNothingBehind) {
    const int leaves = numberFromEnvironment("VORLAK_JOIN_COUNT", 50);
    LocalGame game;
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.startServer({"-h", "+s", "5", "-t", "-mp", "40"})) << game.serverOutput();
    ASSERT_TRUE(game.startClient({"-solo", std::to_string(kRobots)}));
    ASSERT_TRUE(waitUntil([&] { return game.joinsCompleted() == 1 || !game.client.isRunning(); }, 120000))
        << game.clientOutput();

    // The allocator and the caches settle over the first games (the resident memory rises for
    // some twenty leaves, then stays within a few pages); the memory after that is the baseline.
    const int settled = leaves >= 30 ? 20 : 5;
    long baseline = 0, last = 0;
    for (int leave = 1; leave <= leaves; ++leave) {
        // Escape opens the main menu over the game; its "Join Game" opens the join menu, whose
        // Connect, once it has the focus, leaves this game and joins again.
        if (leave == 1)
            ASSERT_TRUE(game.press({"Escape", "Return", "Down", "Return"}));
        else
            ASSERT_TRUE(game.press({"Escape", "Return", "Return"}));
        ASSERT_TRUE(
            waitUntil([&] { return game.joinsCompleted() == leave + 1 || !game.client.isRunning(); }, 60000))
            << "leave " << leave << "\n"
            << game.clientOutput();
        if (leave == 5 || leave == settled || leave % 10 == 0 || leave == leaves) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long resident = game.client.residentKilobytes();
            std::cout << "after leave " << leave << ": " << resident << " kB resident\n";
            if (leave == settled) baseline = resident;
            last = resident;
        }
    }

    ASSERT_EQ(game.endGame(), "");
    const auto tally = serverTally(game.serverOutput());
    ASSERT_TRUE(tally) << game.serverOutput();
    std::cout << leaves << " leaves; resident memory after leave " << settled << " " << baseline
              << " kB, after the last " << last << " kB; " << game.serverOutput();
    // A game left behind at each leave would take a megabyte or more. Under the sanitizers the
    // freed memory waits in quarantine, and the leak checker looks instead.
    if (!sanitized() && leaves >= 10) {
        EXPECT_LT(last - baseline, 8 * 1024) << "kB more after the last leave than after leave " << settled;
    }
    EXPECT_EQ((*tally)[0], leaves + 1) << game.serverOutput();
    EXPECT_EQ((*tally)[1], (leaves + 1) * kRobots) << game.serverOutput();
    EXPECT_EQ((*tally)[2], (leaves + 1) * (kRobots + 1)) << game.serverOutput();
}

} // namespace
} // namespace vorlak::soak
