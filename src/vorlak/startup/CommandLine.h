#pragma once

/// The client's command line: options, then at most one "[callsign@]server[:port]" word.
///
/// Most options set a setting of the variable database for this and later runs; a few set fields
/// of the launch options or start-up switches. The parser reports its problems through a sink
/// (the fatal-error box by default) and tells the caller whether to go on or to end the process,
/// so that nothing is ended from inside it.

#include "vorlak/startup/LaunchOptions.h"

#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

/// What the command line says of this run beyond the launch options.
struct StartupSwitches {
    bool anonymousMode = false;
    bool muteSound = false;
    bool echoToConsole = false;
    bool echoAnsi = false;
    int requestedRobotCount = 0;
    /// The calendar time the game clock starts from; -date replaces its day, month and year.
    std::tm clockStartTime{};
};

/// The texts that -version shows.
struct ProgramVersion {
    std::string_view application;
    std::string_view protocol;
};

/// Receives one finished message for the player.
using CommandLineReporter = void(std::string_view message);

enum class CommandLineOutcome {
    Continue,  ///< start the program
    ExitOk,    ///< -version was shown: end with code 0
    ExitUsage, ///< the usage text was shown: end with code 1
};

/// The usage text for a program name.
std::string usageText(std::string_view programName);

/// Parses the words after the program name (words[0]) in order. On ExitUsage the usage text has
/// been reported after any message. The reporter defaults to the fatal-error box.
CommandLineOutcome parseCommandLine(std::span<const std::string> words, LaunchOptions& options,
                                    StartupSwitches& switches, const ProgramVersion& version,
                                    CommandLineReporter* report = nullptr);

/// Reports the usage text in the fatal-error box and ends the process with code 1.
[[noreturn]] void printUsage(std::string_view programName);

} // namespace vorlak
