#pragma once

/// The mixer computes in floats on the scale of 16-bit samples; the outputs take 16-bit integers.

#include <cstdint>
#include <span>

namespace vorlak {

/// One mixed value as a 16-bit sample: clipped to -32767..32767, otherwise truncated towards 0.
/// A value that is not a number is silence.
constexpr std::int16_t toSample16(float value) {
    if (!(value == value)) return 0;
    if (value < -32767.0f) return -32767;
    if (value > 32767.0f) return 32767;
    return static_cast<std::int16_t>(value);
}

/// Converts as many values as both spans hold; returns how many that was.
inline std::size_t toSamples16(std::span<const float> values, std::span<std::int16_t> samples) {
    const std::size_t count = values.size() < samples.size() ? values.size() : samples.size();
    for (std::size_t i = 0; i < count; ++i) samples[i] = toSample16(values[i]);
    return count;
}

} // namespace vorlak
