#pragma once

// What the endurance tests share: the built programs as child processes that a test can signal
// and kill, a virtual screen of each test's own, the game's frame log, and the sanitizers' words.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlak::soak {

using Environment = std::vector<std::pair<std::string, std::string>>;

/// A child process with its standard output and error in one file. Killed and reaped when it
/// goes out of scope.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool start(const std::vector<std::string>& words, const Environment& environment,
               const std::filesystem::path& output);
    long id() const { return id_; }
    bool isRunning();
    void signal(int number) const;
    /// Waits up to the time for the process to end; its exit code (128 + the signal when a
    /// signal ended it), or nothing while it still runs or when it was never started.
    std::optional<int> waitForExit(int waitMs);
    /// Resident memory in kilobytes, 0 when it cannot be read.
    long residentKilobytes() const;

private:
    long id_ = -1;
    std::optional<int> exitCode_;
};

/// An X server of the test's own, on the first free display number.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool started() const { return !name_.empty(); }
    /// ":<number>".
    const std::string& name() const { return name_; }
    /// Runs a program of the X tools on this screen, its output going to the file; its exit code,
    /// 127 when it could not be started.
    int run(const std::vector<std::string>& words, const std::filesystem::path& output = "/dev/null") const;
    /// Runs xdotool on this screen with the words; false when it failed.
    bool xdotool(const std::vector<std::string>& words) const;

private:
    long id_ = -1;
    std::string name_;
};

/// A folder of the test's own, removed at the end.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view what);
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readWhole(const std::filesystem::path& path);
/// Polls the condition every 50 ms for up to the time.
bool waitUntil(const std::function<bool()>& condition, int waitMs);
/// A loopback port that nothing listens on, for TCP and UDP, at the time of asking.
int freePort();
/// The first line of a sanitizer's report in the text, or nothing. Leaks count only when the game's
/// own code allocated them: the system's graphics driver keeps memory to the end and is unloaded
/// before the leak checker looks, so its leaks can be neither named nor suppressed.
std::optional<std::string> sanitizerReport(std::string_view text);
/// What is wrong with the way a program ended, with its exit code and output: empty when it
/// ended cleanly. The leak checker's own exit code counts as clean when no leak is the game's.
std::string exitProblem(std::optional<int> exitCode, std::string_view output);
/// Whether this build carries the sanitizers.
bool sanitized();
/// An environment variable as a whole number, or the fallback.
int numberFromEnvironment(const char* name, int fallback);

/// The frame log that the game writes where VORLAK_FRAME_TIMES points. The game sends its joined
/// line to the file at once and its pass lines about once a second and at its end, so while it
/// runs, and after it was killed or hung, the file lacks at most its last second or so of passes;
/// its last line may be cut short.
struct FrameLog {
    std::filesystem::path path;

    bool joined() const;
    /// Every pass's whole time, in seconds.
    std::vector<double> passes() const;
    /// The passes that ended after the time, counted from the joined game's first frame on.
    int passesAfter(std::chrono::steady_clock::time_point time) const;
};

/// The server's closing tally, read from its output: the numbers in the order they are written
/// (players, robots, left, shots, kills, flags grabbed, kinds, captured, teleports).
std::optional<std::vector<int>> serverTally(std::string_view output);

/// The paths of the built programs and the data.
std::filesystem::path clientProgram();
std::filesystem::path serverProgram();
std::filesystem::path dataDirectory();

} // namespace vorlak::soak

namespace vorlak::soak {

/// One game on loopback: the server and the client on a screen of their own, with a home folder
/// of their own. Under the sanitizers the client also checks for leaks at its exit, past those of
/// the system's graphics libraries.
class LocalGame {
public:
    LocalGame();

    /// The screen runs and a port was found.
    bool ready() const { return screen.started() && port > 0; }
    /// Starts vlks on loopback with the options and waits for its line that it serves.
    bool startServer(const std::vector<std::string>& options);
    /// Starts the client with the options, joining this game's server unless told not to.
    bool startClient(const std::vector<std::string>& options, bool join = true);
    /// Presses the keys one after another in the client's window.
    bool press(const std::vector<std::string>& keys) const;
    std::string clientOutput() const { return readWhole(home.path() / "client.txt"); }
    std::string serverOutput() const { return readWhole(home.path() / "server.txt"); }
    /// Waits for the client to write the text, up to the time; false at once when it has ended.
    bool waitForClient(std::string_view text, int waitMs);
    /// Ends the client as the system does at its shutdown; its exit code, or nothing when it hung.
    std::optional<int> quitClient(int waitMs);
    /// Quits the client, then ends the server: what went wrong with either, empty when both ended
    /// cleanly.
    std::string endGame();
    /// The joins that the client has completed: each announces the client's first robot.
    int joinsCompleted() const;
    std::filesystem::path ownFiles() const { return home.path() / "My Vorlak Files"; }
    std::filesystem::path configFile() const { return ownFiles() / "vorlak19.vkc"; }

    VirtualScreen screen;
    TemporaryFolder home{"endurance"};
    int port = freePort();
    FrameLog frames;
    Process server;
    Process client;
};

} // namespace vorlak::soak
