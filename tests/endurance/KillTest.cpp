// Sudden ends: a server killed in the middle of a game leaves the client playing on, its menus
// working and able to join the next server; a client killed at any moment around its exit save
// leaves the configuration whole, the old one or the new one. VORLAK_SAVE_KILLS sets the number of
// kills.

#include "Soak.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <thread>

namespace vorlak::soak {
namespace {

TEST(ServerKillTest, TheClientOfAKilledServerPlaysOnAndJoinsTheNext) {
    LocalGame game;
    ASSERT_TRUE(game.ready());
    const std::vector<std::string> options{"-h", "+s", "5", "-j", "-t"};
    ASSERT_TRUE(game.startServer(options)) << game.serverOutput();
    ASSERT_TRUE(game.startClient({"-solo", "2"}));
    ASSERT_TRUE(waitUntil([&] { return game.joinsCompleted() == 1 || !game.client.isRunning(); }, 120000))
        << game.clientOutput();
    ASSERT_TRUE(game.press({"8", "9"}));
    std::this_thread::sleep_for(std::chrono::seconds(3));

    game.server.signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.server.waitForExit(10000));
    // The client leaves the game with its message and goes on.
    ASSERT_TRUE(game.waitForClient("Server communication error", 30000)) << game.clientOutput();
    ASSERT_TRUE(game.client.isRunning()) << game.clientOutput();

    // The menus take the player to a new server on the same port.
    ASSERT_TRUE(game.startServer(options)) << game.serverOutput();
    ASSERT_TRUE(game.press({"Escape", "Return", "Down", "Return"}));
    EXPECT_TRUE(waitUntil([&] { return game.joinsCompleted() == 2 || !game.client.isRunning(); }, 60000))
        << game.clientOutput();
    ASSERT_TRUE(game.press({"8"}));
    std::this_thread::sleep_for(std::chrono::seconds(2));

    ASSERT_EQ(game.endGame(), "");
    // Frames went on from the kill to the end.
    const int framesAfter = game.frames.passesAfter(killed);
    EXPECT_GT(framesAfter, 20);
    std::cout << framesAfter << " frames after the server was killed\n";
    const auto tally = serverTally(game.serverOutput());
    ASSERT_TRUE(tally) << game.serverOutput();
    EXPECT_EQ((*tally)[0], 1) << game.serverOutput();
    EXPECT_EQ((*tally)[1], 2) << game.serverOutput();
}

TEST(ConfigurationKillTest, AClientKilledAsItSavesLeavesAWholeConfiguration) {
    const int runs = numberFromEnvironment("VORLAK_SAVE_KILLS", 8);
    LocalGame game;
    ASSERT_TRUE(game.ready());
    // Each run has its own callsign, which its save writes; the server's port has nobody on it.
    const int nobody = freePort();
    const auto callsign = [](int run) {
        char text[16];
        std::snprintf(text, sizeof text, "saver%04d", run);
        return std::string(text);
    };
    const auto start = [&](int run) {
        const std::string word = callsign(run) + "@127.0.0.1:" + std::to_string(nobody);
        if (!game.startClient({word}, false) || !game.waitForClient("Vorlak version", 120000)) return false;
        // The banner follows the signal handlers; a moment later the loop runs.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return game.client.isRunning();
    };

    // Clean quits give the file as the client writes it, and how long the quit takes. The first
    // save adds the settings that the run worked out; from the second on, only the callsign
    // changes.
    std::chrono::steady_clock::duration quitTime{};
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(start(run)) << game.clientOutput();
        const auto quitStart = std::chrono::steady_clock::now();
        const auto cleanExit = game.quitClient(60000);
        quitTime = std::chrono::steady_clock::now() - quitStart;
        ASSERT_EQ(exitProblem(cleanExit, game.clientOutput()), "") << game.clientOutput();
    }
    const std::string written = readWhole(game.configFile());
    ASSERT_NE(written.find(callsign(1)), std::string::npos) << written;
    const auto writtenBy = [&](int run) {
        std::string text = written;
        text.replace(text.find(callsign(1)), callsign(1).size(), callsign(run));
        return text;
    };
    const std::filesystem::path temporary = game.configFile().string() + ".tmp";

    std::string previous = written;
    int kept = 0, replaced = 0, caughtWriting = 0;
    // How long after the quit request the new file is begun, as last seen.
    auto saveStart = quitTime / 4;
    for (int run = 2; run < 2 + runs; ++run) {
        // Every other run watches for the new file to be begun; the others start beside the half
        // written file that an earlier kill may have left.
        const bool watch = run % 2 == 0;
        std::error_code error;
        if (watch) std::filesystem::remove(temporary, error);
        const bool leftOver = std::filesystem::exists(temporary);
        ASSERT_TRUE(start(run)) << game.clientOutput();
        game.client.signal(SIGTERM);
        const auto quitStart = std::chrono::steady_clock::now();
        if (watch) {
            // The moment the new file is begun, and a little after: the save takes well under a
            // millisecond, so this watches without a pause.
            const auto until = quitStart + std::chrono::seconds(30);
            for (int look = 0;
                 !std::filesystem::exists(temporary) && std::chrono::steady_clock::now() < until; ++look)
                if (look % 1000 == 0 && !game.client.isRunning()) break;
            saveStart = std::chrono::steady_clock::now() - quitStart;
            const auto spin = std::chrono::steady_clock::now() + std::chrono::microseconds(20 * (run % 8));
            while (std::chrono::steady_clock::now() < spin) {
            }
        } else {
            // From the quit's start to well after the save.
            std::this_thread::sleep_for(saveStart * (run % 8) / 4);
        }
        game.client.signal(SIGKILL);
        ASSERT_TRUE(game.client.waitForExit(10000));
        if (!leftOver && std::filesystem::exists(temporary)) ++caughtWriting;

        const std::string now = readWhole(game.configFile());
        ASSERT_TRUE(now == previous || now == writtenBy(run)) << "run " << run << ":\n" << now;
        ++(now == previous ? kept : replaced);
        previous = now;
    }
    std::cout << "a clean quit took " << std::chrono::duration<double>(quitTime).count()
              << " s, the save began after " << std::chrono::duration<double>(saveStart).count() << " s; "
              << runs << " kills: " << kept << " left the old file, " << replaced << " the new one; "
              << caughtWriting << " left a new one half written beside it\n";
}

} // namespace
} // namespace vorlak::soak
