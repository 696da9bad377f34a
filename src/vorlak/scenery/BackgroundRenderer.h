#pragma once

/// Everything in the 3-D view that is not a scene node: the sky, whose colours follow the sun's
/// height, the sun, the moon with its phase, the stars at night, the ground (plain, lit or
/// textured; green, or magenta in the zone view), a line grid at low quality, the shadows of the
/// scene's nodes laid on the ground, pools of light under the scene's lights, a ring of mountains on
/// the horizon and a drifting cloud layer.
///
/// One exists while the game is played, made once the GL context is current. All fixed geometry is
/// compiled into display lists, made again after the window made a new context and for every new
/// world size; placing the sun, the moon and the stars recompiles three small lists.

#include "ogl/DisplayList.h"
#include "ogl/DrawState.h"
#include "ogl/Material.h"
#include "ogl/Texture.h"
#include "render/SceneBackground.h"
#include "vorlak/scenery/SceneryView.h"
#include "vorlak/scenery/SunAndMoon.h"

#include <array>
#include <vector>

namespace vorlak {

/// Installed in the view renderer, which hands itself to every call; the overloads that take a
/// SceneryView do the work, so the drawing can also be driven from fixed values.
class BackgroundRenderer final : public SceneBackground {
public:
    /// Needs a current GL context.
    BackgroundRenderer();
    ~BackgroundRenderer() override;
    BackgroundRenderer(const BackgroundRenderer&) = delete;
    BackgroundRenderer& operator=(const BackgroundRenderer&) = delete;

    void setBlank(bool on) override { blank = on; }
    void setZoneView(bool on) override { zoneView = on; }

    void renderSkyAndGround(ViewRenderer& renderer, bool fullWindow) override;
    void renderEnvironment(ViewRenderer& renderer) override;
    void setCelestial(ViewRenderer& renderer, const std::array<float, 3>& sun,
                      const std::array<float, 3>& moon) override;

    /// Sky and ground, first in the frame, with the view matrix loaded. fullWindow narrows the
    /// clearing of the simple mode in the stacked and three-view modes.
    void renderSkyAndGround(const SceneryView& view, bool fullWindow);
    /// Grid, ground shadows, ground lights, mountains and clouds, after the scene's lights are placed.
    void renderEnvironment(const SceneryView& view);

    /// Places the sun, the moon and the stars, and takes the sky's colours from the sun's height.
    void setCelestial(const SceneryView& view, const SkyDirection& sun, const SkyDirection& moon);
    /// Moves the cloud layer's texture; once a frame with the frame time and 0.731 times it.
    void addCloudDrift(float dx, float dy);
    /// For a new world size.
    void resize();

    // What the frame is drawing with, for the view renderer and for tests.
    int getStyle() const { return style; }
    const SkyColors& getSkyColors() const { return skyColors; }
    bool areStarsOn() const { return starsOn; }
    bool areShadowsOn() const { return shadowsOn; }
    bool isTwilight() const { return twilight; }
    float getTwilightFraction() const { return twilightFraction; }
    std::array<float, 2> getCloudDrift() const { return cloudDrift; }
    int getMountainCount() const { return static_cast<int>(mountainStates.size()); }
    bool hasClouds() const { return cloudsAvailable; }

    /// The sky pyramid, shared by every instance: corners 0 to 3, then the apex.
    static const std::array<std::array<float, 3>, 5>& skyPyramid();

private:
    static void initContext(void* data);
    static void resizeSky();

    void makeLists();
    void makeGroundLists(bool riva);
    void makeCloudList(bool riva);
    void makeMountainLists();
    void compileCelestialLists();
    void notifyStyleChange();

    void drawSky(const SceneryView& view);
    void drawGround();
    void drawGrid(const SceneryView& view);
    void drawGroundShadows(const SceneryView& view);
    void drawGroundLights(const SceneryView& view);
    void drawMountains();
    void drawClouds();
    void drawSimpleSkyAndGround(const SceneryView& view, bool fullWindow);

    bool blank = false;
    bool zoneView = false;
    int styleStamp = 0;
    int style = 0;

    Material blackMaterial;
    std::array<DrawState, 4> standardGroundStates;
    std::array<DrawState, 4> zoneGroundStates;
    std::array<DisplayList, 4> groundLists;
    float gridSpacing = 60.0f;
    float gridCount = 4.0f;
    DrawState gridState;
    DrawState groundLightState;

    bool mountainsAvailable = false;
    bool drawMountainsOn = false;
    int mountainPictureHeight = 0;
    std::vector<DrawState> mountainStates;
    std::vector<DisplayList> mountainLists;

    std::array<float, 2> cloudDrift{};
    bool cloudsAvailable = false;
    bool drawCloudsOn = false;
    DrawState cloudState;
    DisplayList cloudList;

    bool shadowsOn = false;
    bool shadowsWanted = false;
    DrawState shadowState;

    bool starsOn = false;
    bool twilight = false;
    SkyColors skyColors{};
    SkyDirection sunDirection{0.0f, 0.0f, 1.0f};
    SkyDirection moonDirection{0.0f, 0.0f, 1.0f};
    CelestialMatrix starTurn{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float twilightFraction = 0.0f;
    /// The moon's strip has 2 (n - 1) + 2 points.
    int moonSegments = 12;
    int smooth = 0;

    DrawState skyState;
    DrawState sunState;
    std::array<DrawState, 2> moonStates;
    std::array<DrawState, 2> starStates;

    DisplayList sunDiscList;
    DisplayList placedSunList;
    DisplayList moonList;
    DisplayList starPointsList;
    DisplayList placedStarsList;
};

/// What the view renderer answers for the background.
class RendererScenery final : public SceneryView {
public:
    explicit RendererScenery(const ViewRenderer& renderer) : renderer(renderer) {}

    int qualityLevel() const override;
    int viewMode() const override;
    SceneryViewRect viewRect() const override;
    SkyColor sunColor() const override;
    SkyColor sunScaledColor() const override;
    float sunBrightness() const override;
    const CelestialMatrix& celestialMatrix() const override;
    const ViewVolume& viewVolume() const override;
    int lightCount() const override;
    const Light& light(int index) const override;
    const DrawNodeList& shadowList() const override;

private:
    const ViewRenderer& renderer;
};

} // namespace vorlak
