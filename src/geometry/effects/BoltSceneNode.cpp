/*
 * Draws a glowing bolt that faces the viewer and carries a point light; its animation steps by
 * frames drawn, not by elapsed time. applyRenderSettings picks one of three looks from the texture
 * and blend settings: a textured quad, a blended corona and core, or the same two shapes with
 * stipple patterns. The choice is held in texturing and state, which the draw node reads back when
 * it draws. The draw node itself keeps the derived colours, the flares and the current animation
 * frame between calls.
 */
#include "geometry/effects/BoltSceneNode.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/BoltSceneNode";

// Points of a unit circle, 45 degrees apart; draw scales them by the bolt's size, so one table
// serves bolts of any size.
struct Rings {
    std::array<std::array<float, 2>, 8> outer{};
    std::array<std::array<float, 2>, 8> inner{};
    Rings() {
        for (std::size_t k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * (kPi / 4.0f);
            outer[k] = {std::cos(a), std::sin(a)};
            inner[k] = {0.4f * outer[k][0], 0.4f * outer[k][1]};
        }
    }
};

/// Eight points counter-clockwise from (1, 0), and the same at 0.4 of the radius.
const Rings& rings() {
    static const Rings table;
    return table;
}

} // namespace

BoltSceneNode::BoltSceneNode(const std::array<float, 3>& position) {
    light.setAttenuation(0, 0.05f);
    light.setAttenuation(1, 0.0f);
    light.setAttenuation(2, 0.03f);
    // Fills the shared table now, so that the first draw does not have to compute it.
    rings();
    DrawStateBuilder builder;
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    builder.setAlphaTest(GL_GEQUAL, 0.1f);
    builder.useTextureReplace(true);
    state = builder.getState();
    moveShot(position, {});
    setSize(1.0f);
    setColorRGB(1.0f, 1.0f, 1.0f);
}

// The second vector is ignored. The sphere's centre and the light have to move together, as draw
// places the bolt by the sphere.
void BoltSceneNode::moveShot(const std::array<float, 3>& position, const std::array<float, 3>&) {
    setCenterFromVector(position);
    light.setPosition(position);
}

void BoltSceneNode::setSize(float newSize) {
    size = newSize;
    setRadiusSquared(size * size);
}

void BoltSceneNode::setColorRGB(float red, float green, float blue) {
    color = {red, green, blue};
    // The light is half as strong again as the visible colour: a component of 0.8 gives 1.2.
    light.setColor(1.5f * red, 1.5f * green, 1.5f * blue);
    piece.setColor(red, green, blue);
}

void BoltSceneNode::setColorArray(const float* rgb) { setColorRGB(rgb[0], rgb[1], rgb[2]); }

void BoltSceneNode::setTexture(const Texture& texture) {
    DrawStateBuilder builder(state);
    builder.setTexture(texture);
    builder.useTexture(texture.isValid());
    state = builder.getState();
    // Whether texturing is on also depends on the variables, so the settings are to be applied
    // again after a change of texture.
    forceSettingsRefresh();
}

void BoltSceneNode::setFrameGrid(int columns, int rows) { piece.setFrameGrid(columns, rows); }

void BoltSceneNode::contributeLights(ViewRenderer& renderer) { renderer.addLight(light); }

// The builder starts from the state of the last call, so both branches set blending, alpha test,
// stipple and shading; one left out would linger from the previous mode.
void BoltSceneNode::applyRenderSettings(ViewRenderer&) {
    // Without blending the texture is not used at all, and draw falls back to the corona and core.
    texturing = VariableDatabase::instance().isTrue("texture") && VariableCache::blend;
    DrawStateBuilder builder(state);
    builder.useTexture(texturing);
    if (!VariableCache::blend) {
        builder.clearBlending();
        builder.clearAlphaTest();
        builder.setStipplePattern(0.5f);
        builder.setShadeModel(GL_FLAT);
    } else {
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.setStipplePattern(1.0f);
        builder.setAlphaTest(GL_GEQUAL, 0.1f);
        // Smooth shading spreads the corona's alpha from 1 at the inner ring to 0.1 at the rim;
        // the textured quad has a single colour and needs none.
        builder.setShadeModel(texturing ? GL_FLAT : GL_SMOOTH);
    }
    state = builder.getState();
}

void BoltSceneNode::queueDrawNodes(ViewRenderer& renderer) { renderer.queueDrawNode(piece, state); }

// -------------------------------------------------------------------------------------------------

void BoltSceneNode::BoltDrawNode::setColor(float red, float green, float blue) {
    mainColor = {red, green, blue};
    // Halfway to white: 0.2 becomes 0.6, while 1 stays 1.
    innerColor = {red + (1.0f - red) * 0.5f, green + (1.0f - green) * 0.5f, blue + (1.0f - blue) * 0.5f};
    // An alpha of 0.1 just meets the bolt's alpha test; a lower one would have the rim cut off.
    outerColor = {red, green, blue, 0.1f};
    coronaColor = {red, green, blue, 0.5f};
    flareColor = {red, green, blue, 0.667f};
}

void BoltSceneNode::BoltDrawNode::setFrameGrid(int newColumns, int newRows) {
    columns = newColumns < 1 ? 1 : newColumns;
    rows = newRows < 1 ? 1 : newRows;
    columnWidth = 1.0f / static_cast<float>(columns);
    rowHeight = 1.0f / static_cast<float>(rows);
    // A random first frame, so that bolts with the same grid need not run in step. With 4 columns,
    // 2 rows and a fraction of 0.7, 5.6 is cut to 5: column 1 of row 1.
    const int k = static_cast<int>(randomFraction() * static_cast<float>(columns * rows));
    column = k % columns;
    row = k / columns;
    // Catches a product that reaches the full frame count, which would give a row past the last.
    if (row >= rows) row = 0;
}

void BoltSceneNode::BoltDrawNode::makeFlares() {
    // A fraction of 0.5 gives 3 + 1 = 4 flares.
    flareCount = 3 + static_cast<int>(randomFraction() * 3.0f);
    for (std::size_t i = 0; i < static_cast<std::size_t>(flareCount); ++i) {
        flareAzimuths[i] = randomFraction() * kTwoPi;
        // Crowded towards the bolt's plane, within a quarter turn of it.
        const float e = randomFraction() - 0.5f;
        // Squares the size of e but keeps its sign: 0.25 gives pi/8, where a straight line to the
        // same limit of pi/2 would give pi/4.
        flareElevations[i] = std::fabs(e) * kTwoPi * e;
    }
}

void BoltSceneNode::BoltDrawNode::drawFlares(bool blended) const {
    // Texturing goes back on only where the draw state turned it on.
    const bool textured = bolt.texturing && bolt.state.getData().textured;
    // The flares are plain colour and give no texture coordinates, so a texture left on would tint
    // them with whatever it holds at the last coordinate.
    if (textured) glDisable(GL_TEXTURE_2D);
    sceneColor4fv(flareColor.data());
    if (!blended) sceneStipple(flareColor[3]);
    beginPrimitive(GL_QUADS, kSource, __LINE__);
    for (std::size_t i = 0; i < static_cast<std::size_t>(flareCount); ++i) {
        const float ce = std::cos(flareElevations[i]);
        const float se = std::sin(flareElevations[i]);
        const float azimuth = flareAzimuths[i];
        // A thin kite from the centre: its side corners lie at distance 1, 0.08 radians either way
        // of the azimuth, and its tip at distance 2, in units of the bolt's size.
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(ce * std::cos(azimuth - 0.08f), ce * std::sin(azimuth - 0.08f), se);
        glVertex3f(2.0f * ce * std::cos(azimuth), 2.0f * ce * std::sin(azimuth), 2.0f * se);
        glVertex3f(ce * std::cos(azimuth + 0.08f), ce * std::sin(azimuth + 0.08f), se);
    }
    endPrimitive(kSource, __LINE__);
    if (textured) glEnable(GL_TEXTURE_2D);
}

// Opaque colours go out with their alpha of 1 written out: some drivers keep the alpha of a
// four-part colour given earlier in the same primitive when a three-part one follows.
void BoltSceneNode::BoltDrawNode::drawCorona(bool withColors) const {
    const Rings& ring = rings();
    beginPrimitive(GL_QUAD_STRIP, kSource, __LINE__);
    // Nine steps over eight points: coming back to the first one closes the ring.
    for (std::size_t n = 0; n <= 8; ++n) {
        const std::size_t k = n % 8;
        if (withColors) sceneColor4f(mainColor[0], mainColor[1], mainColor[2], 1.0f);
        glVertex2fv(ring.inner[k].data());
        if (withColors) sceneColor4fv(outerColor.data());
        glVertex2fv(ring.outer[k].data());
    }
    endPrimitive(kSource, __LINE__);
}

// Under smooth shading the core brightens towards its centre. Flat shading takes the colour of a
// fan triangle's last vertex, so there the whole core shows mainColor.
void BoltSceneNode::BoltDrawNode::drawCore() const {
    const Rings& ring = rings();
    beginPrimitive(GL_TRIANGLE_FAN, kSource, __LINE__);
    sceneColor4f(innerColor[0], innerColor[1], innerColor[2], 1.0f);
    glVertex2f(0.0f, 0.0f);
    sceneColor4f(mainColor[0], mainColor[1], mainColor[2], 1.0f);
    for (std::size_t n = 0; n <= 8; ++n) glVertex2fv(ring.inner[n % 8].data());
    endPrimitive(kSource, __LINE__);
}

// Walks along the columns, then the rows, and from the last frame back to the first.
void BoltSceneNode::BoltDrawNode::nextFrame() {
    if (++column < columns) return;
    column = 0;
    if (++row >= rows) row = 0;
}

void BoltSceneNode::BoltDrawNode::draw() {
    const float s0 = static_cast<float>(column) * columnWidth;
    const float t0 = static_cast<float>(row) * rowHeight;
    ViewRenderer* renderer = ViewRenderer::getInstance();
    const bool blended = bolt.state.isBlended();
    const auto& centre = bolt.getSphere();

    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    if (renderer) renderer->getViewVolume().applyFacingRotation();
    // Comes after the translation, so that the bolt's position is not scaled with its shape.
    glScalef(bolt.size, bolt.size, bolt.size);

    if (bolt.drawFlares) {
        // New flares are rolled unless the renderer reports the same frame, so repeated passes
        // show the same shape.
        if (!renderer || !renderer->isSameFrame()) makeFlares();
        drawFlares(blended);
    }
    if (bolt.texturing) {
        sceneColor3f(1.0f, 1.0f, 1.0f);
        beginPrimitive(GL_QUADS, kSource, __LINE__);
        glTexCoord2f(s0, t0);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(s0 + columnWidth, t0);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(s0 + columnWidth, t0 + rowHeight);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(s0, t0 + rowHeight);
        glVertex2f(-1.0f, 1.0f);
        endPrimitive(kSource, __LINE__);
    } else if (blended) {
        drawCorona(true);
        drawCore();
    } else {
        // Screen-door translucency: the corona at half, the core solid.
        sceneColor3fv(coronaColor.data());
        sceneStipple(coronaColor[3]);
        drawCorona(false);
        // The corona's half pattern would leave holes in the core.
        sceneStipple(1.0f);
        drawCore();
    }
    // Back to the pattern that the state holds, which the state itself would not send again.
    if (!blended) sceneStipple(0.5f);
    glPopMatrix();

    // Stepping on the last pass lets the passes of a frame share one picture; without a renderer,
    // each draw counts as a frame.
    if (!renderer || renderer->isLastPass()) nextFrame();
}

} // namespace vorlak
