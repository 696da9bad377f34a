#pragma once

/// The few calls into the operating system that the portable layers need.
///
/// Each function has one implementation per system, in OsPosix.cpp and OsWindows.cpp; the build
/// picks the file, so callers never test for the platform themselves.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlak::os {

/// The user's documents folder: the shell's "My Documents" on Windows; on Linux the XDG documents
/// directory when it exists, else the home directory. Empty when none of them is a directory.
std::optional<std::filesystem::path> documentsFolder();

/// The folder that the program's own files go under: the documents folder, else the root of drive
/// C: on Windows. On Linux the home directory already stands in for a missing documents folder;
/// without a home either, the path is empty and the files go under the working directory.
std::filesystem::path documentsFolderOrDefault();

/// Shows a modal error box with a title and a text (standard error on Linux).
void showErrorBox(std::string_view title, std::string_view text);

/// Writes a text for a debugger to see (standard error on Linux). Adds no line end.
void debugOutput(std::string_view text);

/// The frequency of the high-resolution counter in ticks per second, or 0 when there is none.
std::int64_t counterFrequency();

/// The high-resolution counter now.
std::int64_t counterTicks();

/// A millisecond clock that wraps around at 2^32.
std::uint32_t millisecondClock();

/// The name the user logged in with, or empty when it cannot be found.
std::string userName();

/// Makes a file readable and writable by its owner alone. False when that failed.
bool restrictToOwner(const std::filesystem::path& file);

/// Why the running user may not write the file that is there, by its access and the file
/// system's; empty when the user may. Always empty on Windows, where the read-only attribute (a
/// file's owner write permission to std::filesystem) says it.
std::error_code whyMayNotWrite(const std::filesystem::path& file);

} // namespace vorlak::os
