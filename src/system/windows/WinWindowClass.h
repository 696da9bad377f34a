#pragma once

/// The one window class of the program, shared by the display, the pixel-format probe and every window.
///
/// Each holder keeps a shared reference; the class is registered once and never unregistered.

// clang-format off
#include <windows.h>
// clang-format on

namespace vorlak {

inline constexpr const char* kWindowClassName = "VORLAK";
/// The icon of the program's resources that the class shows.
inline constexpr int kIconResource = 101;

class WinWindowClass {
public:
    explicit WinWindowClass(HINSTANCE instance);
    WinWindowClass(const WinWindowClass&) = delete;
    WinWindowClass& operator=(const WinWindowClass&) = delete;

    /// Null when the class could not be registered.
    HINSTANCE getInstance() const { return instance; }

private:
    HINSTANCE instance;
};

/// The class's window procedure, shared by every window of the program.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vorlak
