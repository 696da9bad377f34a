/*
 * Runs one program at a time as a child process and ends it by a signal, with SIGKILL in reserve.
 * id_ ties the methods together: start sets it, whichever of isRunning and waitForExit sees the
 * end puts it back to -1, and without it the others do nothing. The exit code is handed out only
 * by the waitForExit that collects the child, so a test that needs it must not let isRunning see
 * the end first.
 */
#include "ChildProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorlak::test {

ChildProgram::~ChildProgram() {
    if (id_ > 0) stop(2000);
}

bool ChildProgram::start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::filesystem::path& output, const std::filesystem::path& workingFolder) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // As from a terminal: a test runner started in the background may ignore these.
        signal(SIGINT, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (!closedOnStart_.empty()) {
            for (const int fd : closedOnStart_) close(fd);
        } else if (const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); file >= 0) {
            dup2(file, 1);
            dup2(file, 2);
            close(file);
        }
        // The output file is opened before this, so its relative path counts from the test's
        // folder, while a relative program path counts from the new one.
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    id_ = child;
    return true;
}

bool ChildProgram::waitForExit(int waitMs, int& exitCode) {
    if (id_ <= 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
        if (done == static_cast<pid_t>(id_)) {
            id_ = -1;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ChildProgram::isRunning() {
    if (id_ <= 0) return false;
    int status = 0;
    // 0 means that the child still runs. Any other result drops the id, and the exit status with
    // it.
    if (waitpid(static_cast<pid_t>(id_), &status, WNOHANG) == 0) return true;
    id_ = -1;
    return false;
}

int ChildProgram::stop(int waitMs) { return stop(waitMs, SIGTERM); }

int ChildProgram::stop(int waitMs, int signalNumber) {
    if (id_ <= 0) return -1;
    kill(static_cast<pid_t>(id_), signalNumber);
    int exitCode = -1;
    if (waitForExit(waitMs, exitCode)) return exitCode;
    kill(static_cast<pid_t>(id_), SIGKILL);
    // Collects the killed child so that no zombie stays; its code, 137, is dropped for the -1 that
    // tells of the kill.
    waitForExit(5000, exitCode);
    return -1;
}

void ChildProgram::sendSignal(int signalNumber) {
    if (id_ > 0) kill(static_cast<pid_t>(id_), signalNumber);
}

std::string ChildProgram::descriptorTarget(int fd) const {
    if (id_ <= 0) return {};
    std::error_code error;
    const auto link = "/proc/" + std::to_string(id_) + "/fd/" + std::to_string(fd);
    // With the error code, a closed descriptor gives an empty path instead of an exception.
    return std::filesystem::read_symlink(link, error).string();
}

} // namespace vorlak::test
