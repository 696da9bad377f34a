/*
 * Draws a flickering fringe of translucent quads along the line where a plane cuts a coarse tank
 * hull. The plane is stored in world coordinates; at each draw it is turned into the tank's own
 * frame, every hull face is cut with it, and each cut segment is stretched away from a point
 * behind the plane to form a quad. The quads are then drawn under the tank's position and heading.
 * The tank is read afresh at each draw, while the node's bounding centre moves only when the plane
 * is set.
 */
#include "geometry/TankCrossingSceneNode.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/TankSceneNode.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/TankCrossingSceneNode";

using Point = std::array<float, 3>;

// A triangle has count 3; its fourth corner is then only filler and is not read.
struct HullFace {
    int count;
    std::array<int, 4> corners;
};

/// A coarse hull of the tank in model coordinates, not scaled by the size variant: its vertices and
/// its faces in drawing order.
struct CrossingHull {
    std::array<Point, 40> vertices;
    std::array<HullFace, 26> faces;
};

// clang-format off
constexpr CrossingHull tankCrossingHull{{{
    {2.43f, 0.877f, 0.0f}, {2.43f, -0.877f, 0.0f}, {-2.835f, 0.877f, 1.238f}, {-2.835f, -0.877f, 1.238f},
    {2.575f, 0.877f, 1.111f}, {2.575f, -0.877f, 1.111f}, {-2.229f, -0.877f, 0.0f}, {-2.229f, 0.877f, 0.0f},
    {-1.37f, 0.764f, 2.05f}, {-1.37f, -0.765f, 2.05f}, {1.58f, -0.434f, 1.79f}, {1.58f, 0.435f, 1.79f},
    {-0.456f, -1.06f, 1.04f}, {-0.456f, 1.08f, 1.04f}, {1.48f, 0.516f, 1.04f}, {1.48f, -0.516f, 1.04f},
    {4.94f, 0.047f, 1.41f}, {4.94f, -0.079f, 1.53f}, {4.94f, 0.047f, 1.66f}, {4.94f, 0.173f, 1.53f},
    {1.57f, 0.047f, 1.35f}, {1.57f, -0.133f, 1.53f}, {1.57f, 0.047f, 1.71f}, {1.57f, 0.227f, 1.53f},
    {-2.229f, 0.877f, 0.0f}, {2.73f, 1.4f, 1.294f}, {2.597f, 1.4f, 0.0f}, {-2.97f, 1.4f, 1.41f},
    {2.73f, 0.877f, 1.294f}, {2.597f, 0.877f, 0.0f}, {-2.97f, 0.877f, 1.41f}, {-2.229f, 1.4f, 0.0f},
    {-2.229f, -1.4f, 0.0f}, {2.73f, -0.875f, 1.294f}, {2.597f, -0.875f, 0.0f}, {-2.97f, -0.875f, 1.41f},
    {2.73f, -1.4f, 1.294f}, {2.597f, -1.4f, 0.0f}, {-2.97f, -1.4f, 1.41f}, {-2.229f, -0.875f, 0.0f},
}},
{{
    {4, {1, 0, 4, 5}},     {4, {5, 4, 2, 3}},     {4, {3, 2, 7, 6}},     {4, {6, 7, 0, 1}},
    {3, {12, 15, 10, 0}},  {3, {12, 10, 9, 0}},   {3, {13, 8, 11, 0}},   {3, {13, 11, 14, 0}},
    {4, {15, 14, 11, 10}}, {4, {10, 11, 8, 9}},   {4, {9, 8, 13, 12}},   {4, {21, 17, 18, 22}},
    {4, {22, 18, 19, 23}}, {4, {23, 19, 16, 20}}, {4, {20, 16, 17, 21}}, {4, {17, 16, 19, 18}},
    {4, {29, 26, 25, 28}}, {4, {28, 25, 27, 30}}, {4, {30, 27, 31, 24}}, {4, {24, 31, 26, 29}},
    {4, {25, 26, 31, 27}}, {4, {37, 34, 33, 36}}, {4, {36, 33, 35, 38}}, {4, {38, 35, 39, 32}},
    {4, {32, 39, 34, 37}}, {4, {37, 36, 38, 32}},
}}};
// clang-format on

constexpr std::array<float, 4> kInnerColor{1.0f, 1.0f, 1.0f, 0.75f};
// The colour is the same white as at the inner edge with alpha 0, so only the opacity changes
// across a streak.
constexpr std::array<float, 4> kOuterColor{1.0f, 1.0f, 1.0f, 0.0f};

float randomStretch() { return (randomFraction() - 0.5f) * 0.3f + 2.0f; }

// The length is looked up at each call, so a changed setting takes effect at the next draw.
float tankLength() { return VariableDatabase::instance().eval("_tankLength"); }

} // namespace

int computeTankCrossing(const Point& n, float d, float length, float (*stretch)(),
                        std::span<TankCrossingQuad> out) {
    // q lies on the line through the tank centre along the normal, one tank length behind the
    // plane: n * q + d = -length. Stretching from q by s puts the outer points (s - 1) * length in
    // front of the plane. With n = (1, 0, 0), d = 0, length 6 and s = 2, q is (-6, 0, 0) and the
    // cut point (0, 1, 1) goes to (6, 2, 2).
    const float k = -length - d;
    const Point q{k * n[0], k * n[1], k * n[2]};
    int count = 0;
    for (const auto& face : tankCrossingHull.faces) {
        std::array<Point, 2> crossing{};
        int found = 0;
        auto distance = [&](int corner) {
            const Point& v = tankCrossingHull.vertices[static_cast<std::size_t>(corner)];
            return n[0] * v[0] + n[1] * v[1] + n[2] * v[2] + d;
        };
        // Starting from the last corner includes the edge that closes the face.
        int previous = face.corners[static_cast<std::size_t>(face.count - 1)];
        float previousDistance = distance(previous);
        for (int i = 0; i < face.count && found < 2; ++i) {
            const int current = face.corners[static_cast<std::size_t>(i)];
            const float currentDistance = distance(current);
            // A corner exactly on the plane counts as in front. The two distances therefore always
            // differ here, and the division below cannot be by zero.
            if ((previousDistance < 0.0f) != (currentDistance < 0.0f)) {
                // The fraction of the way from the previous corner to the current one: distances
                // of -1 and 3 give t = 0.25.
                const float t = previousDistance / (previousDistance - currentDistance);
                const Point& a = tankCrossingHull.vertices[static_cast<std::size_t>(previous)];
                const Point& b = tankCrossingHull.vertices[static_cast<std::size_t>(current)];
                for (std::size_t c = 0; c < 3; ++c) {
                    crossing[static_cast<std::size_t>(found)][c] = (1.0f - t) * a[c] + t * b[c];
                }
                ++found;
            }
            previous = current;
            previousDistance = currentDistance;
        }
        // A face that the plane misses gives no streak, and faces beyond the capacity of the
        // output are dropped.
        if (found < 2 || count >= static_cast<int>(out.size())) continue;
        // Both points of a face share one stretch, which keeps the outer edge parallel to the cut;
        // neighbouring faces get their own, so the fringe is uneven.
        const float s = stretch();
        auto& quad = out[static_cast<std::size_t>(count++)];
        quad.inner0 = crossing[0];
        quad.inner1 = crossing[1];
        for (std::size_t c = 0; c < 3; ++c) {
            quad.outer0[c] = q[c] + (crossing[0][c] - q[c]) * s;
            quad.outer1[c] = q[c] + (crossing[1][c] - q[c]) * s;
        }
    }
    return count;
}

TankCrossingSceneNode::TankCrossingSceneNode(const TankSceneNode& tank) : tank(tank) {
    constexpr std::array<float, 4> kStartPlane{1.0f, 0.0f, 0.0f, 0.0f};
    // Gives the node a unit normal and a centre until the real plane is set. It reads the tank's
    // sphere, so the tank must already have one.
    setCrossingPlane(kStartPlane.data());
    const float length = tankLength();
    // A radius of two lengths around a centre 1.5 lengths along the normal reaches from half a
    // length behind the tank centre to 3.5 lengths in front.
    setRadiusSquared(4.0f * length * length);
    DrawStateBuilder builder;
    builder.setCullFace(0);
    // Smooth shading blends the alpha between the inner and outer vertices; flat shading would
    // give each quad a single colour and no fade.
    builder.setShadeModel(GL_SMOOTH);
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gstate = builder.getState();
}

void TankCrossingSceneNode::setCrossingPlane(const float* newPlane) {
    for (std::size_t i = 0; i < 4; ++i) plane[i] = newPlane[i];
    const float reach = 1.5f * tankLength();
    const auto& c = tank.getSphere();
    // The centre uses the tank's position at this moment, so the plane must be set again for the
    // centre to follow a moving tank.
    setCenterXYZ(c[0] + reach * plane[0], c[1] + reach * plane[1], c[2] + reach * plane[2]);
}

void TankCrossingSceneNode::applyRenderSettings(ViewRenderer&) { rebuildState(); }

void TankCrossingSceneNode::rebuildState() {
    // Starting from the present state keeps the culling and shading chosen in the constructor;
    // only the translucency is chosen again.
    DrawStateBuilder builder(gstate);
    builder.setTranslucency(VariableCache::blend, 0.5f);
    gstate = builder.getState();
}

void TankCrossingSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    renderer.queueDrawNode(drawNode, gstate);
}

void TankCrossingSceneNode::TankCrossingDrawNode::draw() {
    const auto& p = node.getCrossingPlane();
    const TankSceneNode& tank = node.getTank();
    const auto& c0 = tank.getSphere();
    const float azimuth = tank.getAzimuth();
    // The normal is turned by minus the azimuth, the inverse of the rotation applied below. At
    // azimuth 90 a world normal of (0, 1, 0) becomes (1, 0, 0), along the tank's own x axis.
    const float radians = -azimuth * kPi / 180.0f;
    const float ca = std::cos(radians);
    const float sa = std::sin(radians);
    const Point n{ca * p[0] - sa * p[1], sa * p[0] + ca * p[1], p[2]};
    // The signed distance of the tank centre from the plane, which becomes d because hull
    // coordinates start at that centre. For the plane (0, 1, 0, -10) and a tank at y = 8 it is -2.
    const float d = p[0] * c0[0] + p[1] * c0[1] + p[2] * c0[2] + p[3];

    // There is room for one streak per hull face, so the capacity check drops none here.
    std::array<TankCrossingQuad, tankCrossingHull.faces.size()> quads{};
    const int count = computeTankCrossing(n, d, tankLength(), randomStretch, quads);

    glPushMatrix();
    glTranslatef(c0[0], c0[1], c0[2]);
    glRotatef(azimuth, 0.0f, 0.0f, 1.0f);
    beginPrimitive(GL_QUADS, kSource, __LINE__);
    for (int i = 0; i < count; ++i) {
        const auto& quad = quads[static_cast<std::size_t>(i)];
        sceneColor4fv(kInnerColor.data());
        glVertex3fv(quad.inner0.data());
        glVertex3fv(quad.inner1.data());
        sceneColor4fv(kOuterColor.data());
        // The outer points go in reverse order so that the four vertices run round the quad;
        // outer0 first would make its sides cross.
        glVertex3fv(quad.outer1.data());
        glVertex3fv(quad.outer0.data());
    }
    endPrimitive(kSource, __LINE__);
    glPopMatrix();
}

} // namespace vorlak
