// Termination, an interrupt (Ctrl-C) and a hang-up (the terminal closed) each ask the game to quit.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <array>
#include <csignal>
#include <signal.h>

namespace vorlak {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT, SIGHUP};

/// The actions that the install replaced, given back by the removal.
std::array<struct sigaction, kQuitSignals.size()> previousActions{};
bool installed = false;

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
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
        const int signalNumber = kQuitSignals[i];
        sigaction(signalNumber, nullptr, &previousActions[i]);
        if (!keepsIgnoring(signalNumber, previousActions[i])) sigaction(signalNumber, &action, nullptr);
    }
    installed = true;
}

void removeQuitSignals() {
    if (!installed) return;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        sigaction(kQuitSignals[i], &previousActions[i], nullptr);
    installed = false;
}

} // namespace vorlak
