#pragma once

/// Makes the platform objects: the display, the pixel format, the window and the audio device.
///
/// Each system supplies one factory; the build picks it, so the game never names a platform. The
/// caller owns what the creators return, except the audio device, which getAudioDevice makes once
/// and keeps for the life of the process.

#include <memory>
#include <string_view>

namespace vorlak {

class AppWindow;
class AudioDevice;
class DisplayDevice;
class VisualConfig;

class SystemFactory {
public:
    SystemFactory() = default;
    SystemFactory(const SystemFactory&) = delete;
    SystemFactory& operator=(const SystemFactory&) = delete;
    virtual ~SystemFactory() = default;

    /// The platform's factory, made on first use. The game deletes it at exit through
    /// destroyInstance; nothing uses it afterwards.
    static SystemFactory& getInstance();
    static void destroyInstance();

    /// Null when the display cannot be made valid. Both texts are hints that a platform may ignore.
    virtual std::unique_ptr<DisplayDevice> createDisplayDevice(std::string_view displayName = {},
                                                               std::string_view videoFormat = {}) = 0;
    virtual std::unique_ptr<VisualConfig> createVisualConfig(DisplayDevice& display) = 0;
    /// Returned even when the window is not valid: the caller tests AppWindow::isValid.
    virtual std::unique_ptr<AppWindow> createAppWindow(DisplayDevice& display, VisualConfig& visual) = 0;
    virtual std::unique_ptr<AudioDevice> createAudioDevice() = 0;
};

/// The platform's own factory; each back end defines it.
std::unique_ptr<SystemFactory> makePlatformFactory();

/// The audio device, made through the factory on first use and never deleted. Not to be called before
/// the first window exists: a platform may bind its output to that window.
AudioDevice& getAudioDevice();

} // namespace vorlak
