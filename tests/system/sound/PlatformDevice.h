#pragma once

/// The audio device of the system the tests run on, set to make no sound.

#include "system/sound/StreamingAudioDevice.h"

#include <memory>

namespace vorlak::testing {

std::unique_ptr<StreamingAudioDevice> makeSilentPlatformDevice();

} // namespace vorlak::testing
