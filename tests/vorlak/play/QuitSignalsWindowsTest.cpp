// The console's Ctrl-C asks the game to quit, and the game lives on to save and exit by itself.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <windows.h>

namespace vorlak {
namespace {

TEST(QuitSignalsWindows, TheConsolesCtrlCAsksToQuit) {
    installQuitSignals();
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        // The run on a terminal of its own has one.
        if (std::getenv("VORLAK_TEST_CONSOLE") != nullptr) FAIL() << "no console to send Ctrl-C on";
        GTEST_SKIP() << "no console to send Ctrl-C on";
    }
    // The event comes on a thread of its own.
    for (int wait = 0; wait < 100 && !isQuitRequested(); ++wait) Sleep(50);
    EXPECT_TRUE(isQuitRequested());
}

} // namespace
} // namespace vorlak
