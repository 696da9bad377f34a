#include "vorlak/menus/ServerProcess.h"

#include "config/DataFileLocator.h"
#include "vorlak/startup/ClientSettings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace vorlak {

namespace {

/// The search path when the environment gives none.
constexpr const char* kDefaultSearchPath = "/bin:/usr/bin";

/// The signals whose handling the client changes; the server starts with the system's defaults.
constexpr std::array kResetSignals{SIGPIPE, SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                   SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2};

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The program found along the search path, or the error that running it would give.
std::variant<std::string, int> searchPath(const std::string& name) {
    const char* variable = std::getenv("PATH");
    const std::string_view path = variable != nullptr ? variable : kDefaultSearchPath;
    int error = ENOENT;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view folder = path.substr(start, end - start);
        // An empty entry is the working directory.
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
        if (isFile(candidate)) error = EACCES;
        start = end + 1;
    }
    return error;
}

ProcessStart fromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ProcessStart::NotFound;
    case ENOMEM:
    case EAGAIN:
        return ProcessStart::NoMemory;
    case ENOEXEC:
    case EACCES:
        return ProcessStart::NotExecutable;
    default:
        return ProcessStart::Failed;
    }
}

[[noreturn]] void reportAndExit(int reportFd, int error) {
    // Nothing more can be done if the report cannot be written: the parent then sees success
    // only when exec succeeded, since the pipe closes on exec.
    [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

/// Closes every descriptor above standard error but the two kept ones. Safe between fork and exec.
void closeAllDescriptorsBut(int keptFd, int otherKeptFd) {
    const std::array<unsigned, 2> kept{static_cast<unsigned>(std::min(keptFd, otherKeptFd)),
                                       static_cast<unsigned>(std::max(keptFd, otherKeptFd))};
    unsigned from = STDERR_FILENO + 1;
    bool closed = true;
    for (const unsigned fd : kept) {
        if (fd > from) closed = closed && ::close_range(from, fd - 1, 0) == 0;
        // A kept descriptor among the standard three leaves the range where it is.
        from = std::max(from, fd + 1);
    }
    if (closed && ::close_range(from, ~0U, 0) == 0) return;
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (int fd = STDERR_FILENO + 1; fd < (limit > 0 ? limit : 1024); ++fd)
        if (fd != keptFd && fd != otherKeptFd) ::close(fd);
}

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

/// A copy of the descriptor above the standard three, closing on exec as the pipes and the null
/// device do; the descriptor itself when it is there already or none was given.
int aboveStandardDescriptors(int fd) {
    if (fd <= STDERR_FILENO && fd >= 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return fd;
}

/// In the grandchild, between fork and exec: only calls that are safe there.
[[noreturn]] void execServer(const char* path, char* const* argv, int reportFd, int lifeFd, int nullFd) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : kResetSignals) ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // A client started with standard descriptors closed made its pipes or the null device on
    // them: they move up, so that the server's standard three are neither a pipe of the client's
    // nor closed, where the server's own first socket would land.
    const std::array<int, 3> own{reportFd, lifeFd, nullFd};
    const int movedReport = aboveStandardDescriptors(reportFd);
    if (movedReport < 0) reportAndExit(reportFd, errno);
    reportFd = movedReport;
    lifeFd = aboveStandardDescriptors(lifeFd);
    if (lifeFd < 0) reportAndExit(reportFd, errno);
    nullFd = aboveStandardDescriptors(nullFd);
    // The server reads nothing, and writes nowhere when the client had no output for it.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const bool heldOwn = std::find(own.begin(), own.end(), fd) != own.end();
        if (nullFd >= 0 && (fd == STDIN_FILENO || heldOwn || !isOpen(fd))) ::dup2(nullFd, fd);
    }
    // Every descriptor but the standard three, the report pipe and the end of the life pipe that
    // the server keeps is closed: the server must not hold the client's sockets, windows or files.
    closeAllDescriptorsBut(reportFd, lifeFd);
    // The life pipe's end goes with the server through the exec and closes only when it ends.
    ::fcntl(lifeFd, F_SETFD, 0);
    ::execv(path, argv);
    reportAndExit(reportFd, errno);
}

/// The read end of a pipe whose write end only the started program holds: nothing is ever written
/// to it, and it reads as ended once that end has closed with the program.
class PipeEndSignal final : public ProcessWatch::Signal {
public:
    explicit PipeEndSignal(int fd) : fd(fd) {}
    PipeEndSignal(const PipeEndSignal&) = delete;
    PipeEndSignal& operator=(const PipeEndSignal&) = delete;
    ~PipeEndSignal() override { ::close(fd); }

    bool hasEnded() override {
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(fd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            // Nothing to read yet while the program runs; the end of the pipe once it has ended.
            return n == 0;
        }
    }

private:
    int fd;
};

} // namespace

StartedProcess startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    const auto failed = [](int error) { return StartedProcess{fromErrno(error), {}}; };
    std::string path = program;
    if (program.find('/') == std::string::npos) {
        auto found = searchPath(program);
        if (const int* error = std::get_if<int>(&found)) return failed(*error);
        path = std::get<std::string>(found);
    }
    std::vector<std::string> words = arguments;
    if (words.empty()) words.push_back(program);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return failed(errno);
    int life[2];
    if (::pipe2(life, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return failed(error);
    }
    // Opened before the fork, since the child may only make calls that are safe after it.
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        for (const int fd : {report[0], report[1], life[0], life[1], nullFd})
            if (fd >= 0) ::close(fd);
        return failed(error);
    }
    if (child == 0) {
        // The child only starts the server and ends at once, so that the server becomes no child
        // of the client's, and has a session of its own, away from the client's terminal signals.
        ::close(report[0]);
        ::close(life[0]);
        ::setsid();
        const pid_t server = ::fork();
        if (server < 0) reportAndExit(report[1], errno);
        if (server > 0) ::_exit(0);
        execServer(path.c_str(), argv.data(), report[1], life[1], nullFd);
    }
    ::close(report[1]);
    ::close(life[1]);
    if (nullFd >= 0) ::close(nullFd);
    ProcessWatch watch(std::make_unique<PipeEndSignal>(life[0]));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    std::size_t got = 0;
    while (got < sizeof error) {
        const ssize_t n = ::read(report[0], reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(report[0]);
    if (got == 0) return {ProcessStart::Started, std::move(watch)};
    return failed(got == sizeof error ? error : 0);
}

std::array<std::filesystem::path, 2> worldFileFolders(std::string_view directorySetting) {
    const std::filesystem::path data = directorySetting.empty()
                                           ? std::filesystem::path(DataFileLocator::kFallbackDirectory)
                                           : std::filesystem::path(directorySetting);
    return {data, getOwnFilesFolder()};
}

} // namespace vorlak
