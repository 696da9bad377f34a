/*
 * The sun and moon functions evaluate polynomials in centuries since 1900, correct them with sine
 * terms to get a position on the ecliptic, tilt it by the obliquity into equatorial axes, and let
 * equatorialToLocal turn it for the observer's place and time. getCelestialTransform packs that
 * same last turn into a matrix, so the stars move with the sun and moon. The colour and twilight
 * functions then read only the sun's z and choose a band or a blend by the thresholds in sky.
 * Nothing is kept between calls, so they may come in any order.
 */
#include "vorlak/scenery/SunAndMoon.h"

#include "base/Angles.h"

#include <cmath>
#include <numbers>

namespace vorlak {

namespace {

/// A full turn in double precision. Degrees become radians through the float factor, in single
/// precision as the series were tuned with.
constexpr double kFullTurn = 2.0 * std::numbers::pi;

/// Degrees to radians, wrapped into [0, 2 pi).
double wrappedRadians(double degrees) {
    // fmod keeps the sign of its first operand, so a negative angle needs a turn added: -90
    // degrees gives -1.571, then 4.712.
    const double angle = std::fmod(degrees * kRadiansPerDegree, kFullTurn);
    return angle < 0.0 ? angle + kFullTurn : angle;
}

double centuriesSince1900(double julianDate) {
    return (julianDate - sky::kJulian1900) / sky::kDaysPerCentury;
}

// Shared by the sun and the moon series. The cubic is nested, so no power of t is computed on its
// own.
double sunMeanAnomaly(double t) {
    return wrappedRadians(358.47583 + t * (35999.04975 + t * (-0.00015 + t * -0.0000033)));
}

double obliquity(double t) {
    return wrappedRadians(23.452294 + t * (-0.0130125 + t * (-0.00000164 + t * 0.000000503)));
}

/// The local hour angle of the vernal equinox; longitude is positive west.
double localSiderealAngle(double julianDate, float longitude) {
    // West is positive, so longitude is subtracted: at 90 degrees west the angle trails Greenwich
    // by a quarter turn. The result isn't wrapped, because the callers only take its sine and
    // cosine.
    return greenwichSiderealTime(julianDate) - static_cast<double>(longitude * kRadiansPerDegree);
}

// A pure rotation, so a unit vector stays one. The celestial pole (0, 0, 1) becomes (0, cosPhi,
// sinPhi): y points north, and at latitude 45 the pole stands at z = 0.707. m is the part of the
// vector lying along the observer's meridian in the equatorial plane.
SkyDirection equatorialToLocal(double xe, double ye, double ze, double julianDate, float latitude,
                               float longitude) {
    const double hourAngle = localSiderealAngle(julianDate, longitude);
    const double sinH = std::sin(hourAngle);
    const double cosH = std::cos(hourAngle);
    const double phi = latitude * kRadiansPerDegree;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double m = sinH * ye + cosH * xe;
    return {static_cast<float>(cosH * ye - sinH * xe), static_cast<float>(cosPhi * ze - sinPhi * m),
            static_cast<float>(sinPhi * ze + cosPhi * m)};
}

} // namespace

double greenwichSiderealTime(double julianDate) {
    // The Julian day of the preceding midnight: a date ending in .0 is noon.
    double midnight = std::floor(julianDate);
    // For 2451545.25 the fraction is below a half, so midnight is 2451544.5 and 18 hours have
    // passed; for 2451545.75 it is 2451545.5 and 6 hours.
    midnight += julianDate - midnight >= 0.5 ? 0.5 : -0.5;
    const double t0 = (midnight - sky::kJulian1900) / sky::kDaysPerCentury;
    const double g0 = std::fmod(6.6460656 + t0 * (2400.051262 + t0 * 0.00002581), 24.0);
    // Sidereal time gains almost four minutes a day on the clock, hence the factor on the elapsed
    // hours. g0 is already within a day but the sum may exceed 24, so the returned angle can be
    // more than a full turn.
    const double hours = (julianDate - midnight) * 24.0 * 1.002737908 + g0;
    return hours * 0.2617994;
}

SkyDirection getSunPosition(double julianDate, float latitude, float longitude) {
    const double t = centuriesSince1900(julianDate);
    const double meanLongitude = wrappedRadians(279.69668 + t * (36000.76892 + t * 0.0003025));
    const double anomaly = sunMeanAnomaly(t);
    // The difference between the sun's true and mean longitude, summed in degrees and converted
    // once at the end. With t = 0 and an anomaly of 90 degrees it is 1.91946 - 0.000293, about
    // 1.919 degrees.
    const double centre =
        ((1.91946 + t * (-0.004789 + t * -0.000014)) * std::sin(anomaly) +
         (0.020094 - 0.0001 * t) * std::sin(2.0 * anomaly) + 0.000293 * std::sin(3.0 * anomaly)) *
        kRadiansPerDegree;
    const double longitudeOnEcliptic = std::fmod(meanLongitude + centre, kFullTurn);
    const double tilt = obliquity(t);
    // The sun is taken to lie exactly on the ecliptic, so tilting only splits the sine between y
    // and z. At longitude 90 degrees and a tilt of 23.45 this gives (0, 0.917, 0.398).
    return equatorialToLocal(std::cos(longitudeOnEcliptic), std::cos(tilt) * std::sin(longitudeOnEcliptic),
                             std::sin(tilt) * std::sin(longitudeOnEcliptic), julianDate, latitude, longitude);
}

SkyDirection getMoonPosition(double julianDate, float latitude, float longitude) {
    const double t = centuriesSince1900(julianDate);
    const double meanLongitude =
        wrappedRadians(270.434164 + t * (481267.8831 + t * (-0.001133 + t * 0.0000019)));
    const double anomaly = wrappedRadians(296.104608 + t * (477198.8491 + t * (0.009192 + t * 0.0000144)));
    const double elongation =
        wrappedRadians(350.737486 + t * (445267.1142 + t * (-0.001436 + t * 0.0000019)));
    const double latitudeArgument =
        wrappedRadians(11.250889 + t * (483202.0251 + t * (-0.003211 + t * -0.0000003)));
    const double sunAnomaly = sunMeanAnomaly(t);
    // Scales only the term in the sun's anomaly below; at t = 1 it is about 0.9975.
    const double eccentricity = 1.0 - t * (0.002495 + t * 0.00000752);

    const double d = elongation;
    const double mp = anomaly;
    const double f = latitudeArgument;
    // A correction in degrees to the mean longitude, whereas latDegrees below is the whole
    // latitude, with no mean part to add.
    const double lonDegrees = 6.28875 * std::sin(mp) + 1.274018 * std::sin(2.0 * d - mp) +
                              0.658309 * std::sin(2.0 * d) + 0.213616 * std::sin(2.0 * mp) -
                              0.185596 * eccentricity * std::sin(sunAnomaly) - 0.114336 * std::sin(2.0 * f);
    const double latDegrees = 5.128189 * std::sin(f) + 0.280606 * std::sin(mp + f) +
                              0.277693 * std::sin(mp - f) + 0.173238 * std::sin(2.0 * d - f) +
                              0.055413 * std::sin(2.0 * d + f - mp) + 0.046272 * std::sin(2.0 * d - f - mp) +
                              0.032573 * std::sin(2.0 * d + f) + 0.017198 * std::sin(2.0 * mp + f);
    double lon = std::fmod(meanLongitude + lonDegrees * kRadiansPerDegree, kFullTurn);
    if (lon < 0.0) lon += kFullTurn;
    // A southern latitude wraps to just under a full turn, -5 degrees becoming 355. Only its sine
    // and cosine are used, so the result is the same.
    const double lat = wrappedRadians(latDegrees);

    const double tilt = obliquity(t);
    const double sinE = std::sin(tilt);
    const double cosE = std::cos(tilt);
    const double cosB = std::cos(lat);
    const double sinB = std::sin(lat);
    const double sinL = std::sin(lon);
    // The same tilt as for the sun, but with a latitude: sinB mixes into both y and z. With lat at
    // 0 it reduces to the sun's formula.
    return equatorialToLocal(cosB * std::cos(lon), cosE * cosB * sinL - sinE * sinB,
                             sinE * cosB * sinL + cosE * sinB, julianDate, latitude, longitude);
}

// Each column is what equatorialToLocal makes of one equatorial axis; the third, for the pole, is
// (0, cosPhi, sinPhi). A changed sign or axis there must be changed here too, or the stars part
// from the sun and moon.
CelestialMatrix getCelestialTransform(double julianDate, float latitude, float longitude) {
    const double hourAngle = localSiderealAngle(julianDate, longitude);
    const auto sinH = static_cast<float>(std::sin(hourAngle));
    const auto cosH = static_cast<float>(std::cos(hourAngle));
    const float phi = latitude * kRadiansPerDegree;
    const float sinPhi = std::sin(phi);
    const float cosPhi = std::cos(phi);
    return {-sinH, -cosH * sinPhi, cosH * cosPhi, 0.0f, //
            cosH,  -sinH * sinPhi, sinH * cosPhi, 0.0f, //
            0.0f,  cosPhi,         sinPhi,        0.0f, //
            0.0f,  0.0f,           0.0f,          1.0f};
}

// t isn't clamped: outside 0 to 1 it runs past the end colours, so callers pick the band first.
SkyColor lerpColor(const SkyColor& from, const SkyColor& to, float t) {
    return {(1.0f - t) * from[0] + t * to[0], (1.0f - t) * from[1] + t * to[1],
            (1.0f - t) * from[2] + t * to[2]};
}

SunLight getSunColor(const SkyDirection& sun) {
    const float z = sun[2];
    SunLight light{};
    if (z <= sky::kSunSet) {
        light.color = sky::kNoSun;
        light.brightness = 0.0f;
    } else if (z >= sky::kDay) {
        light.color = sky::kHighSun;
        light.brightness = 1.0f;
    } else if (z >= 0.0f) {
        // At z = 0.0435 f is 0.5, giving the colour (1.25, 1.01, 0.7) and half brightness.
        const float f = z / sky::kDay;
        light.color = lerpColor(sky::kLowSun, sky::kHighSun, f);
        light.brightness = f;
    } else {
        // Just under the horizon the sun still lights the scene: hold the ramp at its low end rather
        // than run it past the low-sun colour into negative light.
        light.color = sky::kLowSun;
        light.brightness = 0.0f;
    }
    // Ambient light has its own, longer ramp that starts well before sunrise: at z = -0.0415 it is
    // already halfway, (0.325, 0.4, 0.4), while the direct light is still kNoSun.
    if (z < sky::kDeepDusk) {
        light.ambient = sky::kNightAmbient;
    } else if (z >= sky::kDay) {
        light.ambient = sky::kDayAmbient;
    } else {
        light.ambient = lerpColor(sky::kNightAmbient, sky::kDayAmbient,
                                  (z - sky::kDeepDusk) / (sky::kDay - sky::kDeepDusk));
    }
    return light;
}

// Neighbouring bands meet in the same colours at their limits, so the sky doesn't jump as the sun
// moves. Moving a threshold or an end colour has to keep that on both sides.
SkyColors getSkyColors(const SkyDirection& sun) {
    const float z = sun[2];
    if (z < sky::kNight) return {sky::kNightSky, sky::kNightSky, sky::kNightSky, sky::kNightSky};
    if (z < sky::kDusk) {
        const SkyColor glow =
            lerpColor(sky::kNightSky, sky::kTwilightHorizon, (z - sky::kNight) / (sky::kDusk - sky::kNight));
        return {sky::kNightSky, glow, sky::kNightSky, sky::kNightSky};
    }
    if (z < 0.0f) {
        // kDusk is negative, so its negation is the band's width. At z = -0.0435 the glow is
        // halfway, (0.385, 0.12, 0.08).
        const SkyColor glow =
            lerpColor(sky::kTwilightHorizon, sky::kSunriseHorizon, (z - sky::kDusk) / -sky::kDusk);
        return {sky::kNightSky, glow, sky::kNightSky, sky::kNightSky};
    }
    if (z < sky::kDay) {
        const float f = z / sky::kDay;
        // The corners away from the sun start from the night colour, while the sun's side starts
        // from the sunrise red; both end at kDayHorizon.
        const SkyColor horizon = lerpColor(sky::kNightSky, sky::kDayHorizon, f);
        return {lerpColor(sky::kNightSky, sky::kDayZenith, f),
                lerpColor(sky::kSunriseHorizon, sky::kDayHorizon, f), horizon, horizon};
    }
    return {sky::kDayZenith, sky::kDayHorizon, sky::kDayHorizon, sky::kDayHorizon};
}

// Both limits are excluded, and fraction is left untouched when the answer is false. At z = 0 it
// is 0.25 / 0.337, about 0.74.
bool getTwilightFraction(const SkyDirection& sun, float& fraction) {
    const float z = sun[2];
    if (z <= sky::kNight || z >= sky::kDay) return false;
    fraction = (z - sky::kNight) / (sky::kDay - sky::kNight);
    return true;
}

bool areShadowsOn(const SkyDirection& sun) { return sun[2] > sky::kShadowHeight; }

// Exactly zero counts as up. Between kSunSet and zero this is true although getSunColor still
// gives the low-sun colour.
bool isSunBelowHorizon(const SkyDirection& sun) { return sun[2] < 0.0f; }

} // namespace vorlak
