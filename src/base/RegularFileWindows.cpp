#include "base/RegularFile.h"

#include <cerrno>

namespace vorlak {

namespace {

namespace fs = std::filesystem;

void tell(std::error_code* reason, std::error_code error) {
    if (reason != nullptr) *reason = error;
}

// Windows has no FIFO in the file system; its traps are the device names (CON, NUL, COM1), which
// every folder seems to hold, and the named pipes, all of which the status reports as other than
// a regular file. Nothing is there: the reason is that, or nothing for a file to be made.
std::error_code checkName(const fs::path& path, bool mayBeMissing) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_regular_file(status)) return {};
    if (status.type() == fs::file_type::not_found)
        return mayBeMissing ? std::error_code{} : std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) return error;
    return notRegularFileError();
}

template <typename Stream>
bool openChecked(Stream& stream, const fs::path& path, bool mayBeMissing, std::ios::openmode mode,
                 std::error_code* reason) {
    if (const std::error_code error = checkName(path, mayBeMissing)) {
        tell(reason, error);
        return false;
    }
    errno = 0;
    stream.open(path, mode);
    if (stream.is_open()) return true;
    tell(reason, errno != 0 ? std::error_code{errno, std::generic_category()}
                            : std::make_error_code(std::errc::io_error));
    return false;
}

} // namespace

bool openRegularFile(std::ifstream& stream, const fs::path& path, std::ios::openmode mode,
                     std::error_code* reason) {
    return openChecked(stream, path, false, mode | std::ios::in, reason);
}

bool openRegularFile(std::ofstream& stream, const fs::path& path, std::ios::openmode mode,
                     std::error_code* reason) {
    return openChecked(stream, path, true, mode | std::ios::out, reason);
}

} // namespace vorlak
