#pragma once

/// The Linux audio device: SDL2's queued audio output.
///
/// The mixer's chunks go into SDL's queue; SDL's own thread hands them to the sound system. With
/// no sound system at all the output does not open and the game runs silent.

#include "system/sound/StreamingAudioDevice.h"

#include <cstdint>

namespace vorlak {

class SdlAudioDevice final : public StreamingAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;

    bool isOutputLow() override;

protected:
    bool openStream() override;
    void closeStream() override;
    void queueSamples(std::span<const std::int16_t> samples) override;
    void raiseThreadPriority() override;

private:
    std::uint32_t device = 0;
    bool playing = false;
};

} // namespace vorlak
