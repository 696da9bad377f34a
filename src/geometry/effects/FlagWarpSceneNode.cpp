/*
 * Draws a flash of up to seven flat, translucent, coloured polygons stacked along z, each smaller
 * than the one before. The node's sizeFactor sets both the scale and the number of layers, through
 * layerScale and layerCount. The draw code reads the eye's height to choose the winding and the
 * direction of the stack.
 */
#include "geometry/effects/FlagWarpSceneNode.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "config/VariableCache.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/FlagWarpSceneNode";
constexpr int kLayers = 7;
constexpr int kEdgePoints = 12;

constexpr std::array<std::array<float, 3>, kLayers> kLayerColors{{
    {0.25f, 1.0f, 0.25f},
    {0.25f, 0.25f, 1.0f},
    {1.0f, 0.0f, 1.0f},
    {1.0f, 0.25f, 0.25f},
    {1.0f, 0.5f, 0.0f},
    {1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f},
}};

float layerScale(float factor, int layer) { return factor - 0.05f * static_cast<float>(layer); }

} // namespace

FlagWarpSceneNode::FlagWarpSceneNode(const std::array<float, 3>& position) {
    moveTo(position);
    // This is 7.5 squared times 1.25. At factor 1 the ragged edge reaches 8.25 at most, or about
    // 68.06 squared, and so stays inside.
    setRadiusSquared(70.3125f);
}

void FlagWarpSceneNode::moveTo(const std::array<float, 3>& position) { setCenterFromVector(position); }

float FlagWarpSceneNode::squaredDistanceFrom(const std::array<float, 3>& eye) const {
    const auto& c = getSphere();
    // Measures to a point 0.2 below the centre.
    const float dx = eye[0] - c[0], dy = eye[1] - c[1], dz = eye[2] - c[2] + 0.2f;
    return dx * dx + dy * dy + dz * dz;
}

// Stops at the first negative scale. A factor of 0.12 gives scales 0.12, 0.07 and 0.02, then
// -0.03, so 3 layers; a negative factor or NaN gives none.
int FlagWarpSceneNode::layerCount(float factor) {
    int count = 0;
    while (count < kLayers && layerScale(factor, count) >= 0.0f) ++count;
    return count;
}

void FlagWarpSceneNode::applyRenderSettings(ViewRenderer&) {
    DrawStateBuilder builder(state);
    builder.setTranslucency(VariableCache::blend, 0.5f);
    state = builder.getState();
}

void FlagWarpSceneNode::queueDrawNodes(ViewRenderer& renderer) { renderer.queueDrawNode(piece, state); }

void FlagWarpSceneNode::FlagWarpDrawNode::draw() {
    // A new ragged edge at every draw.
    std::array<std::array<float, 2>, kEdgePoints> edge{};
    for (std::size_t k = 0; k < edge.size(); ++k) {
        // The radius varies by a tenth either way, from 6.75 to 8.25 before scaling.
        const float r = (randomFraction() * 0.2f + 0.9f) * 7.5f;
        const float a = static_cast<float>(k) * kTwoPi / kEdgePoints;
        edge[k] = {r * std::cos(a), r * std::sin(a)};
    }

    const auto& c = warp.getSphere();
    const ViewRenderer* renderer = ViewRenderer::getInstance();
    // An eye level with the flash, or no renderer at all, counts as above.
    const bool fromAbove = !renderer || c[2] <= renderer->getViewVolume().getEye()[2];
    const int layers = layerCount(warp.sizeFactor);

    glPushMatrix();
    glTranslatef(c[0], c[1], c[2]);
    for (int layer = 0; layer < layers; ++layer) {
        const float s = layerScale(warp.sizeFactor, layer);
        const auto& rgb = kLayerColors[static_cast<std::size_t>(layer)];
        sceneColor4f(rgb[0], rgb[1], rgb[2], 0.5f);
        // Wound counter-clockwise as the viewer sees it, from above or from below.
        beginPrimitive(GL_TRIANGLE_FAN, kSource, __LINE__);
        glVertex2f(0.0f, 0.0f);
        for (int n = 0; n <= kEdgePoints; ++n) {
            // From below the points run 0, 11, 10 and so on. Either way the last index is 0 again,
            // which closes the fan.
            const int k = fromAbove ? n % kEdgePoints : (kEdgePoints - n) % kEdgePoints;
            const auto& p = edge[static_cast<std::size_t>(k)];
            glVertex2f(s * p[0], s * p[1]);
        }
        endPrimitive(kSource, __LINE__);
        // Each smaller layer moves 0.01 towards the viewer, so it is drawn over the larger one and
        // does not share its depth.
        glTranslatef(0.0f, 0.0f, fromAbove ? 0.01f : -0.01f);
    }
    glPopMatrix();
}

} // namespace vorlak
