// The world cache files' times on Windows.

#include "vorlak/play/WorldCache.h"

#include <windows.h>

namespace vorlak {

namespace {

/// 100-nanosecond steps between 1601 and 1970.
constexpr std::int64_t kFileTimeOf1970 = 116444736000000000LL;

} // namespace

bool setWorldCacheFileTime(const std::filesystem::path& path) {
    // OPEN_EXISTING never creates a file, so a missing one gives false. The right to write
    // attributes is all that SetFileTime needs.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    SYSTEMTIME calendar{};
    calendar.wYear = 1900;
    calendar.wMonth = 1;
    calendar.wDay = 1;
    FILETIME time{};
    // The calendar date is taken as UTC, with the hours left at zero.
    const bool set = SystemTimeToFileTime(&calendar, &time) && SetFileTime(file, &time, &time, &time);
    CloseHandle(file);
    return set;
}

std::optional<std::int64_t> worldCacheFileAccessTime(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // Joins the two 32-bit halves; the low one is unsigned, so no sign bits spill into the high
    // half.
    const std::int64_t ticks = (static_cast<std::int64_t>(data.ftLastAccessTime.dwHighDateTime) << 32) |
                               data.ftLastAccessTime.dwLowDateTime;
    // Floor division, so that times before 1970 keep their order.
    const std::int64_t since1970 = ticks - kFileTimeOf1970;
    // Ten million steps make a second. One step before 1970 gives -1, where plain division would
    // give 0.
    return since1970 >= 0 ? since1970 / 10000000 : -((-since1970 + 9999999) / 10000000);
}

} // namespace vorlak
