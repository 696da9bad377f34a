#pragma once

/// The constants of the circle in single precision: pi, its multiple and half, and the factors
/// between degrees and radians.
///
/// Every client computes shot paths, tank motion and robot steering in floats and must get the
/// same bits, so all of them take these one values. Each is worked out from the float pi, so
/// degrees per radian is one step below the float nearest to 180 / pi. Double-precision code
/// takes std::numbers::pi instead.

#include <numbers>

namespace vorlak {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kHalfPi = 0.5f * kPi;
inline constexpr float kRadiansPerDegree = kPi / 180.0f;
inline constexpr float kDegreesPerRadian = 180.0f / kPi;

} // namespace vorlak
