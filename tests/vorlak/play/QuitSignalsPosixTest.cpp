// A quit signal only asks the game to quit while it plays and saves; once the exit has written the
// configuration, a further one ends the process, and one that the launcher ignores stays ignored.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace vorlak {
namespace {

TEST(QuitSignalsPosix, ASignalAsksToQuitUntilTheExitHasSaved) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                installQuitSignals();
                std::raise(signalNumber);
                if (!isQuitRequested()) std::_Exit(1);
                std::raise(signalNumber); // a second one while the exit saves
                markExitSaved();
                std::raise(signalNumber);
                std::_Exit(0);
            },
            testing::KilledBySignal(signalNumber), "")
            << "signal " << signalNumber;
    }
}

TEST(QuitSignalsPosix, WhatTheLauncherIgnoresStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                std::signal(signalNumber, SIG_IGN);
                installQuitSignals();
                std::raise(signalNumber);
                if (isQuitRequested()) std::_Exit(1);
                markExitSaved();
                std::raise(signalNumber);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "")
            << "signal " << signalNumber;
    }
}

} // namespace
} // namespace vorlak
