#pragma once

/// What the view renderer needs of the sky and ground, and of the almanac that places the sun and
/// moon.
///
/// The renderer draws the background in two steps of each pass: sky and ground first, before the
/// scene lights are placed, and the environment on the ground (grid, shadows, ground lights,
/// mountains, clouds) after them and before the scene. The game installs both objects; the renderer
/// owns neither.

#include <array>

namespace vorlak {

class ViewRenderer;

class SceneBackground {
public:
    SceneBackground() = default;
    SceneBackground(const SceneBackground&) = delete;
    SceneBackground& operator=(const SceneBackground&) = delete;
    virtual ~SceneBackground() = default;

    /// Set before every pass: a blank view shows sky and ground only.
    virtual void setBlank(bool blank) = 0;
    virtual void setZoneView(bool zoneView) = 0;
    /// Drawn first in a pass, with the far projection and the view matrix loaded. fullWindow widens
    /// the simple ground clearing to the lower half of the whole viewport.
    virtual void renderSkyAndGround(ViewRenderer& renderer, bool fullWindow) = 0;
    /// Drawn after the scene lights are placed and before the scene.
    virtual void renderEnvironment(ViewRenderer& renderer) = 0;
    /// The unit directions towards the sun and the moon, each time the sky moves.
    virtual void setCelestial(ViewRenderer& renderer, const std::array<float, 3>& sunDirection,
                              const std::array<float, 3>& moonDirection) = 0;
};

/// The sun and moon over one place at one time, and the light of the sky that follows.
struct SkyState {
    /// Unit vectors towards the sun and the moon, z up.
    std::array<float, 3> sunDirection{0.0f, 0.0f, 1.0f};
    std::array<float, 3> moonDirection{0.0f, 0.0f, -1.0f};
    /// From the celestial frame into the local sky, in GL column order.
    std::array<float, 16> celestialMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 3> sunColor{1.0f, 1.0f, 1.0f};
    std::array<float, 3> ambientColor{0.35f, 0.35f, 0.35f};
    /// 0 with the sun below the horizon, 1 with it high.
    float sunBrightness = 1.0f;
};

class SkyAlmanac {
public:
    virtual ~SkyAlmanac() = default;
    /// julianDay in days; latitude in degrees north, longitude in degrees west.
    virtual SkyState compute(double julianDay, float latitude, float longitude) const = 0;
};

} // namespace vorlak
