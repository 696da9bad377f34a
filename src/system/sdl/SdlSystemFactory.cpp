/*
 * Makes the SDL version of each platform object behind the SystemFactory interface;
 * makePlatformFactory is the one way in from outside.
 */
#include "system/AppWindow.h"
#include "system/SystemFactory.h"
#include "system/sdl/SdlAppWindow.h"
#include "system/sdl/SdlAudioDevice.h"
#include "system/sdl/SdlDisplayDevice.h"
#include "system/sdl/SdlVisualConfig.h"

namespace vorlak {

namespace {

/// The Linux factory: SDL behind every platform object.
class SdlSystemFactory final : public SystemFactory {
public:
    std::unique_ptr<DisplayDevice> createDisplayDevice(std::string_view, std::string_view) override {
        auto display = std::make_unique<SdlDisplayDevice>();
        // The display is destroyed again when video did not start, and the caller gets null.
        if (!display->isValid()) return nullptr;
        return display;
    }

    std::unique_ptr<VisualConfig> createVisualConfig(DisplayDevice&) override {
        return std::make_unique<SdlVisualConfig>();
    }

    // The casts are unchecked, so both arguments must be objects of the SDL classes, as this
    // factory's own methods make them. The window's constructor receives them by reference.
    std::unique_ptr<AppWindow> createAppWindow(DisplayDevice& display, VisualConfig& visual) override {
        return std::make_unique<SdlAppWindow>(static_cast<SdlDisplayDevice&>(display),
                                              static_cast<SdlVisualConfig&>(visual));
    }

    std::unique_ptr<AudioDevice> createAudioDevice() override { return std::make_unique<SdlAudioDevice>(); }
};

} // namespace

std::unique_ptr<SystemFactory> makePlatformFactory() { return std::make_unique<SdlSystemFactory>(); }

} // namespace vorlak
