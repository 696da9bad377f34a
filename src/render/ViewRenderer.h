#pragma once

/// The one object that draws the 3-D view, and the render settings that scene nodes and the
/// interface read.
///
/// It owns the camera (the view volume), the lights of the current frame with the sun light, and
/// the lists into which the scene nodes queue their pieces. A pass of `render` collects the lights,
/// queues every visible node of the installed scene index, lets the background draw sky and ground,
/// draws the opaque pieces in draw-state batches and the rest farthest first (everything in tree
/// order when the index draws in order), and dims or fades the picture last.
///
/// Made once, with the GL context current, for the main view; the scene index and the background
/// stay their owners', who install none before they delete theirs. Main thread only.

#include "ogl/Light.h"
#include "render/DrawNode.h"
#include "render/SceneBackground.h"
#include "render/ViewVolume.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class MainView;
class SceneIndex;
class SceneIndexIterator;

/// How a pass fades its picture (dimmed for a pause or a menu, yellow near a teleporter): by fog where
/// the GL does fog well, else by a rectangle over the picture. A density of 0 is no fade.
struct FrameFade {
    bool byFog = false;
    float density = 0.0f;
    std::array<float, 4> color{};
};

/// An observer's view never fades; proximity is 0 far from a teleporter and 1 inside one.
FrameFade chooseFrameFade(bool dimmed, bool observer, float teleporterProximity, bool glVersion11,
                          int quality);

enum class ViewMode : int { Normal = 0, Stereo = 1, Stacked = 2, Three = 3, Anaglyph = 4 };

class ViewRenderer {
public:
    /// The Julian day of the Unix epoch, the sky of a renderer just made.
    static constexpr double kEpochJulianDay = 2440587.5;

    explicit ViewRenderer(MainView& view);
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;
    ~ViewRenderer();

    /// Null before the renderer is made and after it is gone.
    static ViewRenderer* getInstance();

    MainView& getMainView() const { return mainView; }
    ViewVolume& getViewVolume() { return viewVolume; }
    const ViewVolume& getViewVolume() const { return viewVolume; }

    // Render settings.
    /// Within 0 and "maxQuality" (and never above 3); sets the quality presets.
    void setQualityLevel(int level);
    int qualityLevel() const { return quality; }
    /// What the tank models draw at the quality level: -1 the finest, else the coarsest level shown.
    int tankDetailMode() const { return tankDetail; }
    void setViewMode(int mode);
    int viewMode() const { return viewModeIndex; }
    void setPanelOpacity(float opacity);
    float panelOpacity() const { return panelOpacityValue; }
    /// Within 0 and 45, so that the picture keeps a height; lays the view out again.
    void setRadarSize(int step);
    int radarSize() const { return radarSizeStep; }
    void setMouseBoxSize(int step);
    int mouseBoxSize() const { return mouseBoxSizeStep; }
    void setDimmed(bool on) { dimmed = on; }
    /// The next frame clears the depth buffer whatever slice it is at.
    void requestDepthClear() { forceDepthClear = true; }
    /// Splits the depth range into slices, so the depth buffer is cleared once in many frames.
    void setDepthSplit(bool on);
    int depthSliceCount() const { return sliceCount; }
    double depthSliceSize() const { return sliceSize; }

    // Per-frame flags, rewritten by the game before every frame.
    /// Draws only sky and ground.
    void setBlank(bool on) { blank = on; }
    bool isBlank() const { return blank; }
    /// Handed to the background, which shows the zone in other colours.
    void setZoneView(bool on) { zoneView = on; }
    /// The viewer's tank: an observer gets no fog or fade; the teleporter proximity (0 far, 1 inside)
    /// fades the picture to yellow.
    void setViewer(bool observer, float teleporterProximity);

    /// Makes every scene node rebuild its draw states on its next visible frame.
    void markSettingsChanged();
    /// True when the stamp is current; otherwise brings it up to date and returns false.
    bool isStyleCurrent(int& stamp) const;

    /// The scene drawn from now on, or null for none; stays the caller's.
    void setSceneIndex(SceneIndex* index);
    SceneIndex* sceneIndex() const { return index; }
    void setBackground(SceneBackground* background);
    SceneBackground* getBackground() const { return backgroundRenderer; }

    // Lights of the frame, added by the nodes.
    void addLight(const Light& light);
    int lightCount() const { return static_cast<int>(lights.size()); }
    /// The lights in use: the first this many of the list.
    int activeLightCount() const;
    const Light& getLight(int index) const { return *lights[static_cast<std::size_t>(index)]; }
    void clearLights() { lights.clear(); }

    // Queues, filled by the nodes.
    /// Opaque pieces go into their state's batch; translucent ones, and every piece of an index that
    /// draws in order, into the ordered list.
    void queueDrawNode(DrawNode& node, const DrawState& state);
    void queueShadowNode(DrawNode& node);
    const DrawNodeList& shadowList() const { return shadows; }
    const DrawNodeStateList& orderedList() const { return ordered; }
    /// The batches, then the ordered list without writing depth.
    void drawQueuedNodes();

    // Sun, moon and sky.
    /// The almanac that places the sun and moon; without one the sun stands overhead.
    void setSkyAlmanac(const SkyAlmanac* almanac);
    /// Moves the sun and moon to the time, at "latitude" and "longitude", and lights the scene.
    void updateSunAndMoon(double julianDay);
    const std::array<float, 3>& getSunColor() const { return sunColor; }
    /// The sun colour with its largest part raised to 1.
    const std::array<float, 3>& getSunScaledColor() const { return sunScaledColor; }
    const std::array<float, 16>& getCelestialMatrix() const { return celestialMatrix; }
    float getSunBrightness() const { return sunBrightness; }
    bool isSunUp() const { return sunUp; }
    const Light& getSunLight() const { return sunLight; }
    /// Ground texture coordinates from world coordinates.
    std::array<float, 2> scaleGroundTexCoords(const std::array<float, 2>& world) const;

    /// Draws one pass into the current viewport. sameFrame draws the frame of the pass before again
    /// (the second eye) with its lights and depth slice; fullWindow goes to the background.
    void render(bool lastPass, bool sameFrame, bool fullWindow);
    bool isLastPass() const { return lastPass; }
    bool isSameFrame() const { return sameFrame; }
    /// The scene lights the last pass placed; a same-frame pass places those of the pass before.
    int usedLightCount() const { return usedLights; }
    /// The depth slice of the last pass, counted from the bottom of the depth range.
    int depthSlice() const { return sliceCounter; }

private:
    static void initContext(void* self);
    void applyQualityHints() const;
    void collectLights();
    void queueScene();
    void pickDepthSlice();
    void drawFadeOverlay(const FrameFade& fade) const;

    MainView& mainView;
    bool blank = false;
    bool zoneView = false;
    ViewVolume viewVolume;
    int lightCapacity = 0;
    int firstSceneLight = 1;
    std::vector<const Light*> lights;
    Light sunLight;
    bool sunUp = false;
    std::array<float, 3> sunColor{1.0f, 1.0f, 1.0f};
    std::array<float, 3> sunScaledColor{1.0f, 1.0f, 1.0f};
    std::array<float, 16> celestialMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float sunBrightness = 1.0f;
    const SkyAlmanac* skyAlmanac = nullptr;
    double julianDay = kEpochJulianDay;
    SceneIndex* index = nullptr;
    SceneBackground* backgroundRenderer = nullptr;
    int quality = 2;
    int tankDetail = 3;
    float panelOpacityValue = 0.3f;
    int radarSizeStep = 4;
    int mouseBoxSizeStep = 5;
    bool glVersion11 = false;
    int viewModeIndex = 0;
    DrawNodeList shadows;
    DrawNodeStateList ordered;
    bool indexDrawsInOrder = false;
    std::unique_ptr<SceneIndexIterator> iterator;
    int sliceCounter = 0;
    int sliceCount = 1;
    double sliceSize = 1.0;
    bool dimmed = false;
    bool forceDepthClear = true;
    bool lastPass = true;
    bool sameFrame = false;
    bool observer = false;
    float teleporterProximity = 0.0f;
    int usedLights = 0;
};

} // namespace vorlak
