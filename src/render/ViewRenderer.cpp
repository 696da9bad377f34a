/*
 * Turns the installed scene index into a finished picture, one pass per call of render. The pass
 * for a new frame walks the index through one iterator, first so that nodes add their lights and
 * then so that they queue their pieces; a same-frame pass skips the first walk, a blank pass both.
 * Background, queued pieces and fade are then drawn in that order. Hints, light model and depth
 * range belong to the GL context, so initContext sets them again whenever a new one is made.
 */
#include "render/ViewRenderer.h"

#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/ContextHooks.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/RenderSettings.h"
#include "render/SceneIndex.h"
#include "system/AppWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace vorlak {

namespace {

ViewRenderer* instance = nullptr;

// Slightly below zero, so that a sun or moon just under the horizon still lights the scene.
constexpr float kHorizonSlack = -0.009f;
constexpr int kMaxRadarSizeStep = 45;
constexpr int kTopQualityLevel = 3;
// Enough for every light a busy frame collects, so that frames do not allocate.
constexpr std::size_t kExpectedLights = 128;

VariableDatabase& variables() { return VariableDatabase::instance(); }

// The range is tested before the cast, because converting a float that int cannot hold is
// undefined. Within the range the fraction is cut off: 2.7 gives 2.
int integerLevel(float value) {
    if (!std::isfinite(value)) return kTopQualityLevel;
    if (value < 0.0f) return 0;
    if (value > static_cast<float>(kTopQualityLevel)) return kTopQualityLevel;
    return static_cast<int>(value);
}

struct QualityPreset {
    int tankDetailMode;
    const char* flagChunks;
    const char* moonSegments;
};

// Indexed by the quality level, so it needs one entry for each level from 0 to kTopQualityLevel.
constexpr std::array<QualityPreset, 4> kQualityPresets{
    QualityPreset{2, "8", "12"},
    QualityPreset{3, "8", "12"},
    QualityPreset{3, "12", "24"},
    QualityPreset{-1, "32", "64"},
};

} // namespace

// Dimming takes precedence over a teleporter. Proximity reaches full density at 0.75: 0.3 gives
// 0.3 / 0.75 = 0.4, and 0.9 gives 1. For a viewer who is no observer, byFog is chosen even when
// the density stays 0, so render tests both.
FrameFade chooseFrameFade(bool dimmed, bool observer, float proximity, bool glVersion11, int quality) {
    FrameFade fade;
    if (observer) return fade;
    fade.byFog = glVersion11 && quality >= 2;
    if (dimmed) {
        fade.density = 0.75f;
        fade.color = {0.0f, 0.0f, 0.0f, 1.0f};
    } else if (proximity > 0.0f) {
        fade.density = proximity > 0.75f ? 1.0f : proximity / 0.75f;
        fade.color = {1.0f, 1.0f, 0.0f, 1.0f};
    }
    return fade;
}

ViewRenderer::ViewRenderer(MainView& view) : mainView(view) {
    instance = this;
    lights.reserve(kExpectedLights);
    // The GL queries and light model calls below need a current context.
    mainView.getWindow().makeCurrent();

    if (!variables().isSet("zbuffer")) {
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        variables().set("zbuffer", depthBits > 0 ? "1" : "0", AccessLevel::Program);
    }

    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Only a version string that starts with 1.1 counts; with 1.4, or no string at all, fades are
    // drawn as a rectangle.
    glVersion11 = version != nullptr && std::strncmp(version, "1.1", 3) == 0;

    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);

    // Light 0 is kept for the sun, so a GL with 8 lights leaves 7 for the scene.
    lightCapacity = std::max(0, Light::getMaxLights() - firstSceneLight);

    updateSunAndMoon(kEpochJulianDay);
    markSettingsChanged();
    addContextHook(&ViewRenderer::initContext, this);
}

ViewRenderer::~ViewRenderer() {
    // The hook holds a raw pointer to this object; left registered, it would be called on a
    // destroyed renderer when the next context is made.
    removeContextHook(&ViewRenderer::initContext, this);
    // The index is its owner's; only the walk over it is ours.
    iterator.reset();
    if (instance == this) instance = nullptr;
}

void ViewRenderer::initContext(void* self) {
    // A new context knows none of the light model, hints or depth range: set them again, and the sky
    // of the day last shown.
    auto& renderer = *static_cast<ViewRenderer*>(self);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    renderer.applyQualityHints();
    if (renderer.sliceCount != 1) {
        const double bottom = static_cast<double>(renderer.sliceCounter) * renderer.sliceSize;
        glDepthRange(bottom, bottom + renderer.sliceSize);
    }
    // The contents of a new depth buffer are undefined, so the next depth-buffered pass has to
    // clear it.
    renderer.forceDepthClear = true;
    renderer.updateSunAndMoon(renderer.julianDay);
}

void ViewRenderer::applyQualityHints() const {
    const GLenum hint = quality >= 2 ? GL_NICEST : GL_FASTEST;
    glHint(GL_LINE_SMOOTH_HINT, hint);
    glHint(GL_POINT_SMOOTH_HINT, hint);
}

ViewRenderer* ViewRenderer::getInstance() { return instance; }

void ViewRenderer::markSettingsChanged() { RenderSettings::markChanged(); }

bool ViewRenderer::isStyleCurrent(int& stamp) const { return RenderSettings::isStyleCurrent(stamp); }

void ViewRenderer::setQualityLevel(int level) {
    if (level < 0) level = 0;
    if (level > kTopQualityLevel) level = kTopQualityLevel;
    // An unset or meaningless limit leaves the level as asked.
    const float limit = variables().eval("maxQuality");
    // A fractional limit is cut down and a negative one gives 0: level 3 under a limit of 1.5
    // becomes 1. The limit is read only in this call, so a later change of it has no effect until
    // the level is set again.
    if (std::isfinite(limit) && limit < static_cast<float>(level)) level = integerLevel(limit);
    quality = level;
    markSettingsChanged();

    applyQualityHints();

    const QualityPreset& preset = kQualityPresets[static_cast<std::size_t>(quality)];
    tankDetail = preset.tankDetailMode;
    variables().set("flagChunks", preset.flagChunks, AccessLevel::Program);
    variables().set("moonSegments", preset.moonSegments, AccessLevel::Program);
    variables().set("useQuality", std::to_string(quality), AccessLevel::Program);
}

void ViewRenderer::setViewMode(int mode) { viewModeIndex = mode; }

void ViewRenderer::setPanelOpacity(float opacity) {
    // Only a change to or from full opacity alters the height of the view: going from 0.3 to 0.6
    // just restyles, while 0.3 to 1.0 also runs the resize hooks.
    const bool layoutChanges = opacity == 1.0f || panelOpacityValue == 1.0f;
    panelOpacityValue = opacity;
    markSettingsChanged();
    if (!layoutChanges) return;
    mainView.setFullHeight(opacity < 1.0f);
    mainView.getWindow().runResizeHooks();
}

void ViewRenderer::setRadarSize(int step) {
    radarSizeStep = std::clamp(step, 0, kMaxRadarSizeStep);
    markSettingsChanged();
    mainView.getWindow().runResizeHooks();
}

void ViewRenderer::setMouseBoxSize(int step) {
    mouseBoxSizeStep = step;
    markSettingsChanged();
    mainView.getWindow().runResizeHooks();
}

void ViewRenderer::setDepthSplit(bool on) {
    if (!on) {
        if (sliceCount != 1) {
            sliceCount = 1;
            sliceSize = 1.0;
            glDepthRange(0.0, 1.0);
        }
        return;
    }
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Beyond 32 bits no buffer exists; the bound keeps the shift defined.
    depthBits = std::min(depthBits, 32);
    if (depthBits > 18) {
        // Each slice keeps 18 bits of precision: a 24-bit buffer gives 1 << 6 = 64 slices, each
        // 0.015625 of the depth range.
        sliceCount = 1 << (depthBits - 18);
        sliceSize = 1.0 / static_cast<double>(sliceCount);
    } else {
        sliceCount = 1;
        sliceSize = 1.0;
    }
    // With a smaller count than before, an old counter could lie past the last slice, and the
    // depth range would then start at 1 or beyond.
    sliceCounter = std::min(sliceCounter, sliceCount - 1);
}

void ViewRenderer::setViewer(bool isObserver, float proximity) {
    observer = isObserver;
    teleporterProximity = std::isfinite(proximity) ? proximity : 0.0f;
}

void ViewRenderer::setSceneIndex(SceneIndex* newIndex) {
    index = newIndex;
    // The old iterator belongs to the old index. With a null index none takes its place, and the
    // walks in collectLights and queueScene are skipped.
    iterator.reset();
    if (index == nullptr) {
        indexDrawsInOrder = false;
        return;
    }
    iterator = index->newIterator();
    indexDrawsInOrder = index->drawsInOrder();
    if (iterator) iterator->setEye(viewVolume);
}

void ViewRenderer::setBackground(SceneBackground* background) { backgroundRenderer = background; }

// Only the address is kept, so the light must stay alive and in place until the last pass that
// uses it, same-frame passes included.
void ViewRenderer::addLight(const Light& light) { lights.push_back(&light); }

int ViewRenderer::activeLightCount() const { return std::min(lightCapacity, lightCount()); }

void ViewRenderer::queueDrawNode(DrawNode& node, const DrawState& state) {
    // Batching by state gives up drawing order, which only opaque pieces can afford, as the depth
    // test sorts them out. Blended pieces must follow what lies behind them, and an in-order index
    // relies on its order throughout.
    if (indexDrawsInOrder || state.isBlended())
        ordered.append(node, state);
    else
        state.enqueue(node);
}

void ViewRenderer::queueShadowNode(DrawNode& node) { shadows.append(node); }

void ViewRenderer::drawQueuedNodes() {
    DrawState::drawQueues();
    // Depth writes are off so that one translucent piece does not hide another. They must be
    // turned on again afterwards, because glClear obeys the mask too and would leave the depth
    // buffer untouched.
    glDepthMask(GL_FALSE);
    ordered.drawAll();
    glDepthMask(GL_TRUE);
}

void ViewRenderer::setSkyAlmanac(const SkyAlmanac* almanac) {
    skyAlmanac = almanac;
    updateSunAndMoon(julianDay);
}

void ViewRenderer::updateSunAndMoon(double day) {
    julianDay = day;
    const float latitude = variables().eval("latitude");
    const float longitude = variables().eval("longitude");
    const SkyState sky = skyAlmanac ? skyAlmanac->compute(day, std::isfinite(latitude) ? latitude : 0.0f,
                                                          std::isfinite(longitude) ? longitude : 0.0f)
                                    : SkyState{};

    // The moon takes over the sun light when the sun is down, so sunUp is true for either body.
    // With neither up it is false, and render leaves light 0 off.
    if (sky.sunDirection[2] >= kHorizonSlack) {
        sunUp = true;
        sunLight.setDirection(sky.sunDirection);
    } else if (sky.moonDirection[2] > kHorizonSlack) {
        sunUp = true;
        sunLight.setDirection(sky.moonDirection);
    } else {
        sunUp = false;
    }

    sunColor = sky.sunColor;
    sunBrightness = std::max(0.0f, sky.sunBrightness);
    sunLight.setColor(sunColor);
    float largest = sunColor[0];
    if (sunColor[1] > largest) largest = sunColor[1];
    if (sunColor[2] > largest) largest = sunColor[2];
    // Written as a negation so that it catches NaN as well as zero; a black sun then stays black
    // instead of being divided by zero. A colour of 0.5, 0.25, 0.1 scales to 1, 0.5, 0.2.
    if (!(largest > 0.0f)) largest = 1.0f;
    for (std::size_t i = 0; i < 3; ++i) sunScaledColor[i] = sunColor[i] / largest;
    celestialMatrix = sky.celestialMatrix;

    const std::array<float, 4> ambient{sky.ambientColor[0], sky.ambientColor[1], sky.ambientColor[2], 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());

    // Done last, so that a background which reads this renderer finds the new colours and matrix.
    if (backgroundRenderer) backgroundRenderer->setCelestial(*this, sky.sunDirection, sky.moonDirection);
}

// With the default factor of 0.01, world coordinate 250 becomes 2.5, so the texture repeats every
// 100 units. At quality 3 the high-resolution factor replaces either of the others.
std::array<float, 2> ViewRenderer::scaleGroundTexCoords(const std::array<float, 2>& world) const {
    float factor = 0.01f;
    if (variables().isSet("groundTexRepeat")) factor = variables().eval("groundTexRepeat");
    if (variables().eval("useQuality") >= 3.0f) factor = variables().eval("groundHighResTexRepeat");
    return {world[0] * factor, world[1] * factor};
}

void ViewRenderer::collectLights() {
    clearLights();
    if (iterator && !blank && variables().isTrue("lighting")) {
        iterator->restart();
        while (SceneNode* node = iterator->next()) node->contributeLights(*this);
    }
    usedLights = lightCount();
    if (usedLights <= lightCapacity) return;

    // Only the most important lights fit: a selection sort that stops at the capacity, the earlier
    // light winning a tie.
    const auto& eye = viewVolume.getEye();
    // The early return above guarantees more lights than capacity, so index i is valid. Lights
    // past the capacity stay in the list unsorted, and render must not go beyond usedLights.
    for (std::size_t i = 0; i < static_cast<std::size_t>(lightCapacity); ++i) {
        float best = lights[i]->getImportance(eye);
        for (std::size_t j = i + 1; j < lights.size(); ++j) {
            const float importance = lights[j]->getImportance(eye);
            if (importance > best) {
                std::swap(lights[i], lights[j]);
                best = importance;
            }
        }
    }
    usedLights = lightCapacity;
}

void ViewRenderer::queueScene() {
    DrawState::clearQueues();
    ordered.clear();
    shadows.clear();
    if (iterator) {
        iterator->restart();
        while (SceneNode* node = iterator->next()) node->queueForFrame(*this, viewVolume);
    }
    // The distance sort must wait until the walk has queued everything; on an in-order index it
    // would destroy the order the walk produced.
    if (!indexDrawsInOrder) ordered.sortFarthestFirst(viewVolume.getEye());
}

void ViewRenderer::pickDepthSlice() {
    // Stepping up first cancels the step down below, so a same-frame pass keeps its slice unless a
    // clear is forced: 10 goes to 11 and back. The last slice wraps to 0, drops below it and is
    // cleared again.
    if (sameFrame && ++sliceCounter == sliceCount) sliceCounter = 0;
    if (forceDepthClear) {
        sliceCounter = sliceCount - 1;
        glClear(GL_DEPTH_BUFFER_BIT);
        // Counting down puts each frame in a nearer slice than the one before. Under GL's default
        // depth test the older depths all lie behind it, so no clear is needed until slice 0 has
        // been used.
        forceDepthClear = false;
    } else if (--sliceCounter < 0) {
        sliceCounter = sliceCount - 1;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!sameFrame && sliceCount != 1) {
        // With 64 slices, slice 63 covers 0.984375 to 1 and slice 0 covers 0 to 0.015625.
        const double bottom = static_cast<double>(sliceCounter) * sliceSize;
        glDepthRange(bottom, bottom + sliceSize);
    }
}

// The rectangle from -1 to 1 fills the viewport only if the modelview matrix that render has just
// popped back is the identity. The projection is left as the identity; the next pass loads its
// own.
void ViewRenderer::drawFadeOverlay(const FrameFade& fade) const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(fade.color[0], fade.color[1], fade.color[2], fade.density);
    if (VariableCache::blend && quality >= 2) {
        glEnable(GL_BLEND);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glDisable(GL_BLEND);
    } else {
        DrawState::setStipplePattern(fade.density);
        glEnable(GL_POLYGON_STIPPLE);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glDisable(GL_POLYGON_STIPPLE);
    }
}

void ViewRenderer::render(bool isLast, bool isSame, bool fullWindow) {
    const bool lighting = variables().isTrue("lighting");
    const bool depthBuffered = variables().isTrue("zbuffer");
    lastPass = isLast;
    sameFrame = isSame;

    if (iterator) iterator->setEye(viewVolume);
    // A further pass of the frame (the other eye) is lit by the lights the pass before collected.
    if (!sameFrame) collectLights();
    if (!blank) queueScene();

    // Sky and ground are drawn with the far projection, which reaches ten times as far. applyView
    // multiplies onto the current modelview matrix, hence the push here and the pop near the end.
    viewVolume.loadFarProjection();
    glPushMatrix();
    viewVolume.applyView();

    // GL transforms a light by the modelview matrix current when the light is set, so the sun and
    // the scene lights are placed after applyView and before the pop.
    if (lighting && sunUp) {
        sunLight.execute(0);
        Light::enableLight(0, true);
    }

    const float proximity = blank ? 0.0f : teleporterProximity;
    const FrameFade fade = chooseFrameFade(dimmed, observer, proximity, glVersion11, quality);
    const float worldSize = variables().eval("_worldSize");
    if (fade.byFog && fade.density > 0.0f && std::isfinite(worldSize)) {
        // The fog starts behind the eye, so even the nearest geometry is covered by the density.
        glFogi(GL_FOG_MODE, GL_LINEAR);
        // Start and end are 1000 world sizes apart, and the eye lies the density's share along
        // that stretch. Density 0.75 and world size 400 give -300000 and 100000, so fog at the eye
        // is 300000 / 400000 = 0.75.
        glFogf(GL_FOG_START, -fade.density * 1000.0f * worldSize);
        glFogf(GL_FOG_END, (1.0f - fade.density) * 1000.0f * worldSize);
        glFogfv(GL_FOG_COLOR, fade.color.data());
        glEnable(GL_FOG);
    }

    // GL counts rows from the bottom and the view fills the top of the window: height 600 with
    // view height 480 starts at row 120. It is set before pickDepthSlice because glClear heeds the
    // scissor box, not the viewport.
    glScissor(mainView.getOriginX(), mainView.getOriginY() + mainView.getHeight() - mainView.getViewHeight(),
              mainView.getWidth(), mainView.getViewHeight());

    if (depthBuffered) pickDepthSlice();

    DrawState::resetAll();
    if (backgroundRenderer) {
        backgroundRenderer->setBlank(blank);
        backgroundRenderer->setZoneView(zoneView);
        backgroundRenderer->renderSkyAndGround(*this, fullWindow);
    }
    // Light i goes into GL light i + firstSceneLight, past the sun's. Here they are only placed;
    // the calls below switch them on for the scene nodes and off again.
    if (lighting)
        for (int i = 0; i < usedLights; ++i) getLight(i).execute(i + firstSceneLight);
    if (backgroundRenderer) backgroundRenderer->renderEnvironment(*this);

    if (!blank) {
        if (lighting)
            for (int i = 0; i < usedLights; ++i) Light::enableLight(i + firstSceneLight, true);
        // The scene goes back to the nearer far plane, which spends the depth buffer's precision
        // on a shorter range.
        viewVolume.loadProjection();
        if (depthBuffered) glEnable(GL_DEPTH_TEST);
        drawQueuedNodes();
        DrawState::resetAll();
        if (lighting)
            for (int i = 0; i < usedLights; ++i) Light::enableLight(i + firstSceneLight, false);
        if (depthBuffered) glDisable(GL_DEPTH_TEST);
    }
    // Also after a blank pass, so that no later drawing is lit by the sun behind its back.
    if (lighting) Light::enableLight(0, false);
    glPopMatrix();

    if (observer || (fade.byFog && fade.density > 0.0f)) glDisable(GL_FOG);
    if (!fade.byFog && fade.density > 0.0f) drawFadeOverlay(fade);
}

} // namespace vorlak
