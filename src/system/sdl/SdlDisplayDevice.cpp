/*
 * Starts SDL's video system, builds the list of display modes and translates SDL events into
 * WindowEvents. The constructor settles videoStarted, and event polling and the destructor depend
 * on it. Windows add and remove themselves, and that list serves both to match an event's window
 * ID to its object and to switch full-screen windows to another mode. getEvent passes window
 * changes and keys to two helpers; minimising and restoring also take down or remake the window's
 * context on the way.
 */
#include "system/sdl/SdlDisplayDevice.h"

#include "system/DisplayModeList.h"
#include "system/KeyTables.h"
#include "system/WindowEvent.h"
#include "system/sdl/SdlAppWindow.h"
#include "system/sdl/SdlKeyMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vorlak {

namespace {

// The mode list is built from this SDL display index alone.
constexpr int kDisplay = 0;

DisplayModeRecord recordOf(const SDL_DisplayMode& mode) {
    // SDL_BITSPERPIXEL counts the meaningful bits, not the storage: SDL_PIXELFORMAT_RGB888 gives
    // 24 although a pixel takes 4 bytes.
    return {mode.w, mode.h, mode.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
}

// Other buttons yield None, which makes getEvent drop the event.
SpecialKey mouseButtonCode(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return SpecialKey::LeftMouse;
    case SDL_BUTTON_MIDDLE:
        return SpecialKey::MiddleMouse;
    case SDL_BUTTON_RIGHT:
        return SpecialKey::RightMouse;
    default:
        return SpecialKey::None;
    }
}

/// Takes the text-input event that SDL queues right behind a key press, when it is there.
TypedText takeTypedText() {
    SDL_Event next;
    // Peeks over the full range of types, so it sees the very next event. Asking for text events
    // alone could pick up text that belongs to a later key press.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return {};
    if (next.type != SDL_TEXTINPUT) return {};
    // The head of the queue is known to be a text event, so this removes exactly the one just
    // seen.
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return TypedText{true, singleTextCharacter(next.text.text)};
}

} // namespace

SdlDisplayDevice::SdlDisplayDevice() {
    // The game installs its own signal handlers; SDL's would turn Ctrl+C in the terminal into a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The display minimises a full-screen window itself, so that it can take its context down first.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Lets the click that gives the window focus also arrive as a button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // isVisibleDriver runs only after a successful start and shuts video down itself when it
    // returns false, so the destructor must not do so again.
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && isVisibleDriver();
    if (videoStarted) listModes();
}

bool SdlDisplayDevice::isVisibleDriver() {
    // Without a screen SDL falls back to drivers that show nothing; a game that nobody can see is
    // no display, unless the player asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!invisible || std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

SdlDisplayDevice::~SdlDisplayDevice() {
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Fills modes and the resolution list in parallel: an index into one is the same index into the
// other, which getSwitchedMode and applyResolution rely on. If the desktop mode cannot be read,
// both are left as they were.
void SdlDisplayDevice::listModes() {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(kDisplay, &desktop) != 0) return;
    const int desktopBits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));

    std::vector<SDL_DisplayMode> offered;
    std::vector<DisplayModeRecord> records;
    const int count = SDL_GetNumDisplayModes(kDisplay);
    // SDL reports an error as a negative count, and the loop then does not run.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(kDisplay, i, &mode) != 0) continue;
        offered.push_back(mode);
        records.push_back(recordOf(mode));
    }
    std::vector<DisplayModeRecord> kept = selectDisplayModes(records, true, desktopBits);
    std::optional<int> inUse = findModeInUse(kept, desktop.w, desktop.h, desktopBits);
    // When the desktop's mode is not among those kept, the list shrinks to that one mode, as entry
    // 0 with refresh rate 0.
    if (!inUse) {
        kept = {DisplayModeRecord{desktop.w, desktop.h, 0, desktopBits}};
        auto list = makeResolutions(kept);
        list[0]->name = "default";
        modes = {desktop};
        storeResolutions(std::move(list), 0);
        return;
    }
    // Finds the SDL mode behind each kept record, because SDL needs its own structure to switch. A
    // record without a match gets the desktop mode, which keeps the indices aligned.
    for (const DisplayModeRecord& record : kept) {
        const auto found = std::find_if(offered.begin(), offered.end(), [&](const SDL_DisplayMode& mode) {
            DisplayModeRecord offeredRecord = recordOf(mode);
            // A rate of 1 is compared as 0, so a mode offered at 1 matches a kept record with rate
            // 0.
            if (offeredRecord.refreshRate == 1) offeredRecord.refreshRate = 0;
            return offeredRecord == record;
        });
        modes.push_back(found != offered.end() ? *found : desktop);
    }
    storeResolutions(makeResolutions(kept), *inUse);
}

// Null means that the desktop's mode stays: nothing is selected, the default is selected, or the
// index is invalid. The pointer leads into modes and holds only while that vector is unchanged.
const SDL_DisplayMode* SdlDisplayDevice::getSwitchedMode() const {
    const int current = getCurrentResolution();
    if (current < 0 || current == getDefaultResolution() || !isValidResolution(current)) return nullptr;
    return &modes[static_cast<std::size_t>(current)];
}

// The index must be valid for modes; it is not checked here. Windowed windows are skipped, since
// setFullScreen asks for the chosen mode when they change over. With no full-screen window the
// call succeeds without doing anything.
bool SdlDisplayDevice::applyResolution(int index) {
    const SDL_DisplayMode& mode = modes[static_cast<std::size_t>(index)];
    const bool desktopMode = index == getDefaultResolution();
    for (SdlAppWindow* window : windows) {
        if (!window->isFullScreen()) continue;
        if (desktopMode) {
            if (SDL_SetWindowFullscreen(window->getHandle(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                return false;
        } else if (SDL_SetWindowDisplayMode(window->getHandle(), &mode) != 0 ||
                   SDL_SetWindowFullscreen(window->getHandle(), SDL_WINDOW_FULLSCREEN) != 0) {
            return false;
        }
    }
    return true;
}

void SdlDisplayDevice::addWindow(SdlAppWindow* window) { windows.push_back(window); }

void SdlDisplayDevice::removeWindow(SdlAppWindow* window) { std::erase(windows, window); }

SdlAppWindow* SdlDisplayDevice::findWindow(std::uint32_t windowId) const {
    for (SdlAppWindow* window : windows) {
        if (window->getWindowId() == windowId) return window;
    }
    return nullptr;
}

bool SdlDisplayDevice::hasPendingEvent() {
    if (!videoStarted) return false;
    // SDL_PeepEvents does not collect input from the system, so the queue is pumped first. With a
    // null buffer it just counts. A true result can still be followed by false from getEvent, when
    // the waiting event is of a kind that is ignored.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Takes at most one SDL event from the queue. False means either an empty queue or an event with
// nothing to report, and event.window may have been set even then. Fields that a type does not use
// are left alone, so the caller should pass a fresh record.
bool SdlDisplayDevice::getEvent(WindowEvent& event) {
    SDL_Event in;
    if (!videoStarted || SDL_PollEvent(&in) == 0) return false;
    switch (in.type) {
    case SDL_QUIT:
        event.type = WindowEventType::Quit;
        return true;
    case SDL_WINDOWEVENT:
        event.window = findWindow(in.window.windowID);
        return translateWindowEvent(in.window, event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.window = findWindow(in.key.windowID);
        return translateKey(in.key, event);
    case SDL_MOUSEMOTION:
        event.window = findWindow(in.motion.windowID);
        event.type = WindowEventType::Motion;
        event.x = in.motion.x;
        event.y = in.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SpecialKey code = mouseButtonCode(in.button.button);
        if (code == SpecialKey::None) return false;
        event.window = findWindow(in.button.windowID);
        event.type = in.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::KeyPress : WindowEventType::KeyRelease;
        event.key = mouseButtonEvent(code);
        return true;
    }
    default:
        return false;
    }
}

bool SdlDisplayDevice::translateWindowEvent(const SDL_WindowEvent& in, WindowEvent& event) {
    // getEvent has already set event.window from findWindow, so it is null or an SdlAppWindow and
    // the downcast holds.
    auto* window = static_cast<SdlAppWindow*>(event.window);
    switch (in.event) {
    case SDL_WINDOWEVENT_CLOSE:
        event.type = WindowEventType::Quit;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        event.type = WindowEventType::Redraw;
        return true;
    // SDL sends this for size changes made by the program as well as by the user.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.type = WindowEventType::Resize;
        event.width = in.data1;
        event.height = in.data2;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        // deactivate returns false if there was no context to destroy, so a repeated minimise
        // gives no second Unmap.
        if (!window || !window->deactivate()) return false;
        event.type = WindowEventType::Unmap;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Restoring can bring both events. The first to arrive remakes the context and yields Map;
        // the other finds it in place and is dropped.
        if (!window || !window->activate()) return false;
        event.type = WindowEventType::Map;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // This only asks for the minimising; the context goes when SDL_WINDOWEVENT_MINIMIZED
        // arrives.
        if (window && window->isFullScreen()) SDL_MinimizeWindow(window->getHandle());
        return false;
    default:
        return false;
    }
}

bool SdlDisplayDevice::translateKey(const SDL_KeyboardEvent& in, WindowEvent& event) {
    const bool press = in.type == SDL_KEYDOWN;
    // The text that belongs to a press is taken with it even when the key gives no event, so that
    // it does not arrive later on its own.
    const TypedText typed = press ? takeTypedText() : TypedText{};
    // A release passes an empty TypedText, so its character does not come from text input.
    const std::optional<KeyEvent> key = keys.translate(in.keysym, press, typed);
    if (!key) return false;
    event.type = press ? WindowEventType::KeyPress : WindowEventType::KeyRelease;
    event.key = *key;
    return true;
}

} // namespace vorlak
