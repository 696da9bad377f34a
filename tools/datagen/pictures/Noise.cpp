/*
 * Builds repeating noise by hashing integer lattice points instead of storing random tables, so a
 * value depends on nothing but its arguments. Lattice indices are wrapped before they are hashed,
 * which makes opposite edges of the unit square agree. The gradient noise blends four hashed
 * corner slopes, and the fractal and ridged sums layer it at doubling periods. The cell noise uses
 * the same hash to scatter one point in each cell. Periods and cell counts must be at least 1,
 * because wrapping takes a remainder by them.
 */
#include "Noise.h"

#include "base/Angles.h"

#include <array>
#include <cmath>

namespace vorlak::datagen {

namespace {

// The slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without visible
// creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

/// Sixteen unit gradients, evenly around the circle.
const std::array<Vec2, 16>& gradients() {
    static const std::array<Vec2, 16> table = [] {
        std::array<Vec2, 16> result{};
        for (int i = 0; i < 16; ++i) {
            // The half-step offset keeps every gradient off the axes and diagonals; the first lies
            // at 11.25 degrees.
            const float angle = static_cast<float>(i) * (kPi / 8.0f) + kPi / 16.0f;
            result[static_cast<std::size_t>(i)] = Vec2(std::cos(angle), std::sin(angle));
        }
        return result;
    }();
    return table;
}

float lattice(int x, int y, float fx, float fy, std::uint32_t seed) {
    // The mask picks one of 16 entries, so it must change along with the table size.
    const Vec2 g = gradients()[hashPoint(x, y, seed) & 15u];
    return g.x * fx + g.y * fy;
}

} // namespace

std::uint32_t hashPoint(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    // The added constant keeps the all-zero input from hashing to 0, which the shifts and
    // multiplications below would leave at 0.
    h ^= seed * 0xcb1ab31fu + 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hashFraction(int x, int y, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(hashPoint(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(Vec2 p, int period, std::uint32_t seed) { return gradientNoise(p, period, period, seed); }

float gradientNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed) {
    const float x = p.x * static_cast<float>(periodX);
    const float y = p.y * static_cast<float>(periodY);
    const float flx = std::floor(x);
    const float fly = std::floor(y);
    const int ix = static_cast<int>(flx);
    const int iy = static_cast<int>(fly);
    const float fx = x - flx;
    const float fy = y - fly;
    const int x0 = wrapIndex(ix, periodX);
    // With a period of 4, a point in cell 3 takes its right corners from column 0, the same
    // gradients the left edge uses.
    const int x1 = wrapIndex(ix + 1, periodX);
    const int y0 = wrapIndex(iy, periodY);
    const int y1 = wrapIndex(iy + 1, periodY);
    const float a = lattice(x0, y0, fx, fy, seed);
    const float b = lattice(x1, y0, fx - 1.0f, fy, seed);
    const float c = lattice(x0, y1, fx, fy - 1.0f, seed);
    const float d = lattice(x1, y1, fx - 1.0f, fy - 1.0f, seed);
    const float u = fade(fx);
    const float v = fade(fy);
    const float bottom = a + (b - a) * u;
    const float top = c + (d - c) * u;
    // Unit gradients reach about 0.707 at a cell's centre, so the factor stretches the result to
    // about 1.
    return (bottom + (top - bottom) * v) * 1.41421356f;
}

float fractalNoise(Vec2 p, int period, int octaves, float gain, std::uint32_t seed) {
    return fractalNoise(p, period, period, octaves, gain, seed);
}

float fractalNoise(Vec2 p, int periodX, int periodY, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Shifting keeps each period a whole number, so every octave still tiles; the seed step
        // gives each layer its own gradients.
        sum += amplitude * gradientNoise(p, periodX << octave, periodY << octave,
                                         seed + static_cast<std::uint32_t>(octave) * 977u);
        total += amplitude;
        amplitude *= gain;
    }
    // Three octaves at gain 0.5 divide by 1.75. At least one octave is needed, or this is 0/0.
    return sum / total;
}

float ridgedNoise(Vec2 p, int period, int octaves, float gain, std::uint32_t seed) {
    return ridgedNoise(p, period, period, octaves, gain, seed);
}

float ridgedNoise(Vec2 p, int periodX, int periodY, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    float weight = 1.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        const float n = gradientNoise(p, periodX << octave, periodY << octave,
                                      seed + static_cast<std::uint32_t>(octave) * 613u);
        float ridge = 1.0f - std::fabs(n);
        ridge *= ridge;
        sum += amplitude * ridge * weight;
        // Detail fades in the valleys of the layer before: n = 0.5 gives a ridge of 0.25 and a
        // weight of 0.4, while ridges from 0.625 up pass the next layer in full.
        weight = std::fmin(1.0f, ridge * 1.6f);
        total += amplitude;
        amplitude *= gain;
    }
    return sum / total;
}

CellSample cellNoise(Vec2 p, int cells, std::uint32_t seed) {
    const float x = p.x * static_cast<float>(cells);
    const float y = p.y * static_cast<float>(cells);
    CellSample sample;
    float best = 1e9f;
    float second = 1e9f;
    forEachNearbyCell(x, y, cells, [&](const NearbyCell& cell) {
        const int cx = cell.wrappedX;
        const int cy = cell.wrappedY;
        // The hash takes the wrapped cell but the position the unwrapped one: with 8 cells, column
        // 8 reuses the point of column 0, placed just past the right edge.
        const float px = static_cast<float>(cell.x) + hashFraction(cx, cy, seed);
        const float py = static_cast<float>(cell.y) + hashFraction(cx, cy, seed ^ 0x5bd1e995u);
        const float distance = std::hypot(px - x, py - y);
        if (distance < best) {
            // The old best must move down before it is overwritten, or the second distance would
            // be lost.
            second = best;
            best = distance;
            sample.id = hashPoint(cx, cy, seed ^ 0x27d4eb2fu);
        } else if (distance < second) {
            second = distance;
        }
    });
    sample.nearest = best;
    sample.secondNearest = second;
    return sample;
}

} // namespace vorlak::datagen
