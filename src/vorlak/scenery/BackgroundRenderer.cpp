/*
 * Draws the world's backdrop in OpenGL: sky, sun, moon, stars, ground, grid, shadows, light pools,
 * mountains and clouds. The constructor builds the draw states and finds the textures, then
 * makeLists compiles the geometry into display lists sized by the world; it runs again on resize
 * and through a context hook. setCelestial stores the day's sun, moon and star turn and recompiles
 * just the lists that depend on them. In a frame renderSkyAndGround comes first, because it
 * refreshes the style choices that renderEnvironment then reads. The sky pyramid's corners are
 * shared by every renderer of the program.
 */
#include "vorlak/scenery/BackgroundRenderer.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/ContextHooks.h"
#include "ogl/Light.h"
#include "ogl/TextureLibrary.h"
#include "render/DrawNode.h"
#include "render/MainView.h"
#include "render/RenderSettings.h"
#include "render/SceneNode.h"
#include "render/ViewRenderer.h"
#include "render/ViewVolume.h"
#include "vorlak/scenery/StarTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vorlak {

namespace {

/// Corners 0 to 3 of every square: (1, 1), (-1, 1), (-1, -1), (1, -1).
constexpr std::array<std::array<float, 2>, 4> kCornerSigns{
    {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}}};

/// Ground colours without a texture, by style; the zone view swaps green for magenta.
constexpr std::array<float, 4> kGroundGreen{0.35f, 0.2f, 0.61f, 0.35f};

/// The grid never draws more lines than this each way, however high the eye.
constexpr int kMaxGridLines = 201;

/// The moon's strip: the quality presets, and a bound on what a setting may ask for.
constexpr int kMaxMoonSegments = 256;

// Four base corners on the horizon, in the order of kCornerSigns, then the apex at index 4.
// resizeSky fills them, and the flag below lets the first renderer do so once for all of them.
std::array<std::array<float, 3>, 5> skyPyramidCorners{};
bool skyPyramidMade = false;

/// The world's size; a size that is not a finite positive number falls back to the standard one,
/// so that no list is compiled from not-a-numbers.
float worldSize() {
    const float size = VariableDatabase::instance().eval("_worldSize");
    return std::isfinite(size) && size > 0.0f ? size : 800.0f;
}

// Any level below 2 gets the coarsest strip.
int presetMoonSegments(int quality) { return quality >= 3 ? 64 : quality == 2 ? 24 : 12; }

/// "moonSegments" as a count of strip divisions; unset or nonsense takes the quality level's preset.
int readMoonSegments(int quality) {
    auto& database = VariableDatabase::instance();
    // Not-a-number stands for an unset variable, so that one finite test catches both an unset and
    // a nonsense value. The upper bound is tested before the cast because converting a float
    // beyond the range of int is undefined. A value of 1 takes the preset, 24.9 becomes 24 and
    // 1000 becomes 256.
    const float value = database.isSet("moonSegments") ? database.eval("moonSegments") : NAN;
    if (!std::isfinite(value) || value < 2.0f) return presetMoonSegments(quality);
    return value >= static_cast<float>(kMaxMoonSegments) ? kMaxMoonSegments : static_cast<int>(value);
}

bool isRivaRenderer() {
    // glGetString gives null when no context is current, which counts as another renderer. Only
    // the first 8 characters are compared, so longer names with that beginning match too.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && std::strncmp(renderer, "RIVA 128", 8) == 0;
}

/// The view renderer's ground texture scale; its base factor while there is no renderer.
std::array<float, 2> groundTexCoords(float x, float y) {
    if (const ViewRenderer* renderer = ViewRenderer::getInstance())
        return renderer->scaleGroundTexCoords({x, y});
    // One texture unit per 100 world units: x = 400 gives 4.
    return {0.01f * x, 0.01f * y};
}

/// A texture of the library, or none.
Texture libraryTexture(const std::string& name, bool report) {
    const Texture* texture = TextureLibrary::instance().getTexture(name, report);
    return texture != nullptr ? *texture : Texture{};
}

// A null material or an invalid texture is left out of the state, so one function serves all four
// ground styles.
DrawState groundState(const Material* material, const Texture& texture) {
    DrawStateBuilder builder;
    if (material != nullptr) builder.setMaterial(*material);
    if (texture.isValid()) builder.setTexture(texture);
    return builder.getState();
}

void vertex(const std::array<float, 3>& point) { glVertex3fv(point.data()); }

} // namespace

// These forwards let the drawing methods work on a SceneryView alone. The ViewRenderer overloads
// below wrap the renderer in a temporary, which lives until the wrapped call returns, and the
// wrapper's type is what selects the SceneryView overload instead of calling the same one again.
int RendererScenery::qualityLevel() const { return renderer.qualityLevel(); }
int RendererScenery::viewMode() const { return renderer.viewMode(); }
SceneryViewRect RendererScenery::viewRect() const {
    const MainView& view = renderer.getMainView();
    return {view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight(), view.getViewHeight()};
}
SkyColor RendererScenery::sunColor() const { return renderer.getSunColor(); }
SkyColor RendererScenery::sunScaledColor() const { return renderer.getSunScaledColor(); }
float RendererScenery::sunBrightness() const { return renderer.getSunBrightness(); }
const CelestialMatrix& RendererScenery::celestialMatrix() const { return renderer.getCelestialMatrix(); }
const ViewVolume& RendererScenery::viewVolume() const { return renderer.getViewVolume(); }
int RendererScenery::lightCount() const { return renderer.activeLightCount(); }
const Light& RendererScenery::light(int index) const { return renderer.getLight(index); }
const DrawNodeList& RendererScenery::shadowList() const { return renderer.shadowList(); }

void BackgroundRenderer::renderSkyAndGround(ViewRenderer& renderer, bool fullWindow) {
    renderSkyAndGround(RendererScenery(renderer), fullWindow);
}

void BackgroundRenderer::renderEnvironment(ViewRenderer& renderer) {
    renderEnvironment(RendererScenery(renderer));
}

void BackgroundRenderer::setCelestial(ViewRenderer& renderer, const std::array<float, 3>& sun,
                                      const std::array<float, 3>& moon) {
    setCelestial(RendererScenery(renderer), sun, moon);
}

// The reference stays valid for the whole run, but the corners behind it change with every
// resizeSky.
const std::array<std::array<float, 3>, 5>& BackgroundRenderer::skyPyramid() { return skyPyramidCorners; }

void BackgroundRenderer::resizeSky() {
    // With a world size of 800 the reach is 1040: corner 0 lies at (1040, 1040, 0) and the apex at
    // (0, 0, 1040).
    const float reach = 1.3f * worldSize();
    for (std::size_t k = 0; k < 4; ++k)
        skyPyramidCorners[k] = {reach * kCornerSigns[k][0], reach * kCornerSigns[k][1], 0.0f};
    skyPyramidCorners[4] = {0.0f, 0.0f, reach};
}

// The style stamp starts one behind the settings' counter, so that the first notifyStyleChange
// does not take the style for current and reads the settings.
BackgroundRenderer::BackgroundRenderer()
    : styleStamp(RenderSettings::counter() - 1), blackMaterial({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f) {
    if (!skyPyramidMade) {
        resizeSky();
        skyPyramidMade = true;
    }
    auto& database = VariableDatabase::instance();
    const Texture standardGround = libraryTexture(database.get("stdGroundTexture"), true);
    const Texture zoneGround = libraryTexture(database.get("zoneGroundTexture"), false);

    // The index is the style number of notifyStyleChange: 1 for lighting plus 2 for texture. Index
    // 0 is plain, 1 has the material, 2 the texture and 3 both. zoneGroundStates and groundLists
    // keep the same order, so a change here must be made in all three.
    standardGroundStates = {groundState(nullptr, {}), groundState(&blackMaterial, {}),
                            groundState(nullptr, standardGround),
                            groundState(&blackMaterial, standardGround)};
    zoneGroundStates = {groundState(nullptr, {}), groundState(&blackMaterial, {}),
                        groundState(nullptr, zoneGround), groundState(&blackMaterial, zoneGround)};

    // A starting value only: notifyStyleChange builds this state anew from the "smooth" setting.
    DrawStateBuilder builder;
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    builder.setSmooth(true);
    gridState = builder.getState();

    builder.reset();
    builder.setShadeModel(GL_SMOOTH);
    // Light pools are added to the ground already drawn, so overlapping pools brighten each other.
    builder.setBlend(GL_ONE, GL_ONE);
    groundLightState = builder.getState();

    builder.reset();
    builder.setStipplePattern(0.5f);
    // Flattening an object can turn its polygons either way round, so none may be culled by its
    // facing.
    builder.setCullFace(0);
    shadowState = builder.getState();

    builder.reset();
    builder.setShadeModel(GL_SMOOTH);
    skyState = builder.getState();

    builder.reset();
    sunState = builder.getState();

    // Without stars the moon is added to the sky's colour; with stars it is drawn opaque, so that
    // it hides those behind it. drawSky picks index 1 when starsOn.
    builder.setBlend(GL_ONE, GL_ONE);
    moonStates[0] = builder.getState();
    builder.reset();
    moonStates[1] = builder.getState();

    // The builder is still as the reset above left it, so the first star state is the plain one;
    // the second is for smoothing, and drawSky indexes the pair with smooth.
    starStates[0] = builder.getState();
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    builder.setSmooth(true);
    starStates[1] = builder.getState();

    const Texture clouds = libraryTexture("clouds", true);
    if (clouds.isValid()) {
        cloudsAvailable = true;
        builder.reset();
        builder.setShadeModel(GL_SMOOTH);
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.setMaterial(blackMaterial);
        builder.setTexture(clouds);
        builder.setAlphaTest(GL_GREATER, 0.1f);
        cloudState = builder.getState();
    }

    // The ring ends at the first gap in the numbering.
    int lastHeight = 0;
    std::vector<Texture> mountains;
    for (int k = 1;; ++k) {
        const Texture mountain = libraryTexture("mountain" + std::to_string(k), false);
        if (!mountain.isValid()) break;
        mountains.push_back(mountain);
        lastHeight = mountain.getHeight();
    }
    if (!mountains.empty()) {
        mountainsAvailable = true;
        // Rounds the height of the last picture found up to a power of two: 200 gives 256, and 256
        // stays. makeMountainLists uses this one height for the whole ring.
        mountainPictureHeight = 1;
        while (mountainPictureHeight < lastHeight) mountainPictureHeight *= 2;
        for (const Texture& mountain : mountains) {
            builder.reset();
            builder.setShadeModel(GL_SMOOTH);
            builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            builder.setMaterial(blackMaterial);
            builder.setAlphaTest(GL_GREATER, 0.1f);
            builder.setTexture(mountain);
            mountainStates.push_back(builder.getState());
        }
        // One list for each picture, in step with mountainStates. makeMountainLists takes its
        // count from this size, so it must be set before makeLists runs.
        mountainLists.resize(mountains.size());
    }

    // The lists come after the textures because cloudsAvailable and the number of mountain lists
    // decide what is compiled. The hook is added last, as its callback recompiles everything from
    // these same members.
    makeLists();
    addContextHook(&BackgroundRenderer::initContext, this);
}

// The hook holds a bare pointer to this object, so it must go before the object does; function and
// pointer are the same pair that the constructor registered.
BackgroundRenderer::~BackgroundRenderer() { removeContextHook(&BackgroundRenderer::initContext, this); }

void BackgroundRenderer::initContext(void* data) { static_cast<BackgroundRenderer*>(data)->makeLists(); }

// To be called when the world's size changes: the pyramid and the lists hold fixed coordinates and
// do not follow the variable by themselves.
void BackgroundRenderer::resize() {
    resizeSky();
    makeLists();
}

void BackgroundRenderer::makeLists() {
    const bool riva = isRivaRenderer();
    const float w = worldSize();
    // The disc's radius at a distance of twice the world size: for 800 it is 1600 * 0.8085 / 60,
    // about 21.6, or some 0.77 degrees seen from the eye. compileCelestialLists repeats the
    // formula for the moon, so both must change together to stay the same size.
    const float radius = 2.0f * w * std::atan(kPi / 3.0f) / 60.0f;

    sunDiscList.begin();
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(2.0f * w, 0.0f, 0.0f);
    // Twenty points over 19 steps: the last falls on the first and closes the fan. The disc stands
    // on the +x axis, from where compileCelestialLists turns it to the sun's place.
    for (int i = 0; i < 20; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 19.0f;
        glVertex3f(2.0f * w, radius * std::sin(angle), radius * std::cos(angle));
    }
    glEnd();
    sunDiscList.end();

    // Compiled empty here, so it draws nothing until compileCelestialLists fills it at the end of
    // this method.
    moonList.begin();
    moonList.end();

    starPointsList.begin();
    glBegin(GL_POINTS);
    // The list carries each star's own grey, so drawSky sets no colour before it and has to set
    // white again for the moon.
    for (const StarPoint& star : starTable()) {
        glColor3f(star.grey, star.grey, star.grey);
        glVertex3fv(star.direction.data());
    }
    glEnd();
    starPointsList.end();

    makeGroundLists(riva);
    if (cloudsAvailable) makeCloudList(riva);
    makeMountainLists();

    // The sky keeps the day it was showing: a new context or a new world size changes no hour.
    compileCelestialLists();
}

void BackgroundRenderer::makeGroundLists(bool riva) {
    const float w = worldSize();
    std::array<std::array<float, 2>, 4> outer{};
    std::array<std::array<float, 2>, 4> inner{};
    for (std::size_t k = 0; k < 4; ++k) {
        // With a world size of 800 the ground reaches 8000 units each way from the centre and the
        // inner square 400.
        outer[k] = {10.0f * w * kCornerSigns[k][0], 10.0f * w * kCornerSigns[k][1]};
        inner[k] = {0.5f * w * kCornerSigns[k][0], 0.5f * w * kCornerSigns[k][1]};
    }

    groundLists[0].begin();
    glBegin(GL_TRIANGLE_STRIP);
    // The order 0, 1, 3, 2 zigzags across the square as a strip needs and makes both triangles
    // face up.
    for (const std::size_t k : {0u, 1u, 3u, 2u}) glVertex2f(outer[k][0], outer[k][1]);
    glEnd();
    groundLists[0].end();

    groundLists[2].begin();
    if (riva) {
        // That renderer repeats a texture badly over large coordinates: only the middle is
        // textured, and the rest takes the colour of one texel.
        glBegin(GL_TRIANGLE_STRIP);
        for (const std::size_t k : {0u, 1u, 3u, 2u}) {
            const auto st = groundTexCoords(inner[k][0], inner[k][1]);
            glTexCoord2f(st[0], st[1]);
            glVertex2f(inner[k][0], inner[k][1]);
        }
        glEnd();
        // Set once outside glBegin, this coordinate stays current for all the vertices of the
        // border that follows, which gives it a single colour.
        glTexCoord2f(0.0f, 0.0f);
        glBegin(GL_TRIANGLE_STRIP);
        // Corner 0 comes twice to close the ring of four quads between the inner and outer
        // squares.
        for (const std::size_t k : {0u, 1u, 2u, 3u, 0u}) {
            glVertex2f(inner[k][0], inner[k][1]);
            glVertex2f(outer[k][0], outer[k][1]);
        }
        glEnd();
    } else {
        // Corner 2 has the lowest coordinates and corner 0 the highest, so the ground is cut into
        // 4 by 4 cells between them. With a world size of 800 a cell is 4000 units wide, and at
        // the base texture scale the coordinate runs from -80 to 80 in steps of 40.
        const float x0 = outer[2][0];
        const float y0 = outer[2][1];
        const float dx = (outer[0][0] - outer[2][0]) / 4.0f;
        const float dy = (outer[0][1] - outer[2][1]) / 4.0f;
        const auto st0 = groundTexCoords(outer[2][0], outer[2][1]);
        const auto st1 = groundTexCoords(outer[0][0], outer[0][1]);
        const float dp = (st1[0] - st0[0]) / 4.0f;
        const float dq = (st1[1] - st0[1]) / 4.0f;
        for (int row = 0; row < 4; ++row) {
            const auto r = static_cast<float>(row);
            glBegin(GL_TRIANGLE_STRIP);
            for (int column = 0; column <= 4; ++column) {
                const auto c = static_cast<float>(column);
                glTexCoord2f(st0[0] + c * dp, st0[1] + (r + 1.0f) * dq);
                glVertex2f(x0 + c * dx, y0 + (r + 1.0f) * dy);
                glTexCoord2f(st0[0] + c * dp, st0[1] + r * dq);
                glVertex2f(x0 + c * dx, y0 + r * dy);
            }
            glEnd();
        }
    }
    groundLists[2].end();

    // Lighting changes the state and not the shape, so styles 1 and 3 take the geometry of 0 and
    // 2.
    groundLists[1] = groundLists[0];
    groundLists[3] = groundLists[2];
}

void BackgroundRenderer::makeCloudList(bool riva) {
    const float w = worldSize();
    const float height = 120.0f * VariableCache::tankHeight;
    // On that renderer the border keeps full alpha, so the layer does not fade there.
    const float edgeAlpha = riva ? 1.0f : 0.0f;
    const auto outerCorner = [&](std::size_t k) {
        return std::array<float, 3>{10.0f * w * kCornerSigns[k][0], 10.0f * w * kCornerSigns[k][1], height};
    };
    const auto innerCorner = [&](std::size_t k) {
        return std::array<float, 3>{2.5f * w * kCornerSigns[k][0], 2.5f * w * kCornerSigns[k][1], height};
    };

    cloudList.begin();
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The corners run backwards so that the layer faces down, towards an eye below it. Texture
    // coordinates grow at the same rate in both parts, 0.75 over 2.5 world sizes and 3 over 10, so
    // the picture runs on without a seam.
    for (const std::size_t k : {3u, 2u, 1u, 0u}) {
        glTexCoord2f(0.75f * kCornerSigns[k][0], 0.75f * kCornerSigns[k][1]);
        vertex(innerCorner(k));
    }
    glEnd();
    // The layer fades out towards its edge.
    glBegin(GL_TRIANGLE_STRIP);
    for (const std::size_t k : {1u, 2u, 3u, 0u, 1u}) {
        glColor4f(1.0f, 1.0f, 1.0f, edgeAlpha);
        glTexCoord2f(3.0f * kCornerSigns[k][0], 3.0f * kCornerSigns[k][1]);
        vertex(outerCorner(k));
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTexCoord2f(0.75f * kCornerSigns[k][0], 0.75f * kCornerSigns[k][1]);
        vertex(innerCorner(k));
    }
    glEnd();
    cloudList.end();
}

void BackgroundRenderer::makeMountainLists() {
    const int count = static_cast<int>(mountainLists.size());
    if (count == 0) return;
    const float w = worldSize();
    // The pictures together span half the horizon and stand again opposite.
    const int faces = (count + 15) / count;
    // The faces for one picture are 16 divided by the count, rounded up, so half the horizon has
    // at least 16. Three pictures get 6 faces each, 18 in all, with a step of 10 degrees; twenty
    // pictures get one each.
    const float step = kPi / static_cast<float>(count * faces);
    const auto height = static_cast<float>(mountainPictureHeight);
    const float top = 0.45f * w * height / 256.0f;
    const float reach = 2.25f * w;
    for (int j = 0; j < count; ++j) {
        // The ring starts half a picture past the +x axis. With three pictures the first spans
        // faces 3 to 9, which is 30 to 90 degrees, and in the second pass 210 to 270.
        const int firstFace = faces / 2 + j * faces;
        auto& list = mountainLists[static_cast<std::size_t>(j)];
        list.begin();
        for (const float offset : {0.0f, kPi}) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int i = 0; i <= faces; ++i) {
                const float angle = static_cast<float>(firstFace + i) * step + offset;
                // Runs from 0 to 1 across the picture. For several pictures of height 256 it is
                // then narrowed to 1/256 to 255/256, one texel in from each side.
                float s = static_cast<float>(i) / static_cast<float>(faces);
                // Several pictures meet edge to edge: keep their outer texels from bleeding.
                if (count != 1) s = (1.0f + (height - 2.0f) * s) / height;
                const float c = std::cos(angle);
                const float sn = std::sin(angle);
                glNormal3f(-0.7071068f * c, -0.7071068f * sn, 0.7071068f);
                glTexCoord2f(s, 0.02f);
                glVertex3f(reach * c, reach * sn, 0.0f);
                glTexCoord2f(s, 0.99f);
                glVertex3f(reach * c, reach * sn, top);
            }
            glEnd();
        }
        list.end();
    }
}

void BackgroundRenderer::setCelestial(const SceneryView& view, const SkyDirection& sun,
                                      const SkyDirection& moon) {
    // The values are kept so that makeLists can recompile the sky later without a view. The moon's
    // segment count is read here too, so a new quality level or setting shows only after the next
    // call.
    sunDirection = sun;
    moonDirection = moon;
    starTurn = view.celestialMatrix();
    moonSegments = readMoonSegments(view.qualityLevel());
    compileCelestialLists();
}

void BackgroundRenderer::compileCelestialLists() {
    const SkyDirection& sun = sunDirection;
    const SkyDirection& moon = moonDirection;
    // drawSky, drawGrid and renderEnvironment read these results each frame, so they change only
    // together with the lists below.
    skyColors = vorlak::getSkyColors(sun);
    shadowsOn = vorlak::areShadowsOn(sun);
    starsOn = isSunBelowHorizon(sun);
    twilight = vorlak::getTwilightFraction(sun, twilightFraction);

    placedSunList.begin();
    glPushMatrix();
    // OpenGL applies the later rotation first: the disc is raised from +x by the elevation and
    // then turned about the vertical by the azimuth. A sun at (0, 0, 1) gives 90 degrees of
    // elevation and puts the disc overhead. The clamp keeps a component rounded just past 1 from
    // making asin not-a-number and spoiling the matrix.
    glRotatef(std::atan2(sun[1], sun[0]) * kDegreesPerRadian, 0.0f, 0.0f, 1.0f);
    glRotatef(std::asin(std::clamp(sun[2], -1.0f, 1.0f)) * kDegreesPerRadian, 0.0f, -1.0f, 0.0f);
    sunDiscList.execute();
    glPopMatrix();
    placedSunList.end();

    // The lit part: nothing beside the sun, half the disc at right angles, all of it opposite.
    const float k = sun[0] * moon[0] + sun[1] * moon[1] + sun[2] * moon[2];
    // The limb is where the inner edge of the lit part crosses the disc, from 1 at the sun-side
    // rim to -1 at the far rim. At k = 0.5 it is 0.25 and 37.5 percent of the disc is lit; at k =
    // -0.25 it is -0.5 and 75 percent is lit.
    const float limb = k >= 0.0f ? k * k : -std::sqrt(-k);
    const float w = worldSize();
    const float radius = 2.0f * w * std::atan(kPi / 3.0f) / 60.0f;

    // The sun as seen in the moon's own frame gives the turn of the terminator.
    const float azimuth = std::atan2(moon[1], moon[0]);
    const float elevation = std::asin(std::clamp(moon[2], -1.0f, 1.0f));
    // a is the sun's part along the moon's azimuth, b its part to the left and c its part upward
    // as seen facing the moon. The roll turns the disc's +y side, where the lit rim is drawn,
    // towards (b, c): with the moon at (1, 0, 0) and the sun at (0, 0, 1) it is 90 degrees, and
    // the upper half is lit.
    const float a = std::cos(azimuth) * sun[0] + std::sin(azimuth) * sun[1];
    const float b = std::cos(azimuth) * sun[1] - std::sin(azimuth) * sun[0];
    const float c = std::cos(elevation) * sun[2] - std::sin(elevation) * a;
    const float roll = std::atan2(c, b);

    const int n = moonSegments;
    moonList.begin();
    glPushMatrix();
    glRotatef(azimuth * kDegreesPerRadian, 0.0f, 0.0f, 1.0f);
    glRotatef(elevation * kDegreesPerRadian, 0.0f, -1.0f, 0.0f);
    glRotatef(roll * kDegreesPerRadian, 1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(2.0f * w, 0.0f, -radius);
    // The strip runs from the lower pole to the upper one, each step pairing a point of the inner
    // edge with one of the rim. With 12 segments the angles go from -75 to 75 degrees by 15. The
    // poles are added outside the loop.
    for (int j = 1; j < n; ++j) {
        const float angle = static_cast<float>(j - n / 2) * (kPi / 2.0f) / (static_cast<float>(n) / 2.0f);
        glVertex3f(2.0f * w, limb * radius * std::cos(angle), radius * std::sin(angle));
        glVertex3f(2.0f * w, radius * std::cos(angle), radius * std::sin(angle));
    }
    glVertex3f(2.0f * w, 0.0f, radius);
    glEnd();
    glPopMatrix();
    moonList.end();

    placedStarsList.begin();
    glPushMatrix();
    // The star directions are first scaled out to the world's size and then turned, as the later
    // call acts first.
    glMultMatrixf(starTurn.data());
    glScalef(w, w, w);
    starPointsList.execute();
    glPopMatrix();
    placedStarsList.end();
}

// Turns the settings into the members that the drawing methods read each frame, and returns early
// while the style is current. Clouds and mountains both need texturing, which is what a style of 2
// or 3 means; clouds need blending as well.
void BackgroundRenderer::notifyStyleChange() {
    if (RenderSettings::isStyleCurrent(styleStamp)) return;
    auto& database = VariableDatabase::instance();
    const bool texture = database.isTrue("texture");
    const bool lighting = database.isTrue("lighting");
    style = (lighting ? 1 : 0) + (texture ? 2 : 0);
    drawCloudsOn = style >= 2 && cloudsAvailable && VariableCache::blend;
    drawMountainsOn = style >= 2 && mountainsAvailable;
    shadowsWanted = database.isTrue("shadows");
    const bool smoothing = database.isTrue("smooth");
    smooth = smoothing ? 1 : 0;

    DrawStateBuilder builder;
    if (smoothing) {
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.setSmooth(true);
    }
    gridState = builder.getState();
}

void BackgroundRenderer::renderSkyAndGround(const SceneryView& view, bool fullWindow) {
    notifyStyleChange();
    // Level 0 skips the pyramid and the ground lists and paints two flat bands instead.
    if (view.qualityLevel() >= 1) {
        drawSky(view);
        drawGround();
        return;
    }
    drawSimpleSkyAndGround(view, fullWindow);
}

void BackgroundRenderer::drawSimpleSkyAndGround(const SceneryView& view, bool fullWindow) {
    const SceneryViewRect rect = view.viewRect();
    glDisable(GL_DITHER);
    glPushAttrib(GL_SCISSOR_BIT);
    // The sky takes the upper half of the view and the ground the rest, whatever the eye's pitch.
    // With a height of 600 and a view height of 401, the sky covers rows 400 to 599 and the ground
    // 199 to 399: rounding the ground's half up leaves no gap. glClear keeps to the box only while
    // the scissor test is on, and this method does not enable it.
    glScissor(rect.originX, rect.originY + rect.height - rect.viewHeight / 2, rect.width,
              rect.viewHeight / 2);
    glClearColor(skyColors[0][0], skyColors[0][1], skyColors[0][2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const float green = 0.1f + 0.15f * view.sunColor()[1];
    if (fullWindow && (view.viewMode() == 3 || view.viewMode() == 2))
        glScissor(rect.originX, rect.originY, rect.width, rect.height / 2);
    else
        glScissor(rect.originX, rect.originY + rect.height - rect.viewHeight, rect.width,
                  (rect.viewHeight + 1) / 2);
    if (zoneView)
        glClearColor(green, 0.0f, green, 0.0f);
    else
        glClearColor(0.0f, green, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    if (VariableDatabase::instance().isTrue("dither")) glEnable(GL_DITHER);
}

void BackgroundRenderer::drawSky(const SceneryView& view) {
    const auto& corner = skyPyramidCorners;
    const auto& apex = skyPyramidCorners[4];
    // c0 belongs to the apex, c1 to corner 3 on the sun's side, c2 to corner 1 opposite and c3 to
    // the two between. Corner 3 stands at -45 degrees, so the turn below brings it to within about
    // 2 degrees of the sun's azimuth.
    const auto& [c0, c1, c2, c3] = skyColors;

    glPushMatrix();
    // 135 is added before the division by pi: the sky's glow turns with the sun's azimuth plus
    // about 43 degrees.
    glRotatef((180.0f * std::atan2(sunDirection[1], sunDirection[0]) + 135.0f) / kPi, 0.0f, 0.0f, 1.0f);
    skyState.setState();
    const auto point = [](const SkyColor& color, const std::array<float, 3>& at) {
        glColor3fv(color.data());
        vertex(at);
    };
    if (!twilight) {
        glBegin(GL_TRIANGLE_FAN);
        point(c0, apex);
        point(c3, corner[0]);
        point(c1, corner[3]);
        point(c3, corner[2]);
        point(c2, corner[1]);
        point(c3, corner[0]);
        glEnd();
    } else {
        // The zenith colour reaches down the sun-side edge to p as the sun climbs.
        const float f = twilightFraction;
        glBegin(GL_TRIANGLE_FAN);
        point(c0, apex);
        point(c3, corner[2]);
        point(c2, corner[1]);
        point(c3, corner[0]);
        glEnd();
        // p slides along the edge from corner 3 at f = 0 to the apex at f = 1. With a reach of
        // 1040 and f = 0.25 it is (780, -780, 260). The two sun-side faces are split at p into
        // four triangles, so that the glow of c1 stays below it.
        const std::array<float, 3> p{(1.0f - f) * corner[3][0], (1.0f - f) * corner[3][1], f * apex[2]};
        glBegin(GL_TRIANGLES);
        point(c0, apex);
        point(c3, corner[0]);
        point(c0, p);
        point(c0, apex);
        point(c0, p);
        point(c3, corner[2]);
        point(c0, p);
        point(c3, corner[0]);
        point(c1, corner[3]);
        point(c3, corner[2]);
        point(c0, p);
        point(c1, corner[3]);
        glEnd();
    }

    // The sun, the moon and the stars are centred on the eye.
    glLoadIdentity();
    // Only the view's rotation goes in, and the final glPopMatrix brings back the caller's matrix.
    // The moon is drawn after the stars because its opaque state can only cover what is already
    // there.
    view.viewVolume().applyRotationOnly();
    if (sunDirection[2] > sky::kSunSet) {
        sunState.setState();
        glColor3fv(view.sunScaledColor().data());
        placedSunList.execute();
    }
    if (starsOn) {
        starStates[static_cast<std::size_t>(smooth)].setState();
        placedStarsList.execute();
    }
    if (moonDirection[2] > sky::kSunSet) {
        moonStates[starsOn ? 1 : 0].setState();
        glColor3f(1.0f, 1.0f, 1.0f);
        moonList.execute();
    }
    glPopMatrix();
}

void BackgroundRenderer::drawGround() {
    glNormal3f(0.0f, 0.0f, 1.0f);
    // The style picks the state and the list alike. A textured ground is drawn in white so that
    // the texture keeps its own colours.
    const auto index = static_cast<std::size_t>(style);
    if (VariableDatabase::instance().isTrue("texture")) {
        glColor3f(1.0f, 1.0f, 1.0f);
    } else {
        const float level = kGroundGreen[index];
        if (zoneView)
            glColor3f(level, 0.0f, level);
        else
            glColor3f(0.0f, level, 0.0f);
    }
    (zoneView ? zoneGroundStates : standardGroundStates)[index].setState();
    groundLists[index].execute();
}

void BackgroundRenderer::renderEnvironment(const SceneryView& view) {
    const int quality = view.qualityLevel();
    // The grid appears below quality 3, even when blank stops everything after it. Shadows come
    // before the light pools, so that the pools add light on top of them.
    if (quality < 3) drawGrid(view);
    if (blank) return;
    if (shadowsOn && shadowsWanted) drawGroundShadows(view);
    if (VariableCache::blend && VariableDatabase::instance().isTrue("lighting")) drawGroundLights(view);
    if (quality >= 2) {
        if (drawMountainsOn) drawMountains();
        if (drawCloudsOn) drawClouds();
    }
}

void BackgroundRenderer::drawGrid(const SceneryView& view) {
    const auto& eye = view.viewVolume().getEye();
    // A wild position would otherwise reach the cast to int below, which is undefined for
    // not-a-number.
    if (!std::isfinite(eye[0]) || !std::isfinite(eye[1]) || !std::isfinite(eye[2])) return;
    const float spacing = gridSpacing;
    // A higher eye sees a wider grid, up to a bound, so a wild height cannot stall the frame.
    const float rings =
        std::min(std::floor(eye[2] / 4.0f) + gridCount, static_cast<float>(kMaxGridLines / 2));
    // An eye far enough below the ground makes the count negative; there is no grid to draw then.
    if (rings < 0.0f) return;
    const float half = rings * spacing;
    // The centre snaps to a multiple of the spacing, so the lines stay put in the world while the
    // eye moves: at a spacing of 20, an eye at x = 47 gives 40.
    const float cx = std::floor(eye[0] / spacing) * spacing;
    const float cy = std::floor(eye[1] / spacing) * spacing;
    const int lines = static_cast<int>(rings) * 2 + 1;
    gridState.setState();

    if (shadowsOn)
        glColor3f(0.0f, 0.75f, 0.5f);
    else
        glColor3f(0.0f, 0.4f, 0.3f);
    glBegin(GL_LINES);
    for (int i = 0; i < lines; ++i) {
        const float t = -half + static_cast<float>(i) * spacing;
        glVertex2f(cx + t, cy - half);
        glVertex2f(cx + t, cy + half);
    }
    glEnd();
    if (shadowsOn)
        glColor3f(0.5f, 0.75f, 0.0f);
    else
        glColor3f(0.3f, 0.4f, 0.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < lines; ++i) {
        const float t = -half + static_cast<float>(i) * spacing;
        glVertex2f(cx - half, cy + t);
        glVertex2f(cx + half, cy + t);
    }
    glEnd();
}

void BackgroundRenderer::drawGroundShadows(const SceneryView& view) {
    // Slides every point along the sun's direction onto the ground.
    const float z = sunDirection[2];
    // Stored by columns, the matrix gives x - z * sun.x / sun.z, the same for y, and a height of
    // 0. With the sun at (0.6, 0, 0.8) a point 10 units up moves 7.5 units away from it. The
    // division needs a sun off the horizon, so the method is called only with shadowsOn set.
    const std::array<float, 16> flatten{
        1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -sunDirection[0] / z, -sunDirection[1] / z,
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    glPushMatrix();
    glMultMatrixf(flatten.data());
    // This switch is shared by all scene nodes. It keeps them from replacing the black set below
    // and must be turned off again, or later drawing would lose its colours.
    SceneNode::suppressColors(true);
    shadowState.setState();
    glColor3f(0.0f, 0.0f, 0.0f);
    view.shadowList().drawAll();
    SceneNode::suppressColors(false);
    DrawState::resetAll();
    glPopMatrix();
}

void BackgroundRenderer::drawGroundLights(const SceneryView& view) {
    const int count = view.lightCount();
    if (count <= 0) return;
    static const std::array<std::array<float, 2>, 9> circle = [] {
        std::array<std::array<float, 2>, 9> points{};
        for (int i = 0; i <= 8; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * kPi / 8.0f;
            points[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle)};
        }
        // Copied rather than computed, so that the circle closes exactly in spite of rounding.
        points[8] = points[0];
        return points;
    }();

    // Pools pale by day: the factor is 1 at a sun brightness of 0 and 0.4 at 1.
    const float factor = 1.0f - 0.6f * view.sunBrightness();
    groundLightState.setState();
    glPushMatrix();
    for (int i = 0; i < count; ++i) {
        const Light& light = view.light(i);
        const auto& position = light.getPosition();
        const auto& color = light.getColor();
        const auto& attenuation = light.getAttenuation();
        const float h = position[2];
        // A light placed from a wild network position lights nothing, and must not spoil the
        // matrix for the lights after it.
        if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(h)) continue;
        const std::array<float, 3> tint =
            zoneView ? std::array<float, 3>{0.55f * color[0], 0.3f * color[1], 0.55f * color[2]}
                     : std::array<float, 3>{0.3f * color[0], 0.55f * color[1], 0.3f * color[2]};
        // A light without fall-off at the ground gives full light there, not a division by zero.
        const auto intensity = [&](float d) {
            const float falloff = attenuation[0] + d * (attenuation[1] + d * attenuation[2]);
            return falloff > 0.0f  ? factor / falloff
                   : factor > 0.0f ? std::numeric_limits<float>::infinity()
                                   : 0.0f;
        };
        // The distance put into the fall-off is radius plus height, not the straight line.
        const auto falloff = [&](float radius) { return intensity(radius + h) * h / std::hypot(radius, h); };
        // Testing both factors first keeps a colour part of 0 from meeting an infinite intensity,
        // whose product is not-a-number. An infinite intensity gives 1 for any positive part.
        const auto level = [](float part, float v) {
            return part > 0.0f && v > 0.0f ? std::min(part * v, 1.0f) : 0.0f;
        };
        const auto setColor = [&](float v) {
            glColor3f(level(tint[0], v), level(tint[1], v), level(tint[2], v));
        };

        glTranslatef(position[0], position[1], 0.0f);
        glBegin(GL_TRIANGLE_FAN);
        // Straight below the light the intensity counts in full; further out it is also scaled by
        // height over slant distance, the cosine of the angle at which the light strikes the
        // ground.
        setColor(intensity(h));
        glVertex2f(0.0f, 0.0f);
        setColor(falloff(1.2f));
        for (const auto& point : circle) glVertex2f(1.2f * point[0], 1.2f * point[1]);
        glEnd();
        for (int k = 1; k <= 3; ++k) {
            // The radii grow with the squares: the rings reach from 1.2 to 4.8, to 10.8 and to
            // 19.2. The last one fades to 0, so the pool has no visible rim.
            const float r0 = 1.2f * static_cast<float>(k * k);
            const float r1 = 1.2f * static_cast<float>((k + 1) * (k + 1));
            const float innerLevel = falloff(r0);
            const float outerLevel = k == 3 ? 0.0f : falloff(r1);
            glBegin(GL_QUAD_STRIP);
            for (const auto& point : circle) {
                setColor(innerLevel);
                glVertex2f(r0 * point[0], r0 * point[1]);
                setColor(outerLevel);
                glVertex2f(r1 * point[0], r1 * point[1]);
            }
            glEnd();
        }
        // Light positions are absolute, so the shift is taken back before the next light.
        glTranslatef(-position[0], -position[1], 0.0f);
    }
    glPopMatrix();
}

void BackgroundRenderer::drawMountains() {
    glColor3f(1.0f, 1.0f, 1.0f);
    for (std::size_t j = 0; j < mountainStates.size(); ++j) {
        mountainStates[j].setState();
        mountainLists[j].execute();
    }
}

void BackgroundRenderer::drawClouds() {
    cloudState.setState();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Moving the texture matrix shifts the picture and leaves the layer in place. The matrix mode
    // must return to GL_MODELVIEW, since the other methods push and multiply without choosing a
    // mode.
    glTranslatef(cloudDrift[0], cloudDrift[1], 0.0f);
    cloudList.execute();
    glLoadIdentity();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void BackgroundRenderer::addCloudDrift(float dx, float dy) {
    // The drift is in texture units, so a dx of 30 adds 0.1. Whole units look alike on a repeating
    // texture, and wrapping keeps the sum small. Each call corrects by at most 1, so the result
    // stays in range only for steps of less than a unit, which is 300 in dx.
    cloudDrift[0] += 0.01f * dx / 3.0f;
    cloudDrift[1] += 0.01f * dy / 3.0f;
    for (float& value : cloudDrift) {
        if (value > 1.0f)
            value -= 1.0f;
        else if (!(value >= 0.0f))
            value += 1.0f;
    }
}

} // namespace vorlak
