#include "base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlak {

namespace {

namespace fs = std::filesystem;

/// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void tell(std::error_code* reason, std::error_code error) {
    if (reason != nullptr) *reason = error;
}

std::error_code lastSystemError() { return {errno, std::generic_category()}; }

// O_NONBLOCK makes the open of a FIFO return at once where a plain open waits for the other end:
// for reading it opens and fstat then tells what it is; for writing with no reader it fails.
// O_NOCTTY keeps a terminal from becoming the process's own. No O_CREAT: a missing file is made
// apart, where the umask's access is seen to.
int openWithoutWaiting(const fs::path& path, int flags) {
    return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// What the name holds, asked without opening it: opening a FIFO, a serial port or a tape drive
// does something of its own even when it returns at once. Nothing is there: ENOENT.
std::error_code checkName(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return lastSystemError();
    return S_ISREG(status.st_mode) ? std::error_code{} : notRegularFileError();
}

/// A regular file (a link is followed), or the reason it is not.
std::error_code checkRegular(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return lastSystemError();
    return S_ISREG(status.st_mode) ? std::error_code{} : notRegularFileError();
}

// The name under which the stream opens the very file that was checked, whatever the path names
// by then: the descriptor's entry in /proc. Without /proc it is the path itself, which named a
// regular file a moment ago.
fs::path nameOfCheckedFile(int fd, const fs::path& path) {
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    struct stat viaEntry {};
    struct stat viaDescriptor {};
    if (::stat(entry.c_str(), &viaEntry) == 0 && ::fstat(fd, &viaDescriptor) == 0 &&
        viaEntry.st_dev == viaDescriptor.st_dev && viaEntry.st_ino == viaDescriptor.st_ino)
        return entry;
    return path;
}

template <typename Stream>
bool openStream(Stream& stream, const fs::path& name, std::ios::openmode mode, std::error_code* reason) {
    errno = 0;
    stream.open(name, mode);
    if (stream.is_open()) return true;
    tell(reason, errno != 0 ? lastSystemError() : std::make_error_code(std::errc::io_error));
    return false;
}

bool isMissing(std::error_code error) { return error == std::errc::no_such_file_or_directory; }

/// What a missing name comes to: refused (for reading), a file made here, or the stream's own
/// open once a file made here proved to be there after all.
enum class WhenMissing { Refuse, Make, LeaveToStream };

// A missing file is made here, not by the stream's open, which would wait on a FIFO put in its
// place meanwhile: O_EXCL makes a fresh regular file or fails, and follows no link. Under a umask
// that takes away the owner's writing, the stream's open of the new file, which checks access
// afresh, is lent that writing and it is taken back after (the stream's descriptor keeps its
// access). Empty when the name was taken meanwhile.
template <typename Stream>
std::optional<bool> makeAndOpen(Stream& stream, const fs::path& path, std::ios::openmode mode,
                                std::error_code* reason) {
    const Descriptor made(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (made.get() < 0) {
        if (errno == EEXIST) return std::nullopt;
        tell(reason, lastSystemError());
        return false;
    }
    struct stat status {};
    const bool lent = ::fstat(made.get(), &status) == 0 && (status.st_mode & S_IWUSR) == 0 &&
                      ::fchmod(made.get(), (status.st_mode & 07777) | S_IWUSR) == 0;
    const bool opened = openStream(stream, nameOfCheckedFile(made.get(), path), mode, reason);
    if (lent) ::fchmod(made.get(), status.st_mode & 07777);
    return opened;
}

template <typename Stream>
bool openChecked(Stream& stream, const fs::path& path, int flags, WhenMissing whenMissing,
                 std::ios::openmode mode, std::error_code* reason);

// A name taken between the ask and the making is asked once more; missing again, it is left to
// the stream's own open, as for a link to nothing, which O_EXCL does not follow.
template <typename Stream>
bool openMissing(Stream& stream, const fs::path& path, int flags, WhenMissing whenMissing,
                 std::ios::openmode mode, std::error_code* reason) {
    if (whenMissing == WhenMissing::LeaveToStream) return openStream(stream, path, mode, reason);
    if (const std::optional<bool> opened = makeAndOpen(stream, path, mode, reason)) return *opened;
    return openChecked(stream, path, flags, WhenMissing::LeaveToStream, mode, reason);
}

// The name is asked first and opened only when it holds a regular file; the open and fstat that
// follow close the gap in which it could have been replaced.
template <typename Stream>
bool openChecked(Stream& stream, const fs::path& path, int flags, WhenMissing whenMissing,
                 std::ios::openmode mode, std::error_code* reason) {
    const bool mayBeMissing = whenMissing != WhenMissing::Refuse;
    if (const std::error_code error = checkName(path)) {
        if (mayBeMissing && isMissing(error))
            return openMissing(stream, path, flags, whenMissing, mode, reason);
        tell(reason, error);
        return false;
    }
    const Descriptor checked(openWithoutWaiting(path, flags));
    if (checked.get() < 0) {
        const std::error_code error = lastSystemError();
        if (mayBeMissing && isMissing(error))
            return openMissing(stream, path, flags, whenMissing, mode, reason);
        tell(reason, error);
        return false;
    }
    if (const std::error_code error = checkRegular(checked.get())) {
        tell(reason, error);
        return false;
    }
    return openStream(stream, nameOfCheckedFile(checked.get(), path), mode, reason);
}

} // namespace

bool openRegularFile(std::ifstream& stream, const fs::path& path, std::ios::openmode mode,
                     std::error_code* reason) {
    return openChecked(stream, path, O_RDONLY, WhenMissing::Refuse, mode | std::ios::in, reason);
}

bool openRegularFile(std::ofstream& stream, const fs::path& path, std::ios::openmode mode,
                     std::error_code* reason) {
    // No O_TRUNC: a file is cut only once it is known to be a regular one, by the stream's open.
    return openChecked(stream, path, O_WRONLY, WhenMissing::Make, mode | std::ios::out, reason);
}

} // namespace vorlak
