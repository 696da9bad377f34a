/*
 * Switches the screen's mode and turns Windows messages into the game's window events. Posted
 * input is taken by getEvent straight from the queue, while messages sent directly to a window go
 * to windowProcedure. That function posts private messages for quit, map and unmap, which getEvent
 * picks up as ordinary events. A mode switch goes through applyResolution, which makes the windows
 * give up their surfaces first and make them again afterwards. Its index refers to modeTable,
 * filled by enumerateResolutions.
 */
#include "system/windows/WinDisplayDevice.h"

#include "system/KeyTables.h"
#include "system/WindowEvent.h"
#include "system/windows/WinAppWindow.h"

namespace vorlak {

namespace {

/// Whether the colour depth can change without a restart.
bool canChangeColorDepth() {
    // GetVersionExA fails unless the structure's size is filled in. If the version cannot be read,
    // the depth is taken to be changeable.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return true;
    if (version.dwMajorVersion > 4) return true;
    if (version.dwMajorVersion < 4) return false;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return true;
    // On this platform the upper half of the build number repeats the version, so only the lower
    // half is compared: 0x040A07CE gives 0x07CE = 1998, which is above 1110.
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && (version.dwBuildNumber & 0xFFFF) > 1110;
}

struct DesktopMode {
    int width = 0;
    int height = 0;
    int bits = 0;
};

DesktopMode readDesktopMode() {
    HWND desktop = GetDesktopWindow();
    HDC context = GetDC(desktop);
    // Depth is bits per pixel times planes, so a screen with 4 planes of 1 bit counts as 4 bits.
    DesktopMode mode{GetDeviceCaps(context, HORZRES), GetDeviceCaps(context, VERTRES),
                     GetDeviceCaps(context, BITSPIXEL) * GetDeviceCaps(context, PLANES)};
    ReleaseDC(desktop, context);
    return mode;
}

// The top bit of GetKeyState means that the key is down. The state belongs to the last message
// taken from the queue, not to this instant, so it matches the key message being translated.
std::int32_t heldModifiers() {
    std::int32_t modifiers = KeyModifiers::None;
    if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= KeyModifiers::Shift;
    if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= KeyModifiers::Ctrl;
    if (GetKeyState(VK_MENU) & 0x8000) modifiers |= KeyModifiers::Alt;
    return modifiers;
}

// Mouse buttons travel as key events; the event's position is not set here.
void setMouseButton(WindowEvent& event, WindowEventType type, SpecialKey button) {
    event.type = type;
    event.key = mouseButtonEvent(button);
}

} // namespace

WinDisplayDevice::WinDisplayDevice()
    : windowClass(std::make_shared<WinWindowClass>(GetModuleHandleA(nullptr))) {
    // GetModuleHandleA finds a library only if the process has loaded it already; it does not load
    // one. When it is found, the requested size is used and no modes are enumerated.
    fullScreenOnly = GetModuleHandleA("glide2x.dll") != nullptr;
    if (fullScreenOnly) {
        fullScreenWidth = getRequestedWidth();
        fullScreenHeight = getRequestedHeight();
    }
    if (isValid() && !fullScreenOnly) enumerateResolutions();
}

WinDisplayDevice::~WinDisplayDevice() { restoreStartupMode(); }

void WinDisplayDevice::restoreStartupMode() {
    // Back to the mode stored in the registry: the one the desktop had before the game.
    ChangeDisplaySettingsA(nullptr, 0);
}

// Keeps modeTable and the stored resolutions in the same order, since applyResolution uses the
// index of one to look into the other.
void WinDisplayDevice::enumerateResolutions() {
    const DesktopMode desktop = readDesktopMode();
    std::vector<DisplayModeRecord> offered;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // Modes are numbered from 0, and the first number that Windows refuses ends the list.
    for (DWORD number = 0; EnumDisplaySettingsA(nullptr, number, &mode); ++number) {
        offered.push_back({static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
                           static_cast<int>(mode.dmDisplayFrequency), static_cast<int>(mode.dmBitsPerPel)});
    }
    modeTable = selectDisplayModes(offered, canChangeColorDepth(), desktop.bits);
    const std::optional<int> inUse = findModeInUse(modeTable, desktop.width, desktop.height, desktop.bits);
    if (!inUse) {
        // The desktop's mode is not in the table, so it becomes the sole choice, at index 0. Its
        // refresh rate of 0 means unspecified.
        modeTable = {DisplayModeRecord{desktop.width, desktop.height, 0, desktop.bits}};
        std::vector<std::unique_ptr<DisplayResolution>> list;
        list.push_back(std::make_unique<DisplayResolution>(
            DisplayResolution{"default", desktop.width, desktop.height, 0}));
        storeResolutions(std::move(list), 0);
        return;
    }
    storeResolutions(makeResolutions(modeTable), *inUse);
}

// The index must lie within modeTable. A mode that Windows turns down in the test returns false
// before any window has lost its surface.
bool WinDisplayDevice::applyResolution(int index) {
    const DisplayModeRecord& record = modeTable[static_cast<std::size_t>(index)];
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(record.width);
    mode.dmPelsHeight = static_cast<DWORD>(record.height);
    mode.dmBitsPerPel = static_cast<DWORD>(record.bitsPerPixel);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    // A rate of 0 is left out of dmFields, which leaves the choice of rate to Windows.
    if (record.refreshRate != 0) {
        mode.dmDisplayFrequency = static_cast<DWORD>(record.refreshRate);
        mode.dmFields |= DM_DISPLAYFREQUENCY;
    }
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN | CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return false;
    // No context survives the switch: every window gives its surface up and makes it again after.
    WinAppWindow::freeAllContexts();
    // The result is kept rather than returned at once, because the surfaces must be remade even
    // when the switch fails.
    const bool switched = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
    WinAppWindow::remakeAllContexts();
    return switched;
}

// Only looks, and counts messages of any kind. True therefore does not promise an event: getEvent
// may dispatch the message and return false.
bool WinDisplayDevice::hasPendingEvent() {
    MSG message;
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

// Waits until a message arrives. False means that there is no event for the caller, often because
// the message was passed on to the window procedure.
bool WinDisplayDevice::getEvent(WindowEvent& event) {
    MSG message;
    // GetMessageA returns 0 for WM_QUIT, which must still reach the switch; only -1 is an error.
    if (GetMessageA(&message, nullptr, 0, 0) == -1) return false;
    event.window = WinAppWindow::findByHandle(message.hwnd);
    switch (message.message) {
    case WM_SIZE:
        event.type = WindowEventType::Resize;
        // Width is in the low half and height in the high half: 0x01E00280 gives 640 by 480.
        event.width = LOWORD(message.lParam);
        event.height = HIWORD(message.lParam);
        return true;
    case WM_PAINT:
        event.type = WindowEventType::Redraw;
        // The message is not dispatched, so the window has to be marked as painted here; otherwise
        // Windows would go on producing WM_PAINT.
        ValidateRect(message.hwnd, nullptr);
        return true;
    case WM_CLOSE:
    case WM_QUIT:
    case kQuitRequestMessage:
        event.type = WindowEventType::Quit;
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of the command are the system's own.
        if ((message.wParam & 0xFFF0) == SC_CLOSE) event.type = WindowEventType::Quit;
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return translateKeyMessage(message, event);
    case WM_MOUSEMOVE:
        // Unsigned 16-bit on purpose: a pointer left of or above the window comes out large.
        event.type = WindowEventType::Motion;
        event.x = LOWORD(message.lParam);
        event.y = HIWORD(message.lParam);
        return true;
    case WM_LBUTTONDOWN:
        setMouseButton(event, WindowEventType::KeyPress, SpecialKey::LeftMouse);
        return true;
    case WM_MBUTTONDOWN:
        setMouseButton(event, WindowEventType::KeyPress, SpecialKey::MiddleMouse);
        return true;
    case WM_RBUTTONDOWN:
        setMouseButton(event, WindowEventType::KeyPress, SpecialKey::RightMouse);
        return true;
    case WM_LBUTTONUP:
        setMouseButton(event, WindowEventType::KeyRelease, SpecialKey::LeftMouse);
        return true;
    case WM_MBUTTONUP:
        setMouseButton(event, WindowEventType::KeyRelease, SpecialKey::MiddleMouse);
        return true;
    case WM_RBUTTONUP:
        setMouseButton(event, WindowEventType::KeyRelease, SpecialKey::RightMouse);
        return true;
    // Posted by windowProcedure when activation made a new surface; the unmap message is its
    // counterpart for a surface given up.
    case kMapMessage:
        event.type = WindowEventType::Map;
        return true;
    case kUnmapMessage:
        event.type = WindowEventType::Unmap;
        return true;
    default:
        TranslateMessage(&message);
        DispatchMessageA(&message);
        return false;
    }
}

// Gives false when the key yields no event. TranslateMessage has to come first, since it queues
// the character message that is looked for further down.
bool WinDisplayDevice::translateKeyMessage(const MSG& message, WindowEvent& event) {
    const bool press = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool translated = TranslateMessage(&message) != 0;
    const int virtualKey = static_cast<int>(message.wParam);
    const std::int32_t modifiers = heldModifiers();
    // A reserved combination ends here and is neither dispatched nor reported.
    if (isReservedKey(virtualKey, modifiers)) return false;
    // Dispatching lets the default window procedure do its own work for system keys.
    DispatchMessageA(&message);

    // The character message that the translation queued for a press comes next: it carries the case,
    // the layout and any dead key. Releases take their character from the tables.
    char typed = 0;
    if (press && translated) {
        MSG next;
        if (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE) &&
            (next.message == WM_CHAR || next.message == WM_SYSCHAR)) {
            // The first look removes nothing, so any other message stays queued for the next
            // getEvent. A character message is taken out here and will not turn up again.
            PeekMessageA(&next, nullptr, next.message, next.message, PM_REMOVE);
            typed = static_cast<char>(static_cast<signed char>(next.wParam & 0xFF));
        }
    }
    // The lowest bit holds the toggle state, unlike the top bit, which tells whether the key is
    // down.
    const bool capsLockOn = (GetKeyState(VK_CAPITAL) & 1) != 0;
    const std::optional<KeyEvent> key = translateKey(virtualKey, modifiers, capsLockOn, typed);
    if (!key) return false;
    event.type = press ? WindowEventType::KeyPress : WindowEventType::KeyRelease;
    event.key = *key;
    return true;
}

// Serves the outer window and its child, which share one window class. Handles not yet or no
// longer listed give a null appWindow, and their messages mostly go to the default procedure.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WinAppWindow* appWindow = WinAppWindow::findByHandle(window);
    const bool isOuter = appWindow && appWindow->getHandle() == window;
    switch (message) {
    case WM_DESTROY:
        // Tells a later deactivate not to minimize the window.
        if (isOuter) appWindow->noteDestroyed();
        break;
    case WM_CLOSE:
        // The close button, Alt+F4 and the system menu arrive here, sent past the queue: hand the
        // request to the game through the queue instead of letting the window be destroyed.
        if (isOuter) {
            PostMessageA(window, kQuitRequestMessage, 0, 0);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (appWindow) {
            // Map and unmap are posted only when a surface was really made or lost, so a repeated
            // activation brings no further event. Posting leaves the game to handle them from its
            // own loop.
            if (LOWORD(wParam) != WA_INACTIVE) {
                if (appWindow->activate()) PostMessageA(window, kMapMessage, 0, 0);
            } else if (appWindow->deactivate()) {
                PostMessageA(window, kUnmapMessage, 0, 0);
            }
        }
        break;
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    case WM_DISPLAYCHANGE:
        // Limited to the outer window because the two calls already cover all live windows.
        if (isOuter) {
            WinAppWindow::freeAllContexts();
            WinAppWindow::remakeAllContexts();
        }
        break;
    case WM_SYSCOMMAND:
        // Neither the screen saver nor the monitor's power saving starts during the game.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) return 0;
        break;
    case WM_QUERYNEWPALETTE:
        return appWindow ? appWindow->onQueryNewPalette() : 0;
    case WM_PALETTECHANGED:
        // wParam names the window that changed the palette. Answering its own change would make
        // the window realize the palette again and again.
        if (appWindow && reinterpret_cast<HWND>(wParam) != window) appWindow->onPaletteChanged();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace vorlak
