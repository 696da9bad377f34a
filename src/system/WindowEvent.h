#pragma once

/// One input or window-state change, as the display hands it to the game.
///
/// Key and mouse-button presses and releases carry a KeyEvent; motion carries the pointer position and
/// resize the new client size. A fresh record is all zeros, so a display that reports success without
/// filling in a type yields an event of type None, which the game ignores.

#include "config/KeyEvent.h"

namespace vorlak {

class AppWindow;

enum class WindowEventType {
    None = 0,
    Quit = 1,       ///< the user asked to close the program
    Redraw = 2,     ///< the window must be drawn again
    Resize = 3,     ///< width and height
    Map = 4,        ///< the window was activated again and its OpenGL context re-made
    Unmap = 5,      ///< the window was deactivated (minimised) and its context destroyed
    Motion = 6,     ///< x and y
    KeyRelease = 7, ///< key
    KeyPress = 8,   ///< key
};

struct WindowEvent {
    WindowEventType type = WindowEventType::None;
    AppWindow* window = nullptr; ///< null when the platform event was for no window of the program
    int x = 0;                   ///< motion: pixels from the drawing area's top-left corner
    int y = 0;
    int width = 0; ///< resize: the client area's new size
    int height = 0;
    KeyEvent key{};
};

} // namespace vorlak
