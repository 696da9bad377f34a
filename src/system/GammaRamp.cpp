/*
 * Raises an intensity to the power 1/gamma and rounds it to an 8-bit level, from which the ramp is
 * filled.
 */
#include "system/GammaRamp.h"

#include <cmath>

namespace vorlak {

int gammaCorrect(float intensity, float gamma) {
    // The comparisons also send a NaN intensity to 0 rather than into the integer conversion.
    if (!(intensity > 0.0f)) return 0;
    if (intensity >= 1.0f) return 255;
    // With gamma 2, intensity 0.25 becomes 0.5 * 255 + 0.5 = 128.
    const float level = std::pow(intensity, 1.0f / gamma) * 255.0f + 0.5f;
    if (!(level > 0.0f)) return 0;
    if (level >= 255.0f) return 255;
    return static_cast<int>(level);
}

GammaRamp makeGammaRamp(float gamma) {
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i) {
        const int level = gammaCorrect(static_cast<float>(i) / 255.0f, gamma);
        ramp[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(level * 257);
    }
    return ramp;
}

float colorComponent(unsigned index, int bits, int shift) {
    // These limits keep both shifts defined and the mask nonzero, so the division below cannot be
    // by zero.
    if (bits <= 0 || bits >= 32 || shift < 0 || shift >= 32) return 0.0f;
    const unsigned mask = (1u << bits) - 1u;
    return static_cast<float>((index >> shift) & mask) / static_cast<float>(mask);
}

} // namespace vorlak
