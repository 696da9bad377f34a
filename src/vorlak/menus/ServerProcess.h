#pragma once

/// Starting the game server beside the client: the program is run as a process of its own that
/// outlives the client, with each argument passed as one word and no shell in between, inheriting
/// no sockets and leaving nothing behind for the client to collect. The client can still tell when
/// it has ended, so that a server that gives up at once is not taken for one that runs. Also where
/// the server's world files are looked for. One implementation per system.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlak {

/// How starting a program went.
enum class ProcessStart { Started, NotFound, NoMemory, NotExecutable, Failed };

/// Tells whether a started program has ended, without ever waiting for it. The program runs on
/// when the watch goes; a watch of nothing never sees an end.
class ProcessWatch {
public:
    /// What a system watches a program by; each system has its own.
    class Signal {
    public:
        virtual ~Signal() = default;
        virtual bool hasEnded() = 0;
    };

    ProcessWatch() = default;
    explicit ProcessWatch(std::unique_ptr<Signal> signal) : signal(std::move(signal)) {}

    /// True once the program has ended, however it ended.
    bool hasEnded() { return signal != nullptr && signal->hasEnded(); }

private:
    std::unique_ptr<Signal> signal;
};

struct StartedProcess {
    ProcessStart result = ProcessStart::Failed;
    /// Watches the program when it started.
    ProcessWatch watch;
};

/// Runs the program with the arguments (the first is the name the program sees as its own) and
/// returns once it was executed or could not be. A program path without a folder is looked for
/// along the system's search path.
StartedProcess startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);

/// The arguments as one Windows command line: each one quoted where it needs to be, so that the
/// program's own splitting gives back exactly the words passed.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

/// The two folders searched for world files: the data directory (the "directory" setting when it
/// is not empty, else the system's default), then "My Vorlak Files" in the documents folder.
std::array<std::filesystem::path, 2> worldFileFolders(std::string_view directorySetting);

} // namespace vorlak
