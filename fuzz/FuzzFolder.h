#pragma once

// A folder of this fuzzing process's own for the files a target writes and reads back. It lies in
// memory when the system offers a memory file system: a truncated file on disk costs a flush each
// time, which slows fuzzing several times over. The fuzzer ends its process without running the
// exit handlers, so each process removes the folders of fuzzing processes that have ended instead.

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace vorlak::fuzzing {

inline constexpr std::string_view kFolderPrefix = "vorlak-fuzz-";

/// Removes the folders whose process is gone.
inline void removeEndedFolders(const std::filesystem::path& base) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kFolderPrefix)) continue;
        const std::string digits = name.substr(kFolderPrefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

inline const std::filesystem::path& processFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        removeEndedFolders(base);
        auto made = base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
        std::filesystem::create_directories(made, error);
        return made;
    }();
    return folder;
}

} // namespace vorlak::fuzzing
