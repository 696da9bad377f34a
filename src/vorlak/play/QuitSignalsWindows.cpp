// Termination and, when the game has a console, its Ctrl-C, Ctrl-Break and close events each ask
// the game to quit.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <csignal>

#include <windows.h>

namespace vorlak {

namespace {

/// How long a closing console waits for the game to save and exit. The system ends the process
/// once the handler returns, and by itself 5 s after the close, so this stays under that.
constexpr DWORD kCloseGraceMs = 4500;

void onQuitSignal(int signalNumber) {
    std::signal(signalNumber, onQuitSignal);
    requestQuit();
}

// Runs on a thread that the system starts for the event: it only sets the quit request, which
// the frame loop reads.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        requestQuit();
        return TRUE;
    case CTRL_CLOSE_EVENT:
        requestQuit();
        // The game's exit ends this thread with the process, normally long before the wait is
        // over.
        Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void installQuitSignals() {
    std::signal(SIGTERM, onQuitSignal);
    // Without a console no event ever comes.
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void removeQuitSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace vorlak
