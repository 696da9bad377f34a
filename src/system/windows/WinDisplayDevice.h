#pragma once

/// The Windows display: the window class, the screen's modes and the message pump.
///
/// getEvent takes one message from the thread's queue and turns it into a window event. Activation
/// and deactivation reach the windows through the window procedure, which re-makes or destroys their
/// contexts and then posts the map or unmap message, so the game hears of them in queue order.

#include "system/DisplayDevice.h"
#include "system/DisplayModeList.h"
#include "system/windows/WinWindowClass.h"

#include <memory>
#include <vector>

namespace vorlak {

/// Private messages that the window procedure posts to the pump.
inline constexpr UINT kMapMessage = WM_APP;
inline constexpr UINT kUnmapMessage = WM_APP + 1;
inline constexpr UINT kQuitRequestMessage = WM_APP + 2;

class WinDisplayDevice final : public DisplayDevice {
public:
    WinDisplayDevice();
    ~WinDisplayDevice() override;

    bool isValid() const override { return windowClass->getInstance() != nullptr; }
    bool hasPendingEvent() override;
    bool getEvent(WindowEvent& event) override;

    /// A card that draws only full screen (the 3Dfx Glide library is loaded).
    bool isFullScreenOnly() const { return fullScreenOnly; }
    int getFullScreenWidth() const { return fullScreenWidth; }
    int getFullScreenHeight() const { return fullScreenHeight; }
    const std::shared_ptr<WinWindowClass>& getWindowClass() const { return windowClass; }

protected:
    bool applyResolution(int index) override;

private:
    void enumerateResolutions();
    /// Puts back the screen mode stored in the registry.
    static void restoreStartupMode();
    bool translateKeyMessage(const MSG& message, WindowEvent& event);

    std::shared_ptr<WinWindowClass> windowClass;
    bool fullScreenOnly = false;
    int fullScreenWidth = 640;
    int fullScreenHeight = 480;
    std::vector<DisplayModeRecord> modeTable; ///< parallel to the resolution list
};

} // namespace vorlak
