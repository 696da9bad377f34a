#include "vorlak/scenery/SunAndMoon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace vorlak {
namespace {

constexpr double kPi = 3.141592653589793;

double degrees(double radians) { return radians * 180.0 / kPi; }

/// The height above the horizon, in degrees, of a local direction.
double heightOf(const SkyDirection& direction) { return degrees(std::asin(direction[2])); }

/// The angle between two directions, in degrees.
double separation(const SkyDirection& a, const SkyDirection& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return degrees(std::acos(std::fmax(-1.0, std::fmin(1.0, dot))));
}

double length(const SkyDirection& d) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); }

// Julian dates, from the civil calendar: 2000 January 1.5 UT is 2451545.0.
constexpr double kJ2000 = 2451545.0;

TEST(SunAndMoonTest, SiderealTimeAtTheEpochs) {
    // Greenwich mean sidereal time at 2000 January 1, 12h UT is 18h 41m 50.55s, 280.4606 degrees
    // (the IAU 1982 expression, a different series from the one used here).
    EXPECT_NEAR(degrees(greenwichSiderealTime(kJ2000)), 280.4606, 0.01);
    // A date ending in .0 is noon: at 1900 January 0.5 the preceding midnight is half a day earlier, so
    // the time is 12 sidereal hours past the value at that midnight, half a day before the epoch.
    const double t0 = -0.5 / 36525.0;
    const double midnight = 6.6460656 + t0 * (2400.051262 + t0 * 0.00002581);
    EXPECT_NEAR(greenwichSiderealTime(sky::kJulian1900), (midnight + 12.0 * 1.002737908) * 0.2617994, 1e-9);
}

// At the north pole the sun's height is its declination, whatever the hour.
struct DeclinationCase {
    const char* what;
    double julianDate;
    double declination;
};

TEST(SunAndMoonTest, SunDeclinationAtEquinoxesAndSolstices) {
    // Instants of the seasons in 2000 (UT) and the sun's apparent declination then: 0 at an equinox,
    // plus or minus the obliquity 23.439 degrees at a solstice.
    const DeclinationCase cases[] = {
        {"March equinox, 2000 March 20 07:35", 2451623.8160, 0.0},
        {"June solstice, 2000 June 21 01:48", 2451716.575, 23.439},
        {"September equinox, 2000 September 22 17:28", 2451810.2278, 0.0},
        {"December solstice, 2000 December 21 13:37", 2451900.0674, -23.439},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SkyDirection sun = getSunPosition(c.julianDate, 90.0f, 0.0f);
        EXPECT_NEAR(length(sun), 1.0, 1e-5);
        EXPECT_NEAR(heightOf(sun), c.declination, 0.05);
    }
}

TEST(SunAndMoonTest, NoonHeightFollowsLatitudeAndLongitude) {
    // 2000 June 21: declination +23.44 degrees; the equation of time is -1.7 minutes, so the sun
    // crosses the meridian of Greenwich at 12:02 UT and, 15 degrees an hour, that of 90 degrees
    // west at 18:02 UT. The noon height is 90 less the distance of latitude from declination.
    const double june21 = 2451716.5;
    const struct {
        float latitude, longitude;
        double hoursUt;
    } places[] = {{51.48f, 0.0f, 12.03}, {30.0f, 90.0f, 18.03}, {-33.9f, -151.2f, 1.95}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.latitude);
        const SkyDirection noon =
            getSunPosition(june21 + place.hoursUt / 24.0, place.latitude, place.longitude);
        const SkyDirection midnight =
            getSunPosition(june21 + place.hoursUt / 24.0 + 0.5, place.latitude, place.longitude);
        EXPECT_NEAR(heightOf(noon), 90.0 - std::fabs(place.latitude - 23.44), 0.2);
        EXPECT_GT(noon[2], midnight[2]);
    }
}

TEST(SunAndMoonTest, MoonFullAndNewAtEclipses) {
    // A lunar eclipse puts the moon opposite the sun, a solar one in front of it. The total lunar
    // eclipse of 2000 January 21 had its greatest phase at 04:44 UT; the total solar eclipse of
    // 1999 August 11 at 11:03 UT. The series is good to about 0.3 degrees, and the eclipses'
    // geometry allows half a degree more from the exact line.
    const double lunarEclipse = 2451564.5 + 4.733 / 24.0;
    const double solarEclipse = 2451401.5 + 11.05 / 24.0;
    EXPECT_GT(
        separation(getSunPosition(lunarEclipse, 40.0f, 75.0f), getMoonPosition(lunarEclipse, 40.0f, 75.0f)),
        179.0);
    EXPECT_LT(
        separation(getSunPosition(solarEclipse, 48.0f, -10.0f), getMoonPosition(solarEclipse, 48.0f, -10.0f)),
        1.0);
    // A week later the moon stands at about right angles to the sun.
    const double quarter = lunarEclipse + 7.4;
    EXPECT_NEAR(separation(getSunPosition(quarter, 0.0f, 0.0f), getMoonPosition(quarter, 0.0f, 0.0f)), 90.0,
                8.0);
}

TEST(SunAndMoonTest, MoonDeclinationAtTheStandstills) {
    // At the major standstill of 2006 the moon's declination swung out to about +-28.6 degrees (the
    // obliquity 23.44 plus the orbit's inclination 5.15) every month; at the minor one of 1997 only
    // to about +-18.3 (23.44 less 5.15). One sidereal month from 2006 September 1 and 1997 March 1.
    const auto extremes = [](double start) {
        double highest = -90.0;
        double lowest = 90.0;
        for (double jd = start; jd < start + 27.4; jd += 0.02) {
            const double height = heightOf(getMoonPosition(jd, 90.0f, 0.0f));
            highest = std::fmax(highest, height);
            lowest = std::fmin(lowest, height);
        }
        return std::pair{highest, lowest};
    };
    const auto [major, majorLow] = extremes(2453979.5);
    EXPECT_NEAR(major, 28.6, 0.6);
    EXPECT_NEAR(majorLow, -28.6, 0.6);
    const auto [minor, minorLow] = extremes(2450508.5);
    EXPECT_NEAR(minor, 18.3, 0.8);
    EXPECT_NEAR(minorLow, -18.3, 0.8);
}

TEST(SunAndMoonTest, CelestialTransformAgreesWithThePositions) {
    // The transform turns the sun's equatorial direction (from its right ascension and declination)
    // into the same local direction as the position routine. At the March equinox the sun stands at
    // the vernal equinox itself, x of the celestial frame.
    const double jd = 2451623.8160;
    for (const float latitude : {-60.0f, 0.0f, 45.0f}) {
        const CelestialMatrix m = getCelestialTransform(jd, latitude, 30.0f);
        const SkyDirection turned{m[0], m[1], m[2]};
        EXPECT_LT(separation(turned, getSunPosition(jd, latitude, 30.0f)), 0.1);
        // The pole stands at the height of the latitude.
        EXPECT_NEAR(heightOf({m[8], m[9], m[10]}), latitude, 1e-3);
    }
}

TEST(SunAndMoonTest, StarSphereTurnsWithSiderealTime) {
    // Betelgeuse (RA 5h 55m 10s, Dec +7 24') over Greenwich on 2000 January 15 at 22:00 UT: the
    // mean sidereal time is 5.6463 h (from 18.697374558 h + 24.06570982 h a day since J2000.0), the
    // hour angle -0.2732 h, so the star stands 45.80 degrees up at azimuth 174.17, just east of
    // south (spherical trigonometry of the star's hour angle, declination and the latitude).
    const CelestialMatrix m = getCelestialTransform(2451559.5 - 2.0 / 24.0, 51.48f, 0.0f);
    const double ra = 5.9195 * kPi / 12.0;
    const double dec = 7.407 * kPi / 180.0;
    const double e[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    SkyDirection local{};
    for (int row = 0; row < 3; ++row)
        local[row] = static_cast<float>(m[row] * e[0] + m[4 + row] * e[1] + m[8 + row] * e[2]);
    EXPECT_NEAR(heightOf(local), 45.80, 0.1);
    // Local y is north and x east: the azimuth from north through east.
    EXPECT_NEAR(degrees(std::atan2(local[0], local[1])), 174.17, 0.2);
}

TEST(SunAndMoonTest, SunColourAndBrightness) {
    const struct {
        float z;
        SkyColor color;
        float brightness;
    } cases[] = {
        {-0.5f, sky::kNoSun, 0.0f},
        {-0.009f, sky::kNoSun, 0.0f},
        {-0.005f, sky::kLowSun, 0.0f},
        {0.0f, sky::kLowSun, 0.0f},
        {0.05f, lerpColor(sky::kLowSun, sky::kHighSun, 0.5747f), 0.5747f},
        {0.087f, sky::kHighSun, 1.0f},
        {0.9f, sky::kHighSun, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        const SunLight light = getSunColor({0.0f, 0.0f, c.z});
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(light.color[i], c.color[i], 1e-3);
        EXPECT_NEAR(light.brightness, c.brightness, 1e-3);
        EXPECT_GE(light.color[2], 0.0f);
    }
    const SkyColor dawnAmbient = lerpColor(sky::kNightAmbient, sky::kDayAmbient, 0.8560f);
    EXPECT_NEAR(getSunColor({0.0f, 0.0f, 0.05f}).ambient[1], dawnAmbient[1], 1e-3);
    EXPECT_EQ(getSunColor({0.0f, 0.0f, -0.2f}).ambient, sky::kNightAmbient);
    EXPECT_EQ(getSunColor({0.0f, 0.0f, 0.5f}).ambient, sky::kDayAmbient);
}

TEST(SunAndMoonTest, SkyColoursThroughTheDay) {
    const SkyColor night = sky::kNightSky;
    const struct {
        float z;
        SkyColors colors;
    } cases[] = {
        {-0.3f, {night, night, night, night}},
        {-0.2f, {night, lerpColor(night, sky::kTwilightHorizon, 0.3067f), night, night}},
        {-0.0435f, {night, lerpColor(sky::kTwilightHorizon, sky::kSunriseHorizon, 0.5f), night, night}},
        {0.05f,
         {lerpColor(night, sky::kDayZenith, 0.5747f),
          lerpColor(sky::kSunriseHorizon, sky::kDayHorizon, 0.5747f),
          lerpColor(night, sky::kDayHorizon, 0.5747f), lerpColor(night, sky::kDayHorizon, 0.5747f)}},
        {0.5f, {sky::kDayZenith, sky::kDayHorizon, sky::kDayHorizon, sky::kDayHorizon}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        const SkyColors colors = getSkyColors({0.0f, 0.0f, c.z});
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(colors[k][i], c.colors[k][i], 1e-3) << "colour " << k;
    }
}

TEST(SunAndMoonTest, ThresholdsOfTwilightShadowsAndStars) {
    float fraction = -1.0f;
    EXPECT_TRUE(getTwilightFraction({0.0f, 0.0f, -0.2f}, fraction));
    EXPECT_NEAR(fraction, 0.1484f, 1e-4);
    EXPECT_FALSE(getTwilightFraction({0.0f, 0.0f, -0.25f}, fraction));
    EXPECT_FALSE(getTwilightFraction({0.0f, 0.0f, 0.087f}, fraction));

    EXPECT_FALSE(areShadowsOn({0.0f, 0.0f, 0.0435f}));
    EXPECT_TRUE(areShadowsOn({0.0f, 0.0f, 0.0436f}));
    EXPECT_FALSE(isSunBelowHorizon({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(isSunBelowHorizon({0.0f, 0.0f, -0.005f}));
}

} // namespace
} // namespace vorlak
