/*
 * Builds the Windows versions of the platform objects behind the SystemFactory interface. The
 * display comes first, since the pixel-format request and the window are both made from it. The
 * window comes before the audio device, which is given the handle kept from the last window made.
 */
#include "system/SystemFactory.h"
#include "system/windows/WinAppWindow.h"
#include "system/windows/WinAudioDevice.h"
#include "system/windows/WinDisplayDevice.h"
#include "system/windows/WinVisualConfig.h"

namespace vorlak {

namespace {

/// The Windows factory: Win32, WGL and DirectSound behind every platform object.
class WinSystemFactory final : public SystemFactory {
public:
    std::unique_ptr<DisplayDevice> createDisplayDevice(std::string_view, std::string_view) override {
        auto display = std::make_unique<WinDisplayDevice>();
        if (!display->isValid()) return nullptr;
        return display;
    }

    std::unique_ptr<VisualConfig> createVisualConfig(DisplayDevice& display) override {
        // The cast is unchecked, so the display must be a WinDisplayDevice. The request shares its
        // window class, which build needs for a probe window.
        return std::make_unique<WinVisualConfig>(static_cast<WinDisplayDevice&>(display).getWindowClass());
    }

    std::unique_ptr<AppWindow> createAppWindow(DisplayDevice& display, VisualConfig& visual) override {
        auto window = std::make_unique<WinAppWindow>(static_cast<WinDisplayDevice&>(display),
                                                     static_cast<WinVisualConfig&>(visual));
        lastWindowHandle = window->getHandle();
        return window;
    }

    /// DirectSound's cooperative level belongs to the outer window of the last window made.
    std::unique_ptr<AudioDevice> createAudioDevice() override {
        return std::make_unique<WinAudioDevice>(lastWindowHandle);
    }

private:
    // Stays null until createAppWindow has run, so audio made earlier is given a null handle.
    HWND lastWindowHandle = nullptr;
};

} // namespace

std::unique_ptr<SystemFactory> makePlatformFactory() { return std::make_unique<WinSystemFactory>(); }

} // namespace vorlak
