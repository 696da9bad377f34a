#pragma once

/// The radar: the world seen from above around the user's tank, with buildings shaded by height,
/// tanks, flags and shots, and the noise of jamming.
///
/// The map turns with the tank, so that the tank always points up. While drawing, one unit is one
/// world unit, the square's centre is (0, 0) and its edges lie at plus or minus the range. Things
/// at other heights than the user's are drawn darker when "enhancedradar" is on. The control panel
/// sets the square and draws its outline; the radar draws after it, in the window-pixel projection
/// it leaves. The choices that do not need a window (range, shades, the projection, the jamming
/// noise) are plain functions and a small class. Main thread only.

#include "world/Obstacle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vorlak {

class GameWorld;
class ViewRenderer;

/// How dark a thing from z to z + extent looks to a viewer at viewerZ: 1 when level with it or when
/// enhanced is off, fading by 1 every 40 units of height apart, and never below 0.35.
inline float radarHeightShade(float z, float extent, bool enhanced, float viewerZ) {
    constexpr float kFalloff = 40.0f;
    if (!enhanced) return 1.0f;
    float shade = 1.0f;
    if (z + extent <= viewerZ)
        shade = 1.0f - (viewerZ - (z + extent)) / kFalloff;
    else if (viewerZ <= z)
        shade = 1.0f - (z - viewerZ) / kFalloff;
    return std::max(shade, 0.35f);
}

/// An obstacle's opacity: its shade with enhancement on, never below 0.5.
inline float radarObstacleAlpha(const Obstacle& obstacle, float viewerZ) {
    return std::max(radarHeightShade(obstacle.getPosition().z, obstacle.getHeight(), true, viewerZ), 0.5f);
}

/// The distance from the centre to an edge: the range setting times the world size, and at most a
/// quarter of the world for a tank burrowed under the ground.
inline float radarRange(float displayRange, float worldSize, bool burrowedUnderground) {
    const float range = displayRange * worldSize;
    return burrowedUnderground ? std::min(range, worldSize / 4.0f) : range;
}

/// The orthographic bounds that put the radar square's centre at (0, 0) and its edges at the range,
/// over the whole view.
struct RadarProjection {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

/// None for a flat or empty square or a range that is no distance, which would divide by zero or
/// make a degenerate projection.
inline std::optional<RadarProjection> radarProjection(int x, int y, int width, int height, float range,
                                                      int viewWidth, int viewHeight) {
    if (width <= 0 || height <= 0 || !std::isfinite(range) || !(range > 0.0f)) return std::nullopt;
    const double cx = x + width / 2.0;
    const double cy = y + height / 2.0;
    const double sx = 2.0 * range / width;
    const double sy = 2.0 * range / height;
    return RadarProjection{-cx * sx, sx * (viewWidth - cx), -cy * sy, sy * (viewHeight - cy)};
}

/// The noise of a jammed radar. Each frame of a jammed radar draws noise unless a random fraction
/// comes out above the level; a clear frame raises the level to 1, and the level halves every
/// frame, so the clear picture quickly fades back into noise.
class RadarJamming {
public:
    static constexpr double kStartLevel = 0.01;

    void set(bool on) {
        jammed = on;
        noiseLevel = kStartLevel;
    }
    bool isJammed() const { return jammed; }
    double level() const { return noiseLevel; }
    /// Whether a frame with this random fraction in [0, 1) is a noise frame.
    bool isNoiseFrame(float fraction) const { return jammed && fraction > noiseLevel; }
    void afterNoiseFrame() {
        if (noiseLevel > 0.015) noiseLevel *= 0.5;
    }
    void afterClearFrame() { noiseLevel = noiseLevel > 0.015 ? noiseLevel * 0.5 : 1.0; }

private:
    bool jammed = false;
    double noiseLevel = kStartLevel;
};

/// The parts of the noise picture that noise frames show, chosen at random: s0, t0, s1, t1.
inline constexpr std::array<std::array<float, 4>, 10> kRadarNoiseRows{{
    {0.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 1.5f, 1.5f},
    {1.5f, 1.5f, 0.5f, 0.5f},
    {0.25f, 0.25f, 1.25f, 1.25f},
    {1.25f, 1.25f, 0.25f, 0.25f},
    {0.0f, 0.5f, 1.0f, 1.5f},
    {1.0f, 1.5f, 0.0f, 0.5f},
    {0.5f, 0.0f, 1.5f, 1.0f},
    {1.4f, 1.0f, 0.5f, 0.0f},
}};

class RadarRenderer {
public:
    RadarRenderer(ViewRenderer& renderer, const GameWorld& world);
    ~RadarRenderer();
    RadarRenderer(const RadarRenderer&) = delete;
    RadarRenderer& operator=(const RadarRenderer&) = delete;

    /// The square in window pixels from the lower left corner; the control panel's layout sets it.
    void setRectangle(int newX, int newY, int newWidth, int newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }
    /// Blank draws only the backdrop.
    void render(ViewRenderer& renderer, bool blank);
    /// Null for black. The control panel draws the outline; the radar keeps the colour.
    void setOutlineColor(const float* color);
    /// Turns the noise on or off and resets its level.
    void setJamming(bool on);
    const RadarJamming& jamming() const { return noise; }

    // The pieces of a frame, in radar coordinates and the current colour.
    /// A square at least 2 pixels and 1.5 units from the centre each way (1 x 1 underground), with a
    /// diamond that grows with the height.
    void drawTankBlip(float x, float y, float z) const;
    void drawFlagBlip(float x, float y) const;
    void drawCarriedFlagBlip(float x, float y) const;
    /// Walls, boxes, pyramids, team bases and teleporters, in world coordinates.
    void drawObstacles(bool smooth, float viewerZ) const;

private:
    void drawBackdrop(float opacity, int originX, int originY) const;
    void drawNoise(const ViewRenderer& renderer, float range) const;
    void drawMap(const ViewRenderer& renderer, bool smooth, float range);
    void drawOwnShots(float viewerZ) const;
    void drawOtherShots(float viewerZ, bool colorblind) const;
    void drawTanks(bool colorblind, bool seer) const;
    void drawFlags(float viewerZ) const;
    void drawPlus(float x, float y, float size) const;

    const GameWorld& world;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// World units per pixel, set by each frame that draws the map.
    float pixelSize = 1.0f;
    RadarJamming noise;
    std::array<float, 3> outlineColor{0.0f, 0.0f, 0.0f};
};

} // namespace vorlak
