#include "LiveWindowSupport.h"

#include "system/sdl/SdlAppWindow.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace vorlak::testing_support {

bool runXdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void bringToFront(AppWindow& window) { SDL_RaiseWindow(static_cast<SdlAppWindow&>(window).getHandle()); }

void requestClose(AppWindow& window) {
    // A window manager's close button sends this client message; here another client of the X server
    // sends it, so it arrives exactly as from a desktop.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SdlAppWindow&>(window).getHandle(), &info)) return;
    Display* connection = XOpenDisplay(nullptr);
    if (!connection) return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = info.info.x11.window;
    message.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection, info.info.x11.window, False, NoEventMask, &message);
    XCloseDisplay(connection);
}

} // namespace vorlak::testing_support
