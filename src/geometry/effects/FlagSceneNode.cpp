/*
 * Draws a flag as a waving strip of quads or a still rectangle, each with its pole, and keeps its
 * draw state in step with its colour, texture and pose. Setters store values and force a settings
 * refresh where the state depends on them; applyRenderSettings then rebuilds the state. That same
 * call rewrites the file-wide strip count and pole style, which the draw code of all flags reads.
 * advanceWave moves the two phases, and the next draw turns them into the cloth's shape.
 */
#include "geometry/effects/FlagSceneNode.h"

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

constexpr const char* kSource = "geometry/FlagSceneNode";
constexpr int kMaxChunks = 64;
// Strips of the cloth at quality levels 0 to 3, as the quality presets set "flagChunks".
constexpr std::array<int, 4> kPresetChunks{8, 8, 12, 32};

int chunks = 8;
bool solidPole = false;

// Takes off a single turn: 7 becomes about 0.717. A larger phase stays above 2 pi, which the sines
// in the drawing tolerate.
float wrapPhase(float phase) { return phase >= kTwoPi ? phase - kTwoPi : phase; }

} // namespace

int FlagSceneNode::chunkCount() { return chunks; }
bool FlagSceneNode::hasSolidPole() { return solidPole; }

int FlagSceneNode::chunksFromSetting(float value, int qualityLevel) {
    // NaN has to be caught first, since it fails both comparisons below and has no defined
    // conversion to int. A level outside 0 to 3 takes the nearest preset, so level 5 gives 32
    // strips.
    if (std::isnan(value)) {
        const int level = qualityLevel < 0 ? 0 : (qualityLevel > 3 ? 3 : qualityLevel);
        return kPresetChunks[static_cast<std::size_t>(level)];
    }
    // The limits come before the cast so that huge values never reach it, and the minimum of 1
    // keeps drawWavingCloth from dividing by zero. 0.5 gives 1, 12.7 gives 12 and 100 gives 64.
    if (value < 1.0f) return 1;
    if (value > static_cast<float>(kMaxChunks)) return kMaxChunks;
    return static_cast<int>(value);
}

// Random starting phases keep flags made together from waving in step.
FlagSceneNode::FlagSceneNode(const std::array<float, 3>& position)
    : phase1(randomFraction() * kTwoPi), phase2(randomFraction() * kTwoPi) {
    // The shared pole stays as the last settings refresh made it: a new flag must not thin the
    // poles of all the others.
    setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    setCenterFromVector(position);
    setRadiusSquared(3.84f);
}

void FlagSceneNode::moveTo(const std::array<float, 3>& position) { setCenterFromVector(position); }

// Stored in degrees because glRotatef takes degrees; getHeading returns degrees too.
void FlagSceneNode::setHeading(float radians) { heading = radians * 180.0f / kPi; }

void FlagSceneNode::setFacesViewer(bool value) {
    // The face culling depends on this flag, so a real change needs a refresh, and an unchanged
    // value skips that cost.
    if (value == faces) return;
    faces = value;
    forceSettingsRefresh();
}

void FlagSceneNode::setColorRGBA(float red, float green, float blue, float alpha) {
    color = {red, green, blue, alpha};
    const bool wasTransparent = transparent;
    // Any alpha other than exactly 1 counts as transparent, even 0.99. The state depends on this
    // yes or no alone; the colour itself is read at each draw, so a change from 0.5 to 0.3 needs
    // no refresh.
    transparent = alpha != 1.0f;
    if (transparent != wasTransparent) forceSettingsRefresh();
}

void FlagSceneNode::setColorArray(const float* rgba) { setColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]); }

void FlagSceneNode::setTexture(const Texture& texture) {
    DrawStateBuilder builder(state);
    builder.setTexture(texture);
    // Holds only until the forced refresh, where applyRenderSettings decides texturing from the
    // settings.
    builder.useTexture(texture.isValid());
    state = builder.getState();
    forceSettingsRefresh();
}

void FlagSceneNode::advanceWave(float seconds) {
    // The phases advance by 1.2 and about 0.862 turns a second, so they drift against each other
    // and the motion does not repeat with each wave.
    phase1 = wrapPhase(phase1 + seconds * 7.539823f);
    phase2 = wrapPhase(phase2 + seconds * 5.4161057f);
}

void FlagSceneNode::applyRenderSettings(ViewRenderer& renderer) {
    auto& variables = VariableDatabase::instance();
    texturing = variables.isTrue("texture") && VariableCache::blend;
    DrawStateBuilder builder(state);
    builder.useTexture(texturing);
    builder.setTranslucency(VariableCache::blend && (transparent || texturing), transparent ? 0.5f : 1.0f);
    // The flat cloth must be visible from both sides, so culling is for the viewer-facing cloth
    // alone.
    builder.setCullFace(faces ? GL_BACK : 0);
    state = builder.getState();

    chunks = chunksFromSetting(variables.eval("flagChunks"), renderer.qualityLevel());
    solidPole = truncateToInt32(variables.eval("useQuality")) > 2;
}

void FlagSceneNode::queueDrawNodes(ViewRenderer& renderer) { renderer.queueDrawNode(piece, state); }

void FlagSceneNode::queueShadowNodes(ViewRenderer& renderer) { renderer.queueShadowNode(piece); }

void FlagSceneNode::FlagDrawNode::draw() {
    const float clothBottom = VariableCache::flagPoleSize;
    const float poleTop = clothBottom + kFlagHeight;
    const auto& sphere = flag.getSphere();
    // Without blending, a transparent flag falls back to a stipple pattern based on its alpha.
    const bool stippled = flag.transparent && !flag.state.isBlended();

    glPushMatrix();
    glTranslatef(sphere[0], sphere[1], sphere[2]);
    sceneColor4fv(flag.color.data());
    if (stippled) sceneStipple(flag.color[3]);

    if (flag.faces)
        drawWavingCloth(poleTop, clothBottom);
    else
        drawFlatCloth(clothBottom);
    // The pole comes after the cloth because it shares the cloth's rotation, in which y is the
    // height. Drawn first, it would lie along the ground beside a flat cloth.
    drawPole(poleTop, VariableCache::flagPoleWidth);

    if (stippled) sceneStipple(0.5f);
    glPopMatrix();
}

void FlagSceneNode::FlagDrawNode::drawWavingCloth(float poleTop, float clothBottom) const {
    if (const ViewRenderer* renderer = ViewRenderer::getInstance())
        renderer->getViewVolume().applyFacingRotation();
    const int strips = chunks;
    beginPrimitive(GL_QUAD_STRIP, kSource, __LINE__);
    // One more pair of vertices than strips closes the last strip: 8 strips take 9 pairs.
    for (int i = 0; i <= strips; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(strips);
        // Two whole waves run along the cloth, still at the pole and largest at the free end.
        const float a = flag.phase1 - t * 12.566371f;
        // With 8 strips, i = 4 gives t = 0.5, an amplitude of 0.05 and a lag of one full wave
        // behind the pole.
        const float amplitude = 0.1f * t;
        const float s = std::sin(a) * amplitude;
        glTexCoord2f(t, 1.0f);
        glVertex3f(kFlagWidth * t, poleTop - s,
                   (std::sin(flag.phase2 + 3.6442475f) + std::sin(a - 0.87964594f)) * amplitude);
        glTexCoord2f(t, 0.0f);
        // Both edges move by the same s in y, so the cloth keeps its height of 0.8; only their z
        // offsets differ, which twists it.
        glVertex3f(kFlagWidth * t, clothBottom - s, std::sin(flag.phase2) * amplitude + s);
    }
    endPrimitive(kSource, __LINE__);
}

void FlagSceneNode::FlagDrawNode::drawFlatCloth(float clothBottom) const {
    // The later rotation acts on the vertices first: the cloth is stood upright, then turned about
    // z. The extra 180 degrees make it trail, so at heading 0 it runs from the pole towards -x.
    glRotatef(flag.heading + 180.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    const float top = clothBottom + kFlagHeight;
    beginPrimitive(GL_QUADS, kSource, __LINE__);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, clothBottom, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(kFlagWidth, clothBottom, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(kFlagWidth, top, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, top, 0.0f);
    endPrimitive(kSource, __LINE__);
}

void FlagSceneNode::FlagDrawNode::drawPole(float poleTop, float halfWidth) const {
    sceneColor4f(0.0f, 0.0f, 0.0f, flag.color[3]);
    // Texturing goes back on only where the draw state turned it on.
    const bool textured = flag.texturing && flag.state.getData().textured;
    // With texturing left on, the pole would be tinted by the cloth's last texture coordinate.
    if (textured) glDisable(GL_TEXTURE_2D);
    if (solidPole) {
        // Wound counter-clockwise like the cloth, so the pole survives the back-face culling of a
        // viewer-facing flag.
        beginPrimitive(GL_QUADS, kSource, __LINE__);
        glVertex3f(-halfWidth, 0.0f, 0.0f);
        glVertex3f(halfWidth, 0.0f, 0.0f);
        glVertex3f(halfWidth, poleTop, 0.0f);
        glVertex3f(-halfWidth, poleTop, 0.0f);
        endPrimitive(kSource, __LINE__);
    } else {
        beginPrimitive(GL_LINE_STRIP, kSource, __LINE__);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(0.0f, poleTop, 0.0f);
        endPrimitive(kSource, __LINE__);
    }
    if (textured) glEnable(GL_TEXTURE_2D);
}

} // namespace vorlak
