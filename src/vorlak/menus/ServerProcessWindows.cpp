#include "vorlak/menus/ServerProcess.h"

#include "vorlak/startup/ClientSettings.h"

#include <windows.h>

namespace vorlak {

namespace {

ProcessStart fromLastError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return ProcessStart::NotFound;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ProcessStart::NoMemory;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_ACCESS_DENIED:
        return ProcessStart::NotExecutable;
    default:
        return ProcessStart::Failed;
    }
}

bool hasFolder(std::string_view path) { return path.find_first_of("\\/:") != std::string_view::npos; }

/// The program's file: a path with a folder names it exactly, so the usual extension is added
/// when it has none.
std::string programFile(const std::string& program) {
    const std::size_t name = program.find_last_of("\\/:");
    const std::size_t dot = program.find('.', name == std::string::npos ? 0 : name + 1);
    return dot == std::string::npos ? program + ".exe" : program;
}

/// The started program's process, kept open so that its end can be seen.
class ProcessEndSignal final : public ProcessWatch::Signal {
public:
    explicit ProcessEndSignal(HANDLE process) : process(process) {}
    ProcessEndSignal(const ProcessEndSignal&) = delete;
    ProcessEndSignal& operator=(const ProcessEndSignal&) = delete;
    ~ProcessEndSignal() override { CloseHandle(process); }

    bool hasEnded() override { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

private:
    HANDLE process;
};

} // namespace

StartedProcess startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = arguments;
    if (words.empty()) words.push_back(program);
    // Without a folder the system searches for the program named first on the command line.
    std::string application;
    if (hasFolder(program)) {
        application = programFile(program);
    } else {
        words[0] = program;
    }
    std::string line = windowsCommandLine(words);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handle is inherited, so the server holds none of the client's sockets; it gets no console.
    const BOOL started = CreateProcessA(application.empty() ? nullptr : application.c_str(), line.data(),
                                        nullptr, nullptr, FALSE, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP,
                                        nullptr, nullptr, &startup, &process);
    if (!started) return {fromLastError(GetLastError()), {}};
    CloseHandle(process.hThread);
    return {ProcessStart::Started, ProcessWatch(std::make_unique<ProcessEndSignal>(process.hProcess))};
}

std::array<std::filesystem::path, 2> worldFileFolders(std::string_view directorySetting) {
    std::filesystem::path first;
    if (!directorySetting.empty()) {
        first = std::filesystem::path(directorySetting) / "";
    } else {
        // The root of the first drive from C: on.
        first = "\\";
        const DWORD drives = GetLogicalDrives();
        for (int drive = 2; drive < 26; ++drive) {
            if ((drives & (1u << drive)) != 0) {
                first = std::string(1, static_cast<char>('a' + drive)) + ":\\";
                break;
            }
        }
    }
    return {first, getOwnFilesFolder()};
}

} // namespace vorlak
