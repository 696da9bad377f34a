#pragma once

/// Turns a file name into an open file stream.
///
/// A relative name is looked for under the data directory the player chose (the variable
/// "directory"), then under "data" in the working directory; an absolute name is used as it is,
/// and for output the missing folders along it are made first. The caller owns the stream;
/// destroying it closes the file. Only a regular file opens: a directory, a FIFO or a device
/// counts as a file that is not there, and opening one never waits.

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vorlak {

class DataFileLocator {
public:
    static DataFileLocator& instance();

    DataFileLocator(const DataFileLocator&) = delete;
    DataFileLocator& operator=(const DataFileLocator&) = delete;

    /// The first of <directory>/name, data/name and the name itself that opens (an absolute name
    /// is tried alone), or null.
    std::unique_ptr<std::ifstream> openInput(std::string_view name, bool binary) const;

    /// A relative name opens under <directory> or else under data, never in the working
    /// directory itself. For an absolute name the missing folders are made first; when that
    /// fails, nothing opens, and "Unable to make directory" and the reason go to the error stream
    /// unless a reason is asked for. The path that opened is stored in openedPath when one is
    /// given, and the reason the last place tried did not open in reason.
    std::unique_ptr<std::ofstream> openOutput(std::string_view name, bool binary, bool truncate,
                                              std::string* openedPath = nullptr,
                                              std::error_code* reason = nullptr) const;

    /// The paths openOutput tries for the name, in order: an absolute name alone, a relative one
    /// under <directory> (when set) and under data.
    std::vector<std::string> outputPlaces(std::string_view name) const;

    /// A leading slash or backslash, or a drive letter, ':' and a separator.
    static bool isAbsolute(std::string_view name);

    /// The directory, one separator and the name; either alone when the other is empty.
    static std::string catPath(std::string_view directory, std::string_view name);

    /// The folder tried when no data directory is set, or the file is not there.
    static constexpr std::string_view kFallbackDirectory = "data";

private:
    DataFileLocator() = default;
};

} // namespace vorlak
