#pragma once

/// The game's sound effects: one recipe a file, each synthesised from noise, oscillators,
/// filters and envelopes, then mastered to a common loudness.

#include "Synth.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorlak::datagen {

struct SoundEffect {
    std::string_view name; ///< file name without extension
    synth::Signal (*render)();
    /// Loudness of the loudest 50 ms, in dB below full scale, before the peak limit.
    double loudness;
};

/// Every sound file the game loads, in the order of its effect table (shared files once).
std::span<const SoundEffect> soundEffects();

/// The effect's samples as written: DC removed, levelled, peaks kept below full scale, faded in
/// and out over a few milliseconds so that starting or stopping it never clicks.
std::vector<std::int16_t> makeSound(const SoundEffect& effect);

/// Levels of finished samples, in dB below full scale.
struct SoundLevels {
    double peak;
    double rms;
    double loudest; ///< RMS of the loudest 50 ms
};
SoundLevels measureLevels(std::span<const std::int16_t> samples);

} // namespace vorlak::datagen
