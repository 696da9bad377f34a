#pragma once

/// The night sky's stars: 400 points on the celestial sphere, brightest first.
///
/// The brighter ones are the real stars of both hemispheres, from their right ascension,
/// declination and visual magnitude; the faintest are scattered about the band of the galaxy, where
/// the eye finds most of them, so that the sky never looks empty between the constellations. A
/// star's grey level follows its magnitude, from 1.0 for the brightest down to 0.37.

#include <array>
#include <span>

namespace vorlak {

struct StarPoint {
    float grey;
    /// Unit direction in the celestial frame: x towards the vernal equinox, z towards the pole.
    std::array<float, 3> direction;
};

inline constexpr int kStarCount = 400;

/// Made on first use; plain numbers, so it needs no teardown.
std::span<const StarPoint> starTable();

} // namespace vorlak
