/*
 * Builds the two copies of an effect that the mixer reads, halved stereo and zero-padded mono, and
 * gives no sample when the input cannot be used.
 */
#include "system/sound/SoundSample.h"

#include <limits>
#include <new>

namespace vorlak {

namespace {
constexpr double kSpeedOfSound = 343.0;
constexpr double kEarSpacing = 0.1;
} // namespace

// At 44100 frames per second the ear delay is 12.86 frames; adding 1.5 and cutting the fraction
// gives 14.
int soundPadFrames(int outputRate) {
    return static_cast<int>(outputRate * kEarSpacing / kSpeedOfSound + 1.5);
}

std::optional<SoundSample> prepareSoundSample(std::span<const float> stereoFrames, int outputRate) {
    const std::size_t frames = stereoFrames.size() / 2;
    const int pad = soundPadFrames(outputRate);
    // The upper limit keeps valueCount and the indices into the padded data within int.
    if (frames == 0 || outputRate <= 0 ||
        frames > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2 - pad))
        return std::nullopt;

    SoundSample sample;
    sample.frames = static_cast<int>(frames);
    sample.valueCount = 2 * sample.frames;
    sample.lastIndex = sample.frames - 1;
    sample.duration = static_cast<double>(sample.frames) / outputRate;
    sample.pad = pad;
    try {
        sample.stereo.resize(2 * frames);
        sample.padded.assign(frames + 2 * static_cast<std::size_t>(pad), 0.0f);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // A file frame of 0.8 and 0.4 becomes 0.4 and 0.2 in stereo, and 0.3 in mono.
    for (std::size_t i = 0; i < 2 * frames; ++i) sample.stereo[i] = stereoFrames[i] * 0.5f;
    for (std::size_t i = 0; i < frames; ++i)
        sample.padded[i + static_cast<std::size_t>(pad)] =
            (sample.stereo[2 * i] + sample.stereo[2 * i + 1]) * 0.5f;
    return sample;
}

} // namespace vorlak
