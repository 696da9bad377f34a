#include "base/RegularFile.h"

#include <cerrno>
#include <cstddef>
#include <cwctype>
#include <string>
#include <string_view>

#include <windows.h>

namespace vorlak {

namespace {

namespace fs = std::filesystem;

void tell(std::error_code* reason, std::error_code error) {
    if (reason != nullptr) *reason = error;
}

enum class NameHolds { Nothing, RegularFile, SomethingElse, Unknown };

// The path made full, of any length; empty when the system cannot make it.
std::wstring fullPath(const fs::path& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return {};
    full.resize(length);
    return full;
}

// Whether the text begins with the prefix, letters in either case.
bool startsWithFolded(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
    return true;
}

// The system turns a device name (in any folder, and on older systems with an extension too)
// into a path in its device space, "\\.\NUL", when it makes the path full: a rule of strings,
// asked without opening anything, which a handle on a serial port would. A drive named there,
// "\\.\C:\", a share, "\\.\UNC\server\share\", and a volume, "\\.\Volume{...}\", hold
// files on a disk, which the handle check tells.
bool isDeviceName(std::wstring_view full) {
    constexpr std::wstring_view deviceSpace = L"\\\\.\\";
    if (!full.starts_with(deviceSpace)) return false;
    const std::wstring_view name = full.substr(deviceSpace.size());
    const bool onDrive = name.size() >= 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/');
    return !onDrive && !startsWithFolded(name, L"UNC\\") && !startsWithFolded(name, L"Volume{");
}

// The attributes, also asked without a handle, tell a folder, a device and a missing file; they
// show a device name as a file, so a name they take for a file is asked through a handle.
NameHolds whatTheAttributesTell(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameHolds::Nothing
                                                                              : NameHolds::Unknown;
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return NameHolds::SomethingElse;
    return NameHolds::Unknown;
}

// Windows has no FIFO in the file system; its traps are the device names (CON, NUL, COM1), which
// every folder seems to hold, and the named pipes. std::filesystem takes a device name for a file
// that is not there, so the system itself is asked: by the name and the attributes first, then
// through a handle that reads nothing, which opens what is left without waiting and tells whether
// it is a file on a disk.
NameHolds whatTheNameHolds(const fs::path& path) {
    // A name the system cannot make full is not known to be no device.
    const std::wstring full = fullPath(path);
    if (full.empty() || isDeviceName(full)) return NameHolds::SomethingElse;
    if (const NameHolds told = whatTheAttributesTell(path); told != NameHolds::Unknown) return told;
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameHolds::Nothing
                                                                              : NameHolds::Unknown;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool onDisk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool folder = GetFileInformationByHandle(handle, &information) &&
                        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(handle);
    return onDisk && !folder ? NameHolds::RegularFile : NameHolds::SomethingElse;
}

// Where the system gives no handle (no access, no console behind CON), the status decides.
std::error_code checkName(const fs::path& path, bool mayBeMissing) {
    const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
    switch (whatTheNameHolds(path)) {
    case NameHolds::RegularFile:
        return {};
    case NameHolds::Nothing:
        return mayBeMissing ? std::error_code{} : missing;
    case NameHolds::SomethingElse:
        return notRegularFileError();
    case NameHolds::Unknown:
        break;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_regular_file(status)) return {};
    if (status.type() == fs::file_type::not_found) return missing;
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
