#pragma once

/// The SDL display: the screen's modes, and the event queue turned into window events.
///
/// SDL switches the screen's mode only for a full-screen window, so a mode chosen while the window has
/// a frame takes effect when it goes full screen. Minimising deactivates the window (its context goes,
/// the game gets an unmap event) and restoring activates it again (a new context, a map event); a
/// full-screen window minimises when it loses the focus.

#include "system/DisplayDevice.h"
#include "system/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vorlak {

class SdlAppWindow;

class SdlDisplayDevice final : public DisplayDevice {
public:
    SdlDisplayDevice();
    ~SdlDisplayDevice() override;

    bool isValid() const override { return videoStarted; }
    bool hasPendingEvent() override;
    bool getEvent(WindowEvent& event) override;

    /// The SDL mode of the current resolution, nothing while it is the desktop's own.
    const SDL_DisplayMode* getSwitchedMode() const;

    void addWindow(SdlAppWindow* window);
    void removeWindow(SdlAppWindow* window);

protected:
    bool applyResolution(int index) override;

private:
    void listModes();
    /// False, with video stopped again, for a driver that shows nothing unless it was asked for.
    static bool isVisibleDriver();
    SdlAppWindow* findWindow(std::uint32_t windowId) const;
    bool translateWindowEvent(const SDL_WindowEvent& in, WindowEvent& event);
    bool translateKey(const SDL_KeyboardEvent& in, WindowEvent& event);

    bool videoStarted = false;
    std::vector<SDL_DisplayMode> modes; ///< parallel to the resolution list
    std::vector<SdlAppWindow*> windows;
    SdlKeyTranslator keys;
};

} // namespace vorlak
