#pragma once

/// Seeded noise that repeats: every function here wraps around a whole number of lattice cells, so
/// a picture drawn from it over the unit square joins itself seamlessly on all four sides.
///
/// Coordinates are in units of the picture (0 to 1 across it); `period` says how many lattice cells
/// fit across. The same seed always gives the same values, on every run.

#include "base/Vec.h"

#include <cmath>
#include <cstdint>

namespace vorlak::datagen {

/// `value` wrapped into 0 to period - 1: how a repeating pattern reads past its edges.
inline int wrapIndex(int value, int period) {
    const int wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
}

/// A lattice cell near a point: its place, counted on past the edges, and its wrapped place,
/// which names it.
struct NearbyCell {
    int x;
    int y;
    int wrappedX;
    int wrappedY;
};

/// Calls `visit` with the cell of a lattice `cells` across that holds (x, y), given in cell units,
/// and with its eight neighbours, row by row from below.
template <typename Visit>
void forEachNearbyCell(float x, float y, int cells, Visit visit) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            visit(NearbyCell{ix + dx, iy + dy, wrapIndex(ix + dx, cells), wrapIndex(iy + dy, cells)});
    }
}

/// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t hashPoint(int x, int y, std::uint32_t seed);

/// The hash as a fraction in [0, 1).
float hashFraction(int x, int y, std::uint32_t seed);

/// Gradient noise in about [-1, 1], repeating every `period` cells across the unit square.
float gradientNoise(Vec2 p, int period, std::uint32_t seed);
/// The same with different periods across and up, for grain that runs one way.
float gradientNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed);

/// Fractal sum of gradient noise: `octaves` layers, each at twice the frequency of the one before
/// and `gain` times its amplitude, starting with `period` cells. Normalised to about [-1, 1].
float fractalNoise(Vec2 p, int period, int octaves, float gain, std::uint32_t seed);
float fractalNoise(Vec2 p, int periodX, int periodY, int octaves, float gain, std::uint32_t seed);

/// Ridged fractal noise in [0, 1]: sharp crests where the gradient noise crosses zero.
float ridgedNoise(Vec2 p, int period, int octaves, float gain, std::uint32_t seed);
float ridgedNoise(Vec2 p, int periodX, int periodY, int octaves, float gain, std::uint32_t seed);

/// The nearest and second-nearest feature points of a repeating cell pattern, `cells` cells across.
struct CellSample {
    float nearest = 0.0f;       ///< distance to the nearest point, in cell units
    float secondNearest = 0.0f; ///< distance to the second-nearest point, in cell units
    std::uint32_t id = 0;       ///< a hash that names the nearest point's cell
};

CellSample cellNoise(Vec2 p, int cells, std::uint32_t seed);

} // namespace vorlak::datagen
