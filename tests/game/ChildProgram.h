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
    bool isRunning();
    /// Asks the program to quit as a termination signal does, waits up to the time and kills it
    /// after that. The exit code, or -1 when it had to be killed.
    int stop(int waitMs);
    /// Waits up to the time for the program to end by itself; its exit code, or nothing.
    bool waitForExit(int waitMs, int& exitCode);

private:
    long id_ = -1;
};

} // namespace vorlak::test
