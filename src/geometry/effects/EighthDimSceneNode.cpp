/*
 * Fills a building's volume with random translucent triangles and rings it with white edge lines.
 * The building constructor makes all the geometry once: it works in the building's own axes,
 * clamps vertices to the volume, turns and shifts them into world space, and stores them through
 * setPolygon and the outline's points. Drawing then only replays those stored points, with no
 * transform of its own. Cloud and outline are separate draw nodes with separate states;
 * applyRenderSettings fills both states and queueDrawNodes passes them on.
 */
#include "geometry/effects/EighthDimSceneNode.h"

#include "base/Random.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kCloudSource = "geometry/EighthDimSceneNode";

float clampTo(float value, float low, float high) { return std::min(std::max(value, low), high); }

// A pyramid has a third of the volume of a box with the same extents, so 20 triangles against 60
// keep the density alike.
int triangleCountOf(bool pyramid) { return pyramid ? 20 : 60; }

/// The height of a pyramid's slope above a point at that distance from its axis; 0 where that is
/// negative or not a number.
float pyramidCeiling(float distance, const EighthDimSceneNode::Point& size) {
    // The ceiling falls in a straight line from the full height at the axis to 0 at distance
    // size[0]. With size[0] 4 and height 8, distance 1 gives 6, while distance 5 gives -2 and so
    // 0.
    const float height = size[2] - distance * size[2] / size[0];
    return height > 0.0f ? height : 0.0f;
}

} // namespace

// The cloud keeps a reference to this node, so the node must stay where it is; copying is deleted
// for that reason.
EighthDimSceneNode::EighthDimSceneNode(int triangles) : cloud(*this, triangles) {}

// The count fixes the size of both vectors for good, and colour i belongs to triangle i. A
// fraction of 0.5 gives a channel of 0.6 and an alpha of 0.5; the added 0.2 keeps triangles from
// being black or invisible.
EighthDimSceneNode::EighthDimDrawNode::EighthDimDrawNode(const EighthDimSceneNode& node, int count)
    : colors(static_cast<std::size_t>(count)), triangles(static_cast<std::size_t>(count)), node(node) {
    for (auto& color : colors) {
        color[0] = randomFraction() * 0.8f + 0.2f;
        color[1] = randomFraction() * 0.8f + 0.2f;
        color[2] = randomFraction() * 0.8f + 0.2f;
        color[3] = randomFraction() * 0.6f + 0.2f;
    }
}

// The index must lie from 0 to triangleCount() - 1, and the vertices must already be in world
// coordinates.
void EighthDimSceneNode::setPolygon(int index, const Triangle& vertices) {
    cloud.triangles[static_cast<std::size_t>(index)] = vertices;
}

void EighthDimSceneNode::applyRenderSettings(ViewRenderer&) {
    DrawStateBuilder builder(state);
    // Random triangles have no common winding, so culling either face would drop some of them from
    // view.
    builder.setCullFace(0);
    builder.setTranslucency(VariableCache::blend, 0.75f);
    state = builder.getState();
}

void EighthDimSceneNode::queueDrawNodes(ViewRenderer& renderer) { renderer.queueDrawNode(cloud, state); }

void EighthDimSceneNode::EighthDimDrawNode::draw() {
    beginPrimitive(GL_TRIANGLES, kCloudSource, __LINE__);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        sceneColor4fv(colors[i].data());
        glVertex3fv(triangles[i][0].data());
        glVertex3fv(triangles[i][2].data());
        glVertex3fv(triangles[i][1].data());
    }
    endPrimitive(kCloudSource, __LINE__);
}

// Sets the white colour for the whole outline. drawBoxTop and drawApexEdges set none, so they must
// come after this call.
void EighthDimOutline::drawBottom() const {
    sceneColor3f(1.0f, 1.0f, 1.0f);
    beginPrimitive(GL_LINE_LOOP, source, __LINE__);
    for (std::size_t k = 0; k < 4; ++k) glVertex3fv(points[k].data());
    endPrimitive(source, __LINE__);
}

void EighthDimOutline::drawBoxTop() const {
    beginPrimitive(GL_LINE_LOOP, source, __LINE__);
    for (std::size_t k = 4; k < 8; ++k) glVertex3fv(points[k].data());
    endPrimitive(source, __LINE__);
    beginPrimitive(GL_LINES, source, __LINE__);
    // Top corner k + 4 stands right above bottom corner k, so each pair gives one upright edge.
    for (std::size_t k = 0; k < 4; ++k) {
        glVertex3fv(points[k].data());
        glVertex3fv(points[k + 4].data());
    }
    endPrimitive(source, __LINE__);
}

void EighthDimOutline::drawApexEdges() const {
    beginPrimitive(GL_LINES, source, __LINE__);
    for (std::size_t k = 0; k < 4; ++k) {
        glVertex3fv(points[k].data());
        glVertex3fv(points[4].data());
    }
    endPrimitive(source, __LINE__);
}

void EighthDBoxOutlineDrawNode::draw() {
    drawBottom();
    drawBoxTop();
}

void EighthDBaseOutlineDrawNode::draw() {
    drawBottom();
    drawBoxTop();
}

void EighthDPyrOutlineDrawNode::draw() {
    drawBottom();
    drawApexEdges();
}

namespace {

// Box is tested before base, and neither means pyramid. The outline merely stores the node
// reference, so it can be made while the node is still under construction.
std::unique_ptr<EighthDimOutline> makeOutline(const SceneNode& node, bool box, bool base) {
    if (box) return std::make_unique<EighthDBoxOutlineDrawNode>(node);
    if (base) return std::make_unique<EighthDBaseOutlineDrawNode>(node);
    return std::make_unique<EighthDPyrOutlineDrawNode>(node);
}

} // namespace

EighthDBuildingSceneNode::EighthDBuildingSceneNode(Kind kind, const Point& position, const Point& size,
                                                   float rotation)
    : EighthDimSceneNode(triangleCountOf(kind == Kind::Pyramid)),
      outline(makeOutline(*this, kind == Kind::Box, kind == Kind::Base)) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    const auto toWorld = [&](float x, float y, float z) -> Point {
        return {c * x - s * y + position[0], s * x + c * y + position[1], z + position[2]};
    };
    const bool pyramid = kind == Kind::Pyramid;
    const int count = triangleCount();
    // The spread of one triangle, so that the cloud fills the volume about evenly.
    const float p = size[0] / std::pow(static_cast<float>(count), 0.3333f);

    for (int index = 0; index < count; ++index) {
        // The centre keeps half a spread away from the walls, so the jitter below reaches them at
        // most. With size[0] 4 and 60 triangles, p is about 1.02 and kx stays within about 3.49.
        // Where size[1] is less than p / 2, the clamp on y does the work instead.
        const float kx = (2.0f * randomFraction() - 1.0f) * (size[0] - p / 2.0f);
        const float ky = (2.0f * randomFraction() - 1.0f) * (size[1] - p / 2.0f);
        // Near a pyramid's corners this goes negative: for size 4, 4, 8 and kx = ky = 3 it is
        // about -0.49. The z clamp below then lifts such points to the floor.
        const float top = pyramid ? size[2] - std::hypot(kx, ky) * size[2] / size[0] : size[2] - p / 2.0f;
        const float kz = randomFraction() * top;
        Triangle triangle{};
        for (auto& vertex : triangle) {
            float x = (randomFraction() - 0.5f) * p + kx;
            float y = (randomFraction() - 0.5f) * p + ky;
            float z = (randomFraction() - 0.5f) * p + kz;
            // x and y are clamped before z because the pyramid's ceiling depends on their final
            // values.
            x = clampTo(x, -size[0], size[0]);
            y = clampTo(y, -size[1], size[1]);
            if (kind == Kind::Box)
                z = clampTo(z, 0.0f, size[2]);
            else if (kind == Kind::Base)
                z = clampTo(z, -size[2], size[2]);
            else
                z = clampTo(z, 0.0f, pyramidCeiling(std::hypot(x, y), size));
            // clampTo lets a NaN through. A pyramid with size[0] of 0 can produce one by dividing
            // 0 by 0, and it must not reach the vertex data.
            if (std::isnan(z)) z = 0.0f;
            vertex = toWorld(x, y, z);
        }
        setPolygon(index, triangle);
    }

    constexpr std::array<std::array<float, 2>, 4> corners{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    for (std::size_t k = 0; k < 4; ++k) {
        outline->points[k] = toWorld(corners[k][0] * size[0], corners[k][1] * size[1], 0.0f);
        if (!pyramid)
            outline->points[k + 4] = toWorld(corners[k][0] * size[0], corners[k][1] * size[1], size[2]);
    }
    // The apex lies on the axis of rotation, so it needs only the shift.
    if (pyramid) outline->points[4] = {position[0], position[1], position[2] + size[2]};

    setCenterFromVector(position);
    setRadiusSquared((size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) * 0.25f);
}

void EighthDBuildingSceneNode::applyRenderSettings(ViewRenderer& renderer) {
    EighthDimSceneNode::applyRenderSettings(renderer);
    DrawStateBuilder builder(outlineState);
    if (VariableDatabase::instance().isTrue("smooth")) {
        builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        builder.setSmooth(true);
    } else {
        // The builder starts from the previous state, so both settings must be cleared here or
        // they would outlive a switch of "smooth" to off.
        builder.clearBlending();
        builder.clearSmoothing();
    }
    outlineState = builder.getState();
}

void EighthDBuildingSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    EighthDimSceneNode::queueDrawNodes(renderer);
    renderer.queueDrawNode(*outline, outlineState);
}

} // namespace vorlak
