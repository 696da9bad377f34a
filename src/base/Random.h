#pragma once

/// The program's one source of random numbers: 15-bit values, 0 to 32767.
///
/// Drawing, effects and game code all draw from this one process-wide generator, so the range
/// and the sequence are the same on every system (the C library's rand() differs by platform).
/// A value k is used as the fraction k / 32768 in [0, 1).

#include <cstdint>

namespace vorlak {

inline constexpr int kRandomRange = 32768;

/// Restarts the process-wide sequence from a seed.
void seedRandom(std::uint32_t seed);

/// The next value of the process-wide sequence, 0 to 32767.
int randomValue();

/// The next value as a fraction in [0, 1): randomValue() / 32768.
float randomFraction();

} // namespace vorlak
