/*
 * Answers the calls of Os.h from environment variables, the password database and POSIX functions.
 * The folder search starts from the home directory, lets the XDG settings name a documents folder,
 * and accepts a result only if it is a directory. Both clocks read one monotonic counter in
 * nanoseconds, so the frequency, the ticks and the millisecond clock have to change together.
 * Messages go to standard error and are flushed at once.
 */
#include "base/Os.h"
#include "base/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace vorlak::os {

namespace {

// An empty HOME counts as unset; as a path it would make the folders built on it relative to the
// working directory.
std::optional<std::filesystem::path> homeFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return std::filesystem::path(home);
}

// The error_code overload answers false for a path that is missing or cannot be examined, where
// the other one could throw.
bool isDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The documents entry of the XDG user directories: the environment first, then the user's
// user-dirs.dirs, whose line reads XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<std::filesystem::path> xdgDocumentsFolder(const std::filesystem::path& home) {
    // Taken as it stands, without expanding $HOME. If it names no directory, documentsFolder falls
    // back to home and the user-dirs.dirs file is not consulted.
    if (const char* fromEnvironment = std::getenv("XDG_DOCUMENTS_DIR"); fromEnvironment && *fromEnvironment)
        return std::filesystem::path(fromEnvironment);

    std::filesystem::path configHome = home / ".config";
    if (const char* xdgConfig = std::getenv("XDG_CONFIG_HOME"); xdgConfig && *xdgConfig)
        configHome = xdgConfig;

    std::ifstream dirs;
    openRegularFile(dirs, configHome / "user-dirs.dirs", std::ios::openmode{});
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    // A stream that did not open ends this loop at once, which leads to the empty result.
    while (std::getline(dirs, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        constexpr std::string_view homeVariable = "$HOME";
        // relative_path drops the leading slash, since joining an absolute path would replace
        // home. With home /home/user, "$HOME/Documents" leaves "/Documents" and gives
        // /home/user/Documents.
        if (value.compare(0, homeVariable.size(), homeVariable) == 0)
            return home / std::filesystem::path(value.substr(homeVariable.size())).relative_path();
        // Any other value must be absolute; a relative or empty one is passed over and the search
        // goes on.
        if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> documentsFolder() {
    const auto home = homeFolder();
    if (!home) return std::nullopt;
    if (const auto documents = xdgDocumentsFolder(*home); documents && isDirectory(*documents))
        return documents;
    if (isDirectory(*home)) return home;
    return std::nullopt;
}

std::filesystem::path documentsFolderOrDefault() {
    return documentsFolder().value_or(std::filesystem::path{});
}

void showErrorBox(std::string_view title, std::string_view text) {
    // A string_view need not end in a null, so each length is passed as the precision, which must
    // be an int.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

void debugOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Ticks are nanoseconds, matching the sum in counterTicks.
std::int64_t counterFrequency() { return 1'000'000'000; }

std::int64_t counterTicks() {
    timespec now{};
    // The monotonic clock does not jump when the time of day is set.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint32_t millisecondClock() { return static_cast<std::uint32_t>(counterTicks() / 1'000'000); }

std::string userName() {
    // The effective user's password entry comes first; USER serves only when there is no entry.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user != nullptr) return user;
    return {};
}

bool restrictToOwner(const std::filesystem::path& file) {
    return chmod(file.c_str(), S_IRUSR | S_IWUSR) == 0;
}

// The effective user's access, which is the one an open for writing is checked against; a
// read-only file system refuses even root (EROFS).
std::error_code whyMayNotWrite(const std::filesystem::path& file) {
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0) return {};
    // errno is read straight after the failed call, before anything can overwrite it. A missing
    // file is reported here too.
    return {errno, std::generic_category()};
}

} // namespace vorlak::os
