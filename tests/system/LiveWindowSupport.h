#pragma once

/// What the live-window tests need of the system they run on: a way to send real input through the
/// window system, and a close request as the user's window frame would send it.

#include <string>

namespace vorlak {

class AppWindow;

namespace testing_support {

/// Runs xdotool with the arguments and waits for it. False when it could not be run or failed.
bool runXdotool(const std::string& arguments);

/// Raises the window above the others and gives it the keyboard.
void bringToFront(AppWindow& window);

/// Asks the window to close, as its frame's close button does.
void requestClose(AppWindow& window);

} // namespace testing_support
} // namespace vorlak
