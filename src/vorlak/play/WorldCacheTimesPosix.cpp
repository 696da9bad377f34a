// The world cache files' times on POSIX systems.

#include "vorlak/play/WorldCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlak {

namespace {

/// 1 January 1900, 00:00:00 UTC, in seconds since 1970.
constexpr time_t k1900 = -2208988800;

} // namespace

bool setWorldCacheFileTime(const std::filesystem::path& path) {
    // Anything but a regular file is left alone, and not even opened: opening a FIFO, a serial
    // port or a tape drive does something of its own. One put in the file's place after the
    // stat is not waited on (O_NONBLOCK), and a terminal does not become the process's own
    // (O_NOCTTY); the fstat then tells it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    // The system keeps no creation time that a program may set: access and modification it is.
    const timespec times[2] = {{k1900, 0}, {k1900, 0}};
    const bool set = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && ::futimens(file, times) == 0;
    ::close(file);
    return set;
}

std::optional<std::int64_t> worldCacheFileAccessTime(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::int64_t>(status.st_atime);
}

} // namespace vorlak
