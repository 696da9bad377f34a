#pragma once

// Runs a built program as a child process with an environment of the test's choosing, its standard
// output and error going to files, and ends it the way a user's system would.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vorlak::test {

class ChildProgram {
public:
    ChildProgram() = default;
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    /// Starts the program with the arguments; each (name, value) is set in its environment. It runs
    /// in the working folder given, else in the test's own.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment,
               const std::filesystem::path& output, const std::filesystem::path& workingFolder = {});
    /// The next start closes these of standard input, output and error, as a launcher may, and
    /// leaves the others as the test's own: the output file then takes nothing.
    void closeOnStart(std::vector<int> descriptors) { closedOnStart_ = std::move(descriptors); }
    bool isRunning();
    /// Asks the program to quit with the signal (termination when none is given), waits up to the
    /// time and kills it after that. The exit code, or -1 when it had to be killed.
    int stop(int waitMs);
    int stop(int waitMs, int signalNumber);
    /// Sends the signal and goes on at once.
    void sendSignal(int signalNumber);
    /// What the program's descriptor refers to, as the system lists it ("/dev/null",
    /// "socket:[...]"); empty when it is closed or the system does not tell.
    std::string descriptorTarget(int fd) const;
    /// Waits up to the time for the program to end by itself; its exit code, or nothing.
    bool waitForExit(int waitMs, int& exitCode);

private:
    long id_ = -1;
    std::vector<int> closedOnStart_;
};

} // namespace vorlak::test
