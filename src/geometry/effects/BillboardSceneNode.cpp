/*
 * Draws a textured quad turned towards the viewer and keeps a point light in step with its
 * animation. Time drives both: advanceTime moves the clock, chooseFrame turns it into a texture
 * origin held by the draw node, and updateLight turns it into a light strength. The setters for
 * the grid and for the light's colour, scale and fade rerun the step concerned.
 * applyRenderSettings decides whether the sprite is shown, and contributeLights and queueDrawNodes
 * act on that answer, so settings have to be applied before either has an effect.
 */
#include "geometry/effects/BillboardSceneNode.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {
constexpr const char* kSource = "geometry/BillboardSceneNode";
} // namespace

// The sprite starts hidden and unlit, so updateLight returns at once here; the light colour, scale
// and fade are stored and reach the light when setLit turns it on.
BillboardSceneNode::BillboardSceneNode(const std::array<float, 3>& position) {
    DrawStateBuilder builder(state);
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    builder.setAlphaTest(GL_GEQUAL, 0.1f);
    builder.useTextureReplace(true);
    state = builder.getState();
    lightScale = 1.0f;
    setLightColor(1.0f, 1.0f, 1.0f);
    setLightAttenuation(0.05f, 0.0f, 0.03f);
    setLightFadeStart(0.0f);
    moveTo(position);
    setAngle(0.0f);
    setSize(1.0f, 1.0f);
    setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    resetTime();
}

// The draw node refers to its own sprite, so the copy is built afresh and filled field by field; a
// new field that affects the look has to be added here too.
std::unique_ptr<BillboardSceneNode> BillboardSceneNode::clone() const {
    const auto& centre = getSphere();
    auto copy = std::make_unique<BillboardSceneNode>(std::array<float, 3>{centre[0], centre[1], centre[2]});
    copy->shown = shown;
    copy->blending = blending;
    copy->hasTexture = hasTexture;
    copy->textureAlpha = textureAlpha;
    copy->looping = looping;
    copy->lit = lit;
    copy->lightColor = lightColor;
    copy->lightScale = lightScale;
    copy->lightFadeStart = lightFadeStart;
    copy->halfWidth = halfWidth;
    copy->halfHeight = halfHeight;
    // The half sizes were written directly, bypassing setSize, so the bounding sphere has to be
    // carried over as well.
    copy->setRadiusSquared(getSphere()[3]);
    copy->color = color;
    copy->angle = angle;
    copy->duration = duration;
    copy->light = light;
    copy->state = state;
    copy->time = 0.0f;
    // Comes after duration and time, because setFrameGrid also picks the frame from them.
    copy->setFrameGrid(columns, rows);
    // The copied light may already be dimmed by the source's fade, so its colour is worked out
    // again for time 0.
    copy->updateLight();
    return copy;
}

void BillboardSceneNode::setDuration(float seconds) {
    duration = seconds;
    if (time > duration) time = duration;
    chooseFrame();
}

void BillboardSceneNode::resetTime() {
    time = 0.0f;
    chooseFrame();
}

void BillboardSceneNode::advanceTime(float seconds) {
    const float old = time;
    time += seconds;
    if (duration == 0.0f) {
        // A still picture: there is no animation to wrap.
        time = 0.0f;
    } else if (!looping) {
        // Clamped to exactly 0 or the duration; isAtEnd compares for equality and relies on this.
        if (time < 0.0f) time = 0.0f;
        if (time > duration) time = duration;
    } else if (time >= duration) {
        // With a duration of 2, a time of 5 wraps to 1.
        time = std::fmod(time, duration);
    } else if (time < 0.0f) {
        // Running backwards re-enters from the end: with a duration of 2, -0.5 becomes 1.5.
        time = duration - std::fmod(-time, duration);
    }
    chooseFrame();
    // The old time is tested too, since a loop may have wrapped from the fading part to before it;
    // the light then has to return to full strength.
    if (lightFadeStart < time || lightFadeStart < old) updateLight();
}

// Frames run along a row of the grid, then on to the next row. With 4 columns, 2 rows and a
// duration of 2, time 1.25 gives share 5: column 1 of row 1, origin (0.25, 0.5).
void BillboardSceneNode::chooseFrame() {
    if (duration == 0.0f) {
        piece.s0 = 0.0f;
        piece.t0 = 0.0f;
        return;
    }
    const int frames = columns * rows;
    const float share = time / duration * static_cast<float>(frames);
    // The range is checked before the cast, since converting a float that does not fit an int is
    // undefined. At the duration itself the share equals the frame count, and the last frame is
    // held.
    int k = share >= 0.0f && share < static_cast<float>(frames) ? static_cast<int>(share) : 0;
    if (share >= static_cast<float>(frames)) k = frames - 1;
    piece.s0 = static_cast<float>(k % columns) / static_cast<float>(columns);
    piece.t0 = static_cast<float>(k / columns) / static_cast<float>(rows);
}

// Full strength up to lightFadeStart, then a straight line down to 0 at the duration: start 1,
// duration 2 and time 1.5 give 0.5.
void BillboardSceneNode::updateLight() {
    if (!lit) return;
    float fade = 1.0f;
    // A fade start at or past the duration means no fade, which also keeps the divisor above 0.
    if (time > lightFadeStart && lightFadeStart < duration)
        fade = 1.0f - (time - lightFadeStart) / (duration - lightFadeStart);
    const float scale = fade * lightScale;
    light.setColor(scale * lightColor[0], scale * lightColor[1], scale * lightColor[2]);
}

void BillboardSceneNode::setLit(bool on) {
    if (on == lit) return;
    lit = on;
    if (lit) updateLight();
}

void BillboardSceneNode::setLightColor(float red, float green, float blue) {
    lightColor = {red, green, blue};
    updateLight();
}

void BillboardSceneNode::setLightScale(float scale) {
    lightScale = scale;
    updateLight();
}

void BillboardSceneNode::setLightFadeStart(float seconds) {
    lightFadeStart = seconds;
    updateLight();
}

void BillboardSceneNode::setLightAttenuation(float constant, float linear, float quadratic) {
    light.setAttenuation(0, constant);
    light.setAttenuation(1, linear);
    light.setAttenuation(2, quadratic);
}

void BillboardSceneNode::setSize(float width, float height) {
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    // Half the diagonal, squared, so that turning the quad about its centre keeps its corners
    // within the radius: 6 by 8 gives 9 + 16 = 25, a radius of 5.
    setRadiusSquared(halfWidth * halfWidth + halfHeight * halfHeight);
}

void BillboardSceneNode::setColorRGBA(float red, float green, float blue, float alpha) {
    color = {red, green, blue, alpha};
    // setTexture applies the same rule, so the two have to change together.
    blending = alpha != 1.0f || textureAlpha;
}

void BillboardSceneNode::setColorArray(const float* rgba) {
    setColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void BillboardSceneNode::setTexture(const Texture& texture) {
    hasTexture = texture.isValid();
    textureAlpha = hasTexture && texture.hasAlpha();
    blending = color[3] != 1.0f || textureAlpha;
    DrawStateBuilder builder(state);
    builder.setTexture(texture);
    builder.useTexture(hasTexture);
    state = builder.getState();
    forceSettingsRefresh();
}

void BillboardSceneNode::setFrameGrid(int newColumns, int newRows) {
    columns = newColumns < 1 ? 1 : newColumns;
    rows = newRows < 1 ? 1 : newRows;
    piece.ds = 1.0f / static_cast<float>(columns);
    piece.dt = 1.0f / static_cast<float>(rows);
    chooseFrame();
}

void BillboardSceneNode::moveTo(const std::array<float, 3>& position) {
    setCenterFromVector(position);
    light.setPosition(position);
}

void BillboardSceneNode::setAngle(float radians) { angle = radians * kDegreesPerRadian; }

void BillboardSceneNode::contributeLights(ViewRenderer& renderer) {
    if (shown && lit) renderer.addLight(light);
}

void BillboardSceneNode::applyRenderSettings(ViewRenderer&) {
    shown =
        hasTexture && VariableDatabase::instance().isTrue("texture") && (!blending || VariableCache::blend);
    if (!shown) return;
    DrawStateBuilder builder(state);
    if (blending) {
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.setAlphaTest(GL_GEQUAL, 0.1f);
    } else {
        // The builder starts from the state of the last call, so blending set earlier has to be
        // removed explicitly.
        builder.clearBlending();
        builder.clearAlphaTest();
    }
    state = builder.getState();
}

void BillboardSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    if (shown) renderer.queueDrawNode(piece, state);
}

void BillboardSceneNode::BillboardDrawNode::draw() {
    // Keeps the half-space z >= 0. OpenGL transforms the plane by the modelview matrix current at
    // the glClipPlane call, so this has to come before the translation and rotations below.
    static constexpr GLdouble ground[4] = {0.0, 0.0, 1.0, 0.0};
    glClipPlane(GL_CLIP_PLANE0, ground);
    glEnable(GL_CLIP_PLANE0);

    const auto& c = sprite.getSphere();
    const ViewRenderer* renderer = ViewRenderer::getInstance();
    glPushMatrix();
    if (renderer) {
        // Pulled towards the viewer by its half width, so that it does not cut into a wall behind;
        // an eye at the very centre has no direction to pull along.
        const auto& eye = renderer->getViewVolume().getEye();
        const float ex = eye[0] - c[0], ey = eye[1] - c[1], ez = eye[2] - c[2];
        const float d = std::hypot(ex, std::hypot(ey, ez));
        const float pull = d > 0.0f ? sprite.halfWidth / d : 0.0f;
        glTranslatef(c[0] + ex * pull, c[1] + ey * pull, c[2] + ez * pull);
        renderer->getViewVolume().applyFacingRotation();
    } else {
        glTranslatef(c[0], c[1], c[2]);
    }
    // Given after the facing rotation, so it turns the quad within its own plane; the angle is in
    // degrees, as glRotatef expects.
    glRotatef(sprite.angle, 0.0f, 0.0f, 1.0f);
    sceneColor4fv(sprite.color.data());

    const float w = sprite.halfWidth, h = sprite.halfHeight;
    beginPrimitive(GL_QUADS, kSource, __LINE__);
    glTexCoord2f(s0, t0);
    glVertex2f(-w, -h);
    glTexCoord2f(s0 + ds, t0);
    glVertex2f(w, -h);
    glTexCoord2f(s0 + ds, t0 + dt);
    glVertex2f(w, h);
    glTexCoord2f(s0, t0 + dt);
    glVertex2f(-w, h);
    endPrimitive(kSource, __LINE__);

    glPopMatrix();
    glDisable(GL_CLIP_PLANE0);
}

} // namespace vorlak
