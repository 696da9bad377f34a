// Termination and, when the game has a console, its Ctrl-C, Ctrl-Break and close events each ask
// the game to quit.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <atomic>
#include <csignal>

#include <windows.h>

namespace vorlak {

namespace {

/// How long a closing console waits for the game to save. The system ends the process once the
/// handler returns, and by itself 5 s after the close, so this stays under that.
constexpr DWORD kCloseGraceMs = 4500;

/// Set by the exit once the configuration is written. Never closed: a handler may wait on it until
/// the process ends.
HANDLE exitSaved = nullptr;
/// The same, for the console's handler, also when the event could not be made.
std::atomic<bool> saved{false};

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
        // Once the configuration is written, the system's own handling ends the process, so that
        // a teardown that hangs can still be cut short.
        if (saved) return FALSE;
        requestQuit();
        return TRUE;
    case CTRL_CLOSE_EVENT:
        requestQuit();
        if (saved) return TRUE;
        // The return lets the system end the process, so it waits for the exit's save; without
        // the event, the whole of the time.
        if (exitSaved != nullptr)
            WaitForSingleObject(exitSaved, kCloseGraceMs);
        else
            Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void installQuitSignals() {
    if (exitSaved == nullptr) exitSaved = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::signal(SIGTERM, onQuitSignal);
    // Without a console no event ever comes. The handler stays to the end of the process:
    // removing it would wait for a close event's handler, which the system follows with the end
    // of the process.
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void markExitSaved() {
    saved = true;
    if (exitSaved != nullptr) SetEvent(exitSaved);
}

} // namespace vorlak
