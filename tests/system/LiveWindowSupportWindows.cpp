#include "LiveWindowSupport.h"

#include "system/windows/WinAppWindow.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace vorlak::testing_support {

bool runXdotool(const std::string& arguments) {
    // Wine starts a program of the host system when it is given one (Z: is the host's root), but it
    // cannot wait for it: the host's shell leaves the exit status in a file, which the test waits for.
    const std::string statusFile = "/tmp/vorlak-xdotool-" + std::to_string(GetCurrentProcessId()) + ".status";
    const std::string windowsStatusFile = "Z:" + statusFile;
    DeleteFileA(windowsStatusFile.c_str());
    std::string command = "Z:\\bin\\sh -c \"xdotool " + arguments + " >/dev/null 2>&1; echo $? >" +
                          statusFile + ".part; mv " + statusFile + ".part " + statusFile + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int waited = 0; waited < 20000; waited += 20) {
        if (std::FILE* status = std::fopen(windowsStatusFile.c_str(), "r")) {
            int code = 1;
            const bool read = std::fscanf(status, "%d", &code) == 1;
            std::fclose(status);
            DeleteFileA(windowsStatusFile.c_str());
            return read && code == 0;
        }
        Sleep(20);
    }
    return false;
}

void bringToFront(AppWindow& window) { SetForegroundWindow(static_cast<WinAppWindow&>(window).getHandle()); }

void requestClose(AppWindow& window) {
    // The caption's close button sends this command to the window.
    SendMessageA(static_cast<WinAppWindow&>(window).getHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace vorlak::testing_support
