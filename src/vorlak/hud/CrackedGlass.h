#pragma once

/// The cracked cockpit glass shown while the user's tank is dead: eight cracks from the centre of
/// the picture, each a small binary tree of forks that grows within a fifth of a second.
///
/// Point 0 of a crack is the centre, the trunk runs to point 1, and point k (1 to 7) forks to the
/// points 2k and 2k + 1. Points are pixels from the centre of the picture.

#include "base/Vec.h"

#include <array>
#include <utility>
#include <vector>

namespace vorlak {

inline constexpr int kCrackCount = 8;
inline constexpr int kCrackPoints = 16;

using CrackPoints = std::array<Vec2, kCrackPoints>;
using CrackPattern = std::array<CrackPoints, kCrackCount>;

/// A new pattern for a mouse box of half-size `edge`, drawing its random fractions in [0, 1) from
/// `random` in a fixed order: for each crack its length and angle, then its forks depth first.
CrackPattern makeCrackPattern(float edge, float (*random)());

/// How many levels of forks show `elapsed` seconds after the kill: 0 (trunks only) to 4.
int crackGrowthLevels(float elapsed);

/// The point pairs of one crack drawn at a growth level: the trunk, then each shown fork.
std::vector<std::pair<int, int>> crackSegments(int levels);

} // namespace vorlak
