/*
 * Runs the game's server and client as child processes on a virtual X screen, and turns what they
 * leave behind (output files, exit codes and a frame log) into answers that a test can check.
 * Children are forked in spawn and their exit status is collected through reap. A LocalGame is
 * used in order: startServer, which returns once the server serves, then startClient, then key
 * presses and waits that poll the files, and at the end quitClient or endGame. The wish for a
 * clean end meets exitProblem, which weighs the exit code against the sanitizers' words in the
 * output.
 */
#include "Soak.h"

#include "base/Random.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <locale>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorlak::soak {

namespace {

/// The exit code that the leak checker is given for a program that leaked.
constexpr int kLeakExitCode = 23;

// Returns the child's id, or -1 when the fork failed. An outputFile below 0 leaves the program the
// test's own output and error, and keepOpen names one descriptor above 2 that it inherits. A
// program that cannot be run shows only later, as exit code 127.
pid_t spawn(const std::vector<std::string>& words, const Environment& environment, int outputFile,
            int keepOpen = -1) {
    // execvp takes writable pointers ended by a null, so they point into this copy, which must not
    // change once argv is filled.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    // The parent and a failed fork both leave here; the child, which sees 0, never returns from
    // this function.
    if (child != 0) return child;
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (outputFile >= 0) {
        dup2(outputFile, 1);
        dup2(outputFile, 2);
    }
    // A process group of its own: a terminal's signals meant for the test leave it alone.
    setpgid(0, 0);
    // The test's other descriptors must not leak into a long-lived child, which would hold its
    // pipes and sockets open. This also closes outputFile, whose copies at 1 and 2 stay.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepOpen) close(fd);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and the stream buffers copied
    // from the test, which would otherwise run and be written twice.
    _exit(127);
}

// Without block, waitpid gives 0 for a child that still runs, which is not its id, so the result
// is nothing. An end by signal is shifted past 128: SIGKILL, 9, gives 137.
std::optional<int> reap(pid_t id, bool block) {
    int status = 0;
    if (waitpid(id, &status, block ? 0 : WNOHANG) != id) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// id_ is above 0 only from a successful start until isRunning sees the end, so a child already
// collected gets no signal here. The blocking reap leaves no zombie.
Process::~Process() {
    if (id_ <= 0) return;
    kill(static_cast<pid_t>(id_), SIGKILL);
    reap(static_cast<pid_t>(id_), true);
}

// True means only that the file opened and the fork worked. Call it when no earlier child still
// runs, as id_ holds a single one.
bool Process::start(const std::vector<std::string>& words, const Environment& environment,
                    const std::filesystem::path& output) {
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const pid_t child = spawn(words, environment, file);
    close(file);
    if (child < 0) return false;
    id_ = child;
    exitCode_.reset();
    return true;
}

// The call that sees the end stores the exit code and drops the id, which the system may then give
// to another process.
bool Process::isRunning() {
    if (id_ <= 0) return false;
    exitCode_ = reap(static_cast<pid_t>(id_), false);
    if (!exitCode_) return true;
    id_ = -1;
    return false;
}

void Process::signal(int number) const {
    if (id_ > 0) kill(static_cast<pid_t>(id_), number);
}

// isRunning does the collecting, and its code stays until the next start, so a second call after
// the end gives the same answer at once.
std::optional<int> Process::waitForExit(int waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (isRunning()) {
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitCode_;
}

// A line such as "VmRSS:   5120 kB" gives 5120: the label's six characters are skipped, and atol
// passes over the blanks and stops at the unit.
long Process::residentKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(id_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Blocks until the server has written its display number or closed the pipe without one; in the
// second case name_ stays empty and started() is false.
VirtualScreen::VirtualScreen() {
    int pipe_[2];
    if (pipe(pipe_) != 0) return;
    // Without -noreset the server starts over each time its last client leaves, and a client that
    // connects while it does can wait for ever: a test that ends and starts clients quickly hangs.
    const pid_t child = spawn({"Xvfb", "-displayfd", std::to_string(pipe_[1]), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"},
                              {}, -1, pipe_[1]);
    // The parent's copy of the write end has to go before the loop below: while it is open, a
    // server that died would bring no end of file and read would wait for ever.
    close(pipe_[1]);
    if (child < 0) {
        close(pipe_[0]);
        return;
    }
    id_ = child;
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(pipe_[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    if (id_ <= 0) return;
    kill(static_cast<pid_t>(id_), SIGTERM);
    for (int i = 0; i < 200 && !reap(static_cast<pid_t>(id_), false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(static_cast<pid_t>(id_), SIGKILL);
    reap(static_cast<pid_t>(id_), false);
}

// Waits for the program without a time limit. 127 stands for a failed fork as well as for a
// program that spawn's child could not run.
int VirtualScreen::run(const std::vector<std::string>& words, const std::filesystem::path& output) const {
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t child = spawn(words, {{"DISPLAY", name_}}, file);
    if (file >= 0) close(file);
    if (child < 0) return 127;
    return reap(child, true).value_or(127);
}

bool VirtualScreen::xdotool(const std::vector<std::string>& words) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), words.begin(), words.end());
    return run(command) == 0;
}

TemporaryFolder::TemporaryFolder(std::string_view what)
    : path_(std::filesystem::temp_directory_path() /
            (std::string("vorlak-") + std::string(what) + "-" + std::to_string(getpid()) + "-" +
             std::to_string(randomValue()))) {
    std::filesystem::create_directories(path_);
}

// The form with an error code does not throw when a file cannot be removed, as a destructor must
// not.
TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

// A file that does not exist yet reads as empty, which lets callers poll for output before the
// child has written it.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The condition is tried before the clock, so it runs at least once even for a wait of 0, and once
// more after the last sleep.
bool waitUntil(const std::function<bool()>& condition, int waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Gives 0 when 50 attempts found no number free for both protocols; LocalGame::ready turns that
// into a failure.
int freePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 lets the system choose. getsockname then writes the chosen port into address, so
        // the UDP bind below asks for that same number.
        if (bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(tcp, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(tcp);
            continue;
        }
        const int udp = socket(AF_INET, SOCK_DGRAM, 0);
        const bool udpFree = bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(udp);
        close(tcp);
        if (udpFree) return ntohs(address.sin_port);
    }
    return 0;
}

namespace {

/// The leak records in a leak checker's report that have a frame in the game's own code.
std::vector<std::string> gameLeaks(std::string_view text) {
    std::vector<std::string> leaks;
    for (auto at = text.find(" leak of "); at != std::string_view::npos;
         at = text.find(" leak of ", at + 1)) {
        // A record runs from the start of its line to the next blank line. On the text's first
        // line rfind gives npos, and npos + 1 wraps to 0.
        const auto start = text.rfind('\n', at) + 1;
        auto end = text.find("\n\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view record = text.substr(start, end - start);
        // A frame is the game's by the namespace in its symbol or, where it has no symbol, by the
        // program's path with "+" and an offset.
        if (record.find("vorlak::") != std::string_view::npos ||
            record.find(clientProgram().string() + "+") != std::string_view::npos ||
            record.find(serverProgram().string() + "+") != std::string_view::npos)
            leaks.emplace_back(record);
    }
    return leaks;
}

} // namespace

// The marks are tried in this order, not by their place in the text, and leaks come last. A mark
// yields the rest of its line, a leak its whole record with the stack.
std::optional<std::string> sanitizerReport(std::string_view text) {
    for (const std::string_view mark :
         {"ERROR: AddressSanitizer", "runtime error:", "WARNING: AddressSanitizer"}) {
        const auto at = text.find(mark);
        if (at == std::string_view::npos) continue;
        const auto end = text.find('\n', at);
        return std::string(text.substr(at, end == std::string_view::npos ? end : end - at));
    }
    if (const auto leaks = gameLeaks(text); !leaks.empty()) return leaks.front();
    return std::nullopt;
}

// The output is searched before the exit code is weighed, so a report counts even after exit code
// 0. When the leak checker's code is reached here, no leak was the game's, so the end passes as
// clean.
std::string exitProblem(std::optional<int> exitCode, std::string_view output) {
    if (!exitCode) return "it did not end";
    if (const auto report = sanitizerReport(output)) return "a sanitizer's report: " + *report;
    if (*exitCode == 0) return {};
    if (*exitCode == kLeakExitCode && sanitized() &&
        output.find("ERROR: LeakSanitizer") != std::string_view::npos)
        return {};
    return "exit code " + std::to_string(*exitCode);
}

bool sanitized() { return VORLAK_SANITIZED != 0; }

// Unset and empty both give the fallback, but text that does not begin with a number gives 0.
int numberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::atoi(text);
}

bool FrameLog::joined() const { return readWhole(path).find("joined ") != std::string::npos; }

std::vector<double> FrameLog::passes() const {
    std::istringstream file(readWhole(path));
    file.imbue(std::locale::classic());
    std::vector<double> times;
    std::string word;
    while (file >> word) {
        if (word != "pass") continue;
        long long whole = 0, drawing = 0;
        // Both numbers must be read, so a last line cut off before the second is dropped. The
        // division turns 16667 into 0.016667 s.
        if (file >> whole >> drawing) times.push_back(static_cast<double>(whole) / 1e6);
    }
    return times;
}

int FrameLog::passesAfter(std::chrono::steady_clock::time_point time) const {
    // The joined line holds the steady clock at the first joined frame; the passes after it follow
    // one another, so their times added up give when each ended.
    std::istringstream file(readWhole(path));
    file.imbue(std::locale::classic());
    // The steady clock's readings can be compared between processes on one Linux machine, so the
    // test's time and the game's joined line share a scale.
    const double limit = std::chrono::duration<double>(time.time_since_epoch()).count();
    std::optional<double> clock;
    int count = 0;
    std::string word;
    while (file >> word) {
        if (word == "joined") {
            double at = 0.0;
            if (file >> at) clock = at;
        } else if (word == "pass") {
            long long whole = 0, drawing = 0;
            // Passes before the joined line have no clock to be added to and are left out.
            if (!(file >> whole >> drawing) || !clock) continue;
            *clock += static_cast<double>(whole) / 1e6;
            // With a joined clock of 100.0 and passes of 500000 and 700000, the ends are 100.5 and
            // 101.2; for a limit of 101 only the second counts.
            if (*clock > limit) ++count;
        }
    }
    return count;
}

std::optional<std::vector<int>> serverTally(std::string_view output) {
    const auto at = output.rfind(" entered, ");
    if (at == std::string_view::npos) return std::nullopt;
    const auto start = output.rfind('\n', at);
    const auto end = output.find('\n', at);
    // When no newline comes before the line, start is npos and end - start - 1 wraps round to end,
    // which is the length counted from 0.
    const std::string line(output.substr(start == std::string_view::npos ? 0 : start + 1,
                                         end == std::string_view::npos ? end : end - start - 1));
    std::vector<int> numbers;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] >= '0' && line[i] <= '9') {
            std::size_t used = 0;
            numbers.push_back(std::stoi(line.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    // Callers index the result from 0 to 8 without a check, so any other count of numbers gives
    // nothing.
    if (numbers.size() != 9) return std::nullopt;
    return numbers;
}

std::filesystem::path clientProgram() { return VORLAK_PROGRAM; }
std::filesystem::path serverProgram() { return VLKS_PROGRAM; }
std::filesystem::path dataDirectory() { return VORLAK_DATA_DIRECTORY; }

} // namespace vorlak::soak

namespace vorlak::soak {

namespace {

/// The keys that the endurance games need besides the built-in menu keys: a configuration that
/// exists also skips the first-run speed test.
constexpr std::string_view kConfiguration = "set email endurance@test\n"
                                            "bind 8 down restart\n"
                                            "bind 9 down autopilot\n";

} // namespace

// Members are built as declared, home before frames, and destroyed in reverse: client and server
// are killed before their folder is removed, and the screen goes last. The configuration must be
// in place before startClient.
LocalGame::LocalGame() : frames{home.path() / "frames.txt"} {
    std::filesystem::create_directories(ownFiles());
    std::ofstream(configFile()) << kConfiguration;
}

bool LocalGame::startServer(const std::vector<std::string>& options) {
    std::vector<std::string> words{serverProgram().string(), "-i", "127.0.0.1", "-p", std::to_string(port)};
    words.insert(words.end(), options.begin(), options.end());
    if (!server.start(words, {}, home.path() / "server.txt")) return false;
    // The wait also stops when the server ends, so that a refused option fails at once instead of
    // after 60 s; the isRunning after it tells the two cases apart.
    return waitUntil(
               [&] {
                   return serverOutput().find("serving on port") != std::string::npos || !server.isRunning();
               },
               60000) &&
           server.isRunning();
}

// Returns once the client is forked, without waiting for it to join; callers watch frames or
// clientOutput for that.
bool LocalGame::startClient(const std::vector<std::string>& options, bool join) {
    std::vector<std::string> words{
        clientProgram().string(), "-window", "-geometry", "640x480", "-echo", "-directory",
        dataDirectory().string()};
    words.insert(words.end(), options.begin(), options.end());
    if (join) words.push_back("endurance@127.0.0.1:" + std::to_string(port));
    Environment environment{{"HOME", home.path().string()},
                            {"DISPLAY", screen.name()},
                            {"SDL_AUDIODRIVER", "dummy"},
                            {"VORLAK_FRAME_TIMES", frames.path.string()}};
    if (sanitized()) {
        environment.push_back({"ASAN_OPTIONS", "detect_leaks=1"});
        // A code of its own lets exitProblem tell an end with leaks alone from other failures.
        environment.push_back({"LSAN_OPTIONS", "exitcode=" + std::to_string(kLeakExitCode) +
                                                   ":suppressions=" + std::string(VORLAK_LEAK_SUPPRESSIONS)});
    }
    return client.start(words, environment, home.path() / "client.txt");
}

bool LocalGame::press(const std::vector<std::string>& keys) const {
    // The pointer over the window gives it the keyboard on a screen without a window manager.
    if (!screen.xdotool({"mousemove", "320", "240"})) return false;
    for (const std::string& key : keys) {
        // No window is named, so the key goes to the one that has the keyboard, hence the
        // pointer's move first.
        if (!screen.xdotool({"key", key})) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

// The text is looked for again after the wait, so a client that wrote it and then ended still
// gives true.
bool LocalGame::waitForClient(std::string_view text, int waitMs) {
    return waitUntil([&] { return clientOutput().find(text) != std::string::npos || !client.isRunning(); },
                     waitMs) &&
           clientOutput().find(text) != std::string::npos;
}

// Only the first robot's line is counted, so a join with four robots counts once.
int LocalGame::joinsCompleted() const {
    constexpr std::string_view kFirstRobot = "endurance00: joining as";
    const std::string output = clientOutput();
    int count = 0;
    for (auto at = output.find(kFirstRobot); at != std::string::npos; at = output.find(kFirstRobot, at + 1))
        ++count;
    return count;
}

std::optional<int> LocalGame::quitClient(int waitMs) {
    client.signal(SIGTERM);
    return client.waitForExit(waitMs);
}

std::string LocalGame::endGame() {
    const auto clientExit = quitClient(60000);
    if (!clientExit) return "the client hung as it quit\n" + clientOutput();
    // A server that has already ended by itself is not collected yet, so the signal changes
    // nothing and its own exit code is still read below.
    server.signal(SIGTERM);
    const auto serverExit = server.waitForExit(30000);
    std::string problems = exitProblem(clientExit, clientOutput());
    if (!serverExit) return problems + "the server did not end\n" + serverOutput();
    const std::string serverProblem = exitProblem(serverExit, serverOutput());
    if (!serverProblem.empty()) problems += (problems.empty() ? "" : "\n") + serverProblem;
    return problems;
}

} // namespace vorlak::soak
