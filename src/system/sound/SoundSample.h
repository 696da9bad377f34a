#pragma once

/// One sound effect as the mixer plays it.
///
/// Own sounds play the stereo data as it is; placed sounds read a mono copy once for each ear,
/// each at its own delay. The mono copy has a few zeros on both sides, as many frames as the
/// largest delay between the ears and a margin, so that either ear may read a little before the
/// start or past the end.

#include <optional>
#include <span>
#include <vector>

namespace vorlak {

struct SoundSample {
    int valueCount = 0; ///< 2 x frames; 0 while the effect is not loaded
    int frames = 0;
    double lastIndex = 0;      ///< frames - 1: the read position at which a placed sound ends
    double duration = 0;       ///< seconds at the output rate
    int pad = 0;               ///< zeros on each side of the mono data
    std::vector<float> stereo; ///< interleaved left, right, each half the file's value
    std::vector<float> padded; ///< pad zeros, frames mono values, pad zeros

    bool isLoaded() const { return valueCount != 0; }
    /// The mono value at a frame index, which may lie in the padding.
    float mono(int frame) const { return padded[static_cast<std::size_t>(frame + pad)]; }
};

/// Zeros on each side of the mono data at an output rate: the delay between the ears (0.1 units
/// apart, at 343 units per second) in frames, and a margin.
int soundPadFrames(int outputRate);

/// Prepares file frames (interleaved stereo) for mixing at the output rate, sample for sample.
/// Nothing when the frames are empty or the data cannot be allocated.
std::optional<SoundSample> prepareSoundSample(std::span<const float> stereoFrames, int outputRate);

} // namespace vorlak
