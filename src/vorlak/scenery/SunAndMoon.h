#pragma once

/// Where the sun and the moon stand in the local sky, how the star sphere turns above the player,
/// and the colours of sunlight, ambient light and sky that follow from the sun's height.
///
/// The sky follows the real clock: from a Julian date and the observer's latitude and longitude (in
/// degrees, longitude positive west) these give unit directions in the local frame, z up, z being the
/// sine of the height above the horizon. The series are the classic low-precision ones, good to a
/// few hundredths of a degree for the sun and a few tenths for the moon, which is far more than a
/// sky painted on a pyramid can show. Everything here is pure computation.

#include <array>

namespace vorlak {

using SkyDirection = std::array<float, 3>;
using SkyColor = std::array<float, 3>;
/// Column order, for glMultMatrixf.
using CelestialMatrix = std::array<float, 16>;

namespace sky {
inline constexpr double kJulian1900 = 2415020.0;
inline constexpr double kDaysPerCentury = 36525.0;

inline constexpr SkyColor kNightSky{0.04f, 0.04f, 0.08f};
inline constexpr SkyColor kDayZenith{0.25f, 0.55f, 0.86f};
inline constexpr SkyColor kDayHorizon{0.43f, 0.75f, 0.95f};
inline constexpr SkyColor kTwilightHorizon{0.3f, 0.12f, 0.08f};
inline constexpr SkyColor kSunriseHorizon{0.47f, 0.12f, 0.08f};
inline constexpr SkyColor kLowSun{0.75f, 0.27f, 0.0f};
inline constexpr SkyColor kHighSun{1.75f, 1.75f, 1.4f};
inline constexpr SkyColor kNoSun{0.4f, 0.4f, 0.4f};
inline constexpr SkyColor kNightAmbient{0.3f, 0.3f, 0.3f};
inline constexpr SkyColor kDayAmbient{0.35f, 0.5f, 0.5f};

/// Heights of the sun (its z) where the sky changes.
inline constexpr float kNight = -0.25f;
inline constexpr float kDeepDusk = -0.17f;
inline constexpr float kDusk = -0.087f;
/// Below this the sun no longer lights the scene; a moon above it still does.
inline constexpr float kSunSet = -0.009f;
inline constexpr float kDay = 0.087f;
inline constexpr float kShadowHeight = 0.0435f;
} // namespace sky

/// Greenwich mean sidereal time in radians.
double greenwichSiderealTime(double julianDate);

SkyDirection getSunPosition(double julianDate, float latitude, float longitude);
SkyDirection getMoonPosition(double julianDate, float latitude, float longitude);
/// Turns equatorial directions (x towards the vernal equinox, z towards the celestial north pole)
/// into the local frame.
CelestialMatrix getCelestialTransform(double julianDate, float latitude, float longitude);

struct SunLight {
    SkyColor color;
    SkyColor ambient;
    /// 0 with the sun down, 1 once it stands high; never below 0.
    float brightness;
};
SunLight getSunColor(const SkyDirection& sun);

/// Zenith, sun-side horizon, and the two other horizon corners.
using SkyColors = std::array<SkyColor, 4>;
SkyColors getSkyColors(const SkyDirection& sun);

/// True while the sky is between night and day, with how far along it is, 0 to 1.
bool getTwilightFraction(const SkyDirection& sun, float& fraction);
bool areShadowsOn(const SkyDirection& sun);
bool isSunBelowHorizon(const SkyDirection& sun);

SkyColor lerpColor(const SkyColor& from, const SkyColor& to, float t);

} // namespace vorlak
