// Termination, an interrupt (Ctrl-C) and a hang-up (the terminal closed) each ask the game to quit.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <array>
#include <csignal>
#include <signal.h>

namespace vorlak {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT, SIGHUP};

void onQuitSignal(int) { requestQuit(); }

/// A launcher that ignores interrupts or hang-ups (a background start, nohup) wants the game to
/// outlive them; termination always quits.
bool keepsIgnoring(int signalNumber, const struct sigaction& previous) {
    return signalNumber != SIGTERM && previous.sa_handler == SIG_IGN;
}

} // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A read or a wait that the signal breaks into goes on; the frame loop sees the request.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kQuitSignals) {
        struct sigaction previous {};
        sigaction(signalNumber, nullptr, &previous);
        if (!keepsIgnoring(signalNumber, previous)) sigaction(signalNumber, &action, nullptr);
    }
}

// A signal ends nothing by itself here: the exit goes on at its own pace.
void markExitSaved() {}

} // namespace vorlak
