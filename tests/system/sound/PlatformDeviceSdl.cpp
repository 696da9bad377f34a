#include "PlatformDevice.h"
#include "system/sdl/SdlAudioDevice.h"

#include <cstdlib>

namespace vorlak::testing {

std::unique_ptr<StreamingAudioDevice> makeSilentPlatformDevice() {
    // SDL's dummy driver consumes the queue in real time and plays nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return std::make_unique<SdlAudioDevice>();
}

} // namespace vorlak::testing
