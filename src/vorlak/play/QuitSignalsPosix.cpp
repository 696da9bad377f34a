// Termination, an interrupt (Ctrl-C) and a hang-up (the terminal closed) each ask the game to quit.

#include "vorlak/play/QuitSignals.h"

#include "config/BuiltinCommands.h"

#include <array>
#include <csignal>
#include <cstddef>
#include <signal.h>

namespace vorlak {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT, SIGHUP};

/// Which of them the install routed; the others the launcher ignores, and they stay so.
std::array<bool, kQuitSignals.size()> routed{};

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
        struct sigaction previous {};
        sigaction(kQuitSignals[i], nullptr, &previous);
        routed[i] = !keepsIgnoring(kQuitSignals[i], previous);
        if (routed[i]) sigaction(kQuitSignals[i], &action, nullptr);
    }
}

// With the configuration written, a further request ends the process at once, so that a teardown
// that hangs (a stuck display connection, the sound's stop) can still be cut short.
void markExitSaved() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        if (routed[i]) sigaction(kQuitSignals[i], &action, nullptr);
}

} // namespace vorlak
