#pragma once

// A folder of this fuzzing process's own for the files a target writes and reads back, removed
// when the process ends. It lies in memory when the system offers a memory file system: a
// truncated file on disk costs a flush each time, which slows fuzzing several times over.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vorlak::fuzzing {

inline const std::filesystem::path& processFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        auto made = base / ("vorlak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(processFolder(), error);
        });
        return made;
    }();
    return folder;
}

} // namespace vorlak::fuzzing
