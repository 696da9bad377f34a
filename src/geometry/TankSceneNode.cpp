/*
 * Turns a tank's position, direction, colour, size and settings into the values its draw nodes
 * read back while drawing. Setters store plain values and ask for a settings refresh when a draw
 * state depends on them; applyRenderSettings then rebuilds the states. On queueing, the node picks
 * one of its three detail nodes by apparent size, gives it the sort flags if parts must be
 * ordered, and hands it over with the tank's draw state. The draw nodes refer back to this object,
 * so changes made after queueing but before drawing still show.
 */
#include "geometry/TankSceneNode.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/models/tank/TankModelScale.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

// Shared by all tanks, and overwritten from the renderer's setting whenever any tank applies its
// render settings.
int detailMode = 3;

} // namespace

// The draw nodes receive a reference to an object still being built; this works because their
// constructors only store it and read nothing through it.
TankSceneNode::TankSceneNode(const Vector& position, const Vector& forward)
    : lowNode(*this), mediumNode(*this), highNode(*this), shadowDrawNode(*this) {
    watchTankSizeSettings();
    moveTo(position, forward);
    auto& variables = VariableDatabase::instance();
    const float length = variables.eval("_tankLength");
    const float width = variables.eval("_tankWidth");
    const float height = VariableCache::tankHeight;
    // The squared radius of the sphere round a length by width by height box, which is a quarter
    // of the squared diagonal. Sides of 6, 3 and 2 give 49 / 4 = 12.25, a radius of 3.5.
    baseRadiusSquared = 0.25f * (length * length + width * width + height * height);
    setRadiusSquared(baseRadiusSquared);
    setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    shadowDrawNode.setShadow();
}

TankSceneNode::~TankSceneNode() = default;

void TankSceneNode::setColorRGBA(float red, float green, float blue, float newAlpha) {
    color = {red, green, blue};
    alpha = newAlpha;
    // Only crossing an alpha of exactly 1 calls for new states. Going from 0.5 to 0.4 does not,
    // since the states know just transparent or not, and drawing reads the alpha itself.
    const bool nowTransparent = alpha != 1.0f;
    if (nowTransparent != transparent) {
        transparent = nowTransparent;
        forceSettingsRefresh();
    }
}

void TankSceneNode::setColorArray(const float* rgba) { setColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]); }

void TankSceneNode::setMaterial(const Material& material) {
    // Starting the builder from the present state keeps the texture and the other settings; only
    // the material changes.
    DrawStateBuilder builder(gstate);
    builder.setMaterial(material);
    gstate = builder.getState();
    forceSettingsRefresh();
}

void TankSceneNode::setTexture(const Texture& texture) {
    DrawStateBuilder builder(gstate);
    builder.setTexture(texture);
    gstate = builder.getState();
    forceSettingsRefresh();
}

// Angles are in degrees, as glRotatef wants them. Forward (0, 1, 1) gives azimuth 90 and elevation
// -45, the minus sign making an upward direction lift the nose. A zero vector gives zero angles,
// as atan2 accepts two zeros.
void TankSceneNode::moveTo(const Vector& position, const Vector& forward) {
    azimuth = std::atan2(forward[1], forward[0]) * kDegreesPerRadian;
    elevation = std::atan2(forward[2], std::hypot(forward[0], forward[1])) * -kDegreesPerRadian;
    setCenterFromVector(position);
}

void TankSceneNode::useSize(TankSize newSize, float factor) {
    size = newSize;
    // A factor that is not a number leaves the model at its last scale; the bounding sphere keeps
    // to that scale rather than becoming not a number itself.
    if (!std::isfinite(factor)) factor = tankScale(newSize)[0];
    // The stored radius is squared, so the factor is squared too: a tank twice the size has four
    // times the value. It starts from the base each time, so changes of size do not pile up.
    setRadiusSquared(factor * factor * baseRadiusSquared);
}

void TankSceneNode::useNormalSize() { useSize(TankSize::Normal, 1.0f); }
void TankSceneNode::useObeseSize() {
    useSize(TankSize::Obese, VariableDatabase::instance().eval("_obeseFactor"));
}
void TankSceneNode::useTinySize() {
    useSize(TankSize::Tiny, VariableDatabase::instance().eval("_tinyFactor"));
}
// The factor of 1 keeps the full sphere, although the model is drawn with the Narrow variant's
// scale.
void TankSceneNode::useNarrowSize() { useSize(TankSize::Narrow, 1.0f); }
void TankSceneNode::useThiefSize() {
    useSize(TankSize::Thief, VariableDatabase::instance().eval("_thiefTinyFactor"));
}

void TankSceneNode::setClipPlane(const float* plane) {
    // Null leaves the old coefficients in place but unused, since drawing checks the flag first.
    // The copy widens to double because glClipPlane takes doubles.
    clipping = plane != nullptr;
    if (!plane) return;
    for (std::size_t i = 0; i < 4; ++i) clipPlane[i] = plane[i];
}

// This and setFullyHidden clear each other's flag, so at most one is set and the last call wins.
// Passing false to either makes both tank and shadow visible.
void TankSceneNode::setBodyHidden(bool hidden) {
    bodyHidden = hidden;
    fullyHidden = false;
}

void TankSceneNode::setFullyHidden(bool hidden) {
    fullyHidden = hidden;
    bodyHidden = false;
}

void TankSceneNode::setTankDetailMode(int mode) { detailMode = mode; }

void TankSceneNode::applyRenderSettings(ViewRenderer& renderer) {
    // The renderer's quality level decides which levels of detail are shown.
    setTankDetailMode(renderer.tankDetailMode());
    rebuildStates();
}

void TankSceneNode::rebuildStates() {
    auto& variables = VariableDatabase::instance();
    noDepthBuffer = !variables.isTrue("zbuffer");

    DrawStateBuilder builder(gstate);
    builder.useTexture(variables.isTrue("texture"));
    builder.useMaterial(variables.isTrue("lighting"));
    builder.setSmooth(variables.isTrue("smooth"));
    // Without blending the state carries a stipple of one half for any transparent tank;
    // TankDrawNode::draw sets the stipple for the exact alpha over it and puts this one back
    // afterwards.
    builder.setTranslucency(VariableCache::blend && transparent, transparent ? 0.5f : 1.0f);
    gstate = builder.getState();

    DrawStateBuilder lights(lightsState);
    // Smoothed light points have partly covered edge pixels, which need alpha blending to show as
    // soft edges.
    if (variables.isTrue("smooth")) {
        lights.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        lights.setSmooth(true);
    } else {
        lights.clearBlending();
        lights.setSmooth(false);
    }
    lightsState = lights.getState();
}

// Both limits are strict. At size 60, mode 3 gives level 2 and mode 2 gives level 1; at exactly
// 55, mode 3 gives level 1.
int TankSceneNode::chooseDetailLevel(int mode, float apparentSize) {
    if (mode == -1) return 2;
    if (mode > 2 && apparentSize > 55.0f) return 2;
    if (mode > 1 && apparentSize > 25.0f) return 1;
    return 0;
}

void TankSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    if (bodyHidden || fullyHidden) return;
    const ViewVolume& view = renderer.getViewVolume();
    const auto& eye = view.getEye();
    // The apparent size below is the squared radius over the squared distance, times the view's
    // factor, so a tank twice as far away counts a quarter as much.
    const float d2 = squaredDistanceFrom(eye);
    // An eye at the centre sees the tank as large as it gets.
    const float apparentSize = d2 > 0.0f ? view.areaFactor() * getSphere()[3] / d2 : 1.0e30f;
    TankDrawNode* chosen = &lowNode;
    switch (chooseDetailLevel(detailMode, apparentSize)) {
    case 2:
        chosen = &highNode;
        break;
    case 1:
        chosen = &mediumNode;
        break;
    default:
        break;
    }
    // The same condition under which draw takes the sorted path for a visible tank; otherwise the
    // flags would not be read.
    if (noDepthBuffer || transparent) {
        const auto& c = getSphere();
        const float a = azimuth * kPi / 180.0f;
        const float dx = eye[0] - c[0];
        const float dy = eye[1] - c[1];
        const float bx = dx + std::cos(a);
        const float by = dy + std::sin(a);
        // Compares the eye's offset with the same offset lengthened by the unit heading, ignoring
        // height. At azimuth 0, an eye 10 ahead gives 121 > 100, in front; one 10 behind gives 81
        // > 100, which fails.
        const bool inFront = bx * bx + by * by > dx * dx + dy * dy;
        const bool below = c[2] > eye[2];
        chosen->setSortFlags(below, inFront);
    }
    renderer.queueDrawNode(*chosen, gstate);
}

void TankSceneNode::queueShadowNodes(ViewRenderer& renderer) {
    // A hidden body still casts its shadow; only full hiding stops it. The shadow uses the low
    // detail node at any distance.
    if (!fullyHidden) renderer.queueShadowNode(shadowDrawNode);
}

} // namespace vorlak
