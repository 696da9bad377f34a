#include "PlatformDevice.h"
#include "system/windows/WinAudioDevice.h"

namespace vorlak::testing {

// The test runner gives the program a null sound device.
std::unique_ptr<StreamingAudioDevice> makeSilentPlatformDevice() {
    return std::make_unique<WinAudioDevice>();
}

} // namespace vorlak::testing
