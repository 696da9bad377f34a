#pragma once

/// The gamma curve that both window back ends load into the screen's colour ramp or palette.
///
/// A ramp maps each 8-bit colour level to a 16-bit output level, the same curve for red, green and
/// blue. Gamma above 1 brightens the darker levels.

#include <array>
#include <cstdint>

namespace vorlak {

using GammaRamp = std::array<std::uint16_t, 256>;

/// One intensity 0..1 through the curve, as an 8-bit level: 0 at or below 0, 255 at or above 1.
int gammaCorrect(float intensity, float gamma);

/// The ramp for a gamma: entry i is gammaCorrect(i / 255) in both bytes (so gamma 1 gives i x 257).
GammaRamp makeGammaRamp(float gamma);

/// The intensity 0..1 of one channel of a colour-index entry: the channel's bits of the index, shifted
/// down and scaled by the largest value they hold.
float colorComponent(unsigned index, int bits, int shift);

} // namespace vorlak
