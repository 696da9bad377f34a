/*
 * Fills one sky state from a Julian day and a place on the globe.
 */
#include "vorlak/scenery/SkyClockAlmanac.h"

#include "vorlak/scenery/SunAndMoon.h"

namespace vorlak {

SkyState SkyClockAlmanac::compute(double julianDay, float latitude, float longitude) const {
    SkyState sky;
    sky.sunDirection = getSunPosition(julianDay, latitude, longitude);
    sky.moonDirection = getMoonPosition(julianDay, latitude, longitude);
    sky.celestialMatrix = getCelestialTransform(julianDay, latitude, longitude);
    // Needs the direction stored above, so the sun must be placed before its light is worked out.
    const SunLight light = getSunColor(sky.sunDirection);
    sky.sunColor = light.color;
    sky.ambientColor = light.ambient;
    sky.sunBrightness = light.brightness;
    return sky;
}

} // namespace vorlak
