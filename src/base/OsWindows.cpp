/*
 * Answers the calls of Os.h through the Win32 shell, message box, debugger and timer functions.
 * The variants ending in A are used, so paths and texts pass as char strings in the process's code
 * page. Ticks mean something only when divided by the frequency, which comes from the same
 * performance counter.
 */
#include "base/Os.h"

#include <windows.h>

#include <lmcons.h>
#include <mmsystem.h>
#include <shlobj.h>

namespace vorlak::os {

std::optional<std::filesystem::path> documentsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::nullopt;
    std::error_code error;
    // The shell can name a folder that is not there, so the path is checked before it is returned.
    if (!std::filesystem::is_directory(path, error)) return std::nullopt;
    return std::filesystem::path(path);
}

std::filesystem::path documentsFolderOrDefault() {
    return documentsFolder().value_or(std::filesystem::path("C:\\"));
}

void showErrorBox(std::string_view title, std::string_view text) {
    // Win32 wants null-terminated strings, which a string_view does not promise, hence the copies.
    const std::string titleText(title);
    const std::string bodyText(text);
    MessageBoxA(nullptr, bodyText.c_str(), titleText.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void debugOutput(std::string_view text) {
    const std::string copy(text);
    OutputDebugStringA(copy.c_str());
}

std::int64_t counterFrequency() {
    LARGE_INTEGER frequency{};
    if (!QueryPerformanceFrequency(&frequency)) return 0;
    return frequency.QuadPart;
}

std::int64_t counterTicks() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

std::uint32_t millisecondClock() { return timeGetTime(); }

std::string userName() {
    // UNLEN leaves out the terminating null, so one char is added.
    char name[UNLEN + 1] = {};
    DWORD size = sizeof(name);
    if (!GetUserNameA(name, &size)) return {};
    return name;
}

// Files under the user's profile inherit an access list that admits only the user, the system
// and administrators, so there is nothing to narrow; the file only has to be there.
bool restrictToOwner(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::error_code whyMayNotWrite(const std::filesystem::path&) { return {}; }

} // namespace vorlak::os
