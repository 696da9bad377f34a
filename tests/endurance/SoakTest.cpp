// A game of each style played at length: the client's robots and its autopilot against each other
// with every flag kind on the field, teleporters, ricochet and jumping. The client must keep
// drawing frames to the end, quit cleanly and leave no sanitizer report; the server's tally shows
// that the game was played. VORLAK_SOAK_SECONDS sets the length of each game.

#include "Soak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <thread>

namespace vorlak::soak {
namespace {

/// Seconds of one pass of the loop that count as a hang.
constexpr double kHangSeconds = 10.0;
constexpr int kRobots = 4;

struct Style {
    const char* name;
    const char* option;
};

class SoakTest : public ::testing::TestWithParam<Style> {};

TEST_P(SoakTest, RobotsAndTheAutopilotPlayWithEveryFlag) {
    const int seconds = numberFromEnvironment("VORLAK_SOAK_SECONDS", sanitized() ? 30 : 10);
    LocalGame game;
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.startServer({GetParam().option, "-allflags", "+s", "200", "-t", "+r", "-j", "-ms", "3",
                                  "-sa", "-st", "20", "-mp", "20", "-g"}))
        << game.serverOutput();
    ASSERT_TRUE(game.startClient({"-solo", std::to_string(kRobots)}));
    ASSERT_TRUE(waitUntil([&] { return game.frames.joined() || !game.client.isRunning(); }, 120000))
        << game.clientOutput();
    ASSERT_TRUE(game.frames.joined()) << game.clientOutput();

    // The tank comes alive and the autopilot takes it over.
    ASSERT_TRUE(game.press({"8", "9"}));
    ASSERT_TRUE(game.waitForClient("Taking Controls of endurance", 30000)) << game.clientOutput();

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(game.client.isRunning()) << game.clientOutput();
        // A tank that was killed comes back; the autopilot stays on through its deaths.
        game.press({"8"});
    }

    const auto clientExit = game.quitClient(60000);
    ASSERT_TRUE(clientExit) << "the client hung as it quit\n" << game.clientOutput();
    const auto serverExit = game.server.waitForExit(30000);
    const std::string client = game.clientOutput();
    const std::string server = game.serverOutput();
    EXPECT_EQ(exitProblem(clientExit, client), "") << client;
    ASSERT_TRUE(serverExit) << "the server did not end with the game\n" << server;
    EXPECT_EQ(exitProblem(serverExit, server), "") << server;

    // No pass of the loop stalled, and the frames kept coming to the end.
    const std::vector<double> passes = game.frames.passes();
    const double longest = passes.empty() ? 0.0 : *std::max_element(passes.begin(), passes.end());
    EXPECT_LT(longest, kHangSeconds) << "a pass of the loop took " << longest << " s";
    EXPECT_GT(game.frames.passesAfter(end - std::chrono::seconds(2)), 0) << "no frames at the end";

    // The server's view: the player and every robot came and went, and they fought.
    const auto tally = serverTally(server);
    ASSERT_TRUE(tally) << server;
    const auto& t = *tally;
    std::cout << GetParam().name << ", " << seconds << " s: " << passes.size() << " frames, the longest "
              << longest << " s; " << server;
    EXPECT_EQ(t[0], 1) << server;
    EXPECT_EQ(t[1], kRobots) << server;
    EXPECT_EQ(t[2], 1 + kRobots) << server;
    EXPECT_GT(t[3], 0) << "shots\n" << server;
    if (seconds >= 30) {
        EXPECT_GT(t[4], 0) << "kills\n" << server;
    }
    // Tanks come upon flags now and then: a few a minute in a game this size.
    if (seconds >= 300) {
        EXPECT_GT(t[5], 0) << "flags grabbed\n" << server;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, SoakTest,
                         ::testing::Values(Style{"free for all", "-h"}, Style{"capture the flag", "-c"},
                                           Style{"rabbit chase", "-rabbit"}),
                         [](const auto& info) {
                             return std::string(info.param.option[1] == 'h'   ? "FreeForAll"
                                                : info.param.option[1] == 'c' ? "CaptureTheFlag"
                                                                              : "RabbitChase");
                         });

} // namespace
} // namespace vorlak::soak
