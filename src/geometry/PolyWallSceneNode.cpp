/*
 * Turns a list of corners into a flat convex face that can be queued for drawing and for shadows.
 * The constructor derives the plane, area and bounding sphere once, from the corners alone.
 * Queueing copies the current style into the visible piece, and draw then reads that copy together
 * with the node's corners to emit one triangle fan. The shadow piece is given no style, so it
 * stays plain and untextured.
 */
#include "geometry/PolyWallSceneNode.h"

#include "ogl/GlPrimitive.h"
#include "render/ViewRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/PolyWallSceneNode";
constexpr int kPlainBeginLine = 50;
constexpr int kPlainEndLine = 53;
constexpr int kTexturedBeginLine = 59;
constexpr int kTexturedEndLine = 64;

using Point = std::array<float, 3>;

Point difference(const float* a, const float* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

PolyWallSceneNode::PolyWallSceneNode(const VertexArray& vertices, const TexCoordArray& texCoords)
    : vertices(vertices), texCoords(texCoords) {
    const int count = vertices.count();
    // An empty list leaves here, since the code below reads the first corner and divides by the
    // count.
    if (count == 0) {
        setFacePlane({0.0f, 0.0f, 0.0f, 0.0f});
        setDetailLevels({0.0f});
        return;
    }

    // The first pair of edges that is not nearly parallel gives the normal.
    Point normal{0.0f, 0.0f, 0.0f};
    Point e = difference(vertices.item(0), vertices.item(count - 1));
    for (int i = 1; i < count; ++i) {
        const Point f = difference(vertices.item(i), vertices.item(i - 1));
        normal = cross(e, f);
        // Both sides scale with the squared edge lengths, so the test depends only on the angle:
        // the bend must exceed about 0.18 degrees. The strict comparison also rejects a repeated
        // corner, whose edge has zero length.
        if (dot(normal, normal) > 0.00001f * dot(e, e) * dot(f, f)) break;
        e = f;
    }
    const float* first = vertices.item(0);
    setFacePlane({normal[0], normal[1], normal[2],
                  -(normal[0] * first[0] + normal[1] * first[1] + normal[2] * first[2])});

    // The area of a convex polygon, as a fan from its first corner.
    Point sum{0.0f, 0.0f, 0.0f};
    // Each cross product is twice a triangle's area. A unit square gives two of length 1, so the
    // sum has length 2 and the area is 1.
    for (int i = 1; i + 1 < count; ++i) {
        const Point c = cross(difference(vertices.item(i), first), difference(vertices.item(i + 1), first));
        for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
    setDetailLevels({0.5f * std::sqrt(dot(sum, sum))});

    Point centre{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) centre[k] += vertices.item(i)[k];
    for (auto& value : centre) value /= static_cast<float>(count);
    // The radius reaches the corner farthest from the mean; as the polygon is convex, that sphere
    // holds all of it.
    float radiusSquared = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Point d = difference(vertices.item(i), centre.data());
        radiusSquared = std::max(radiusSquared, dot(d, d));
    }
    setCenterFromVector(centre);
    setRadiusSquared(radiusSquared);
}

void PolyWallSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    piece.setStyle(getStyle());
    renderer.queueDrawNode(piece, getDrawState());
}

void PolyWallSceneNode::queueShadowNodes(ViewRenderer& renderer) { renderer.queueShadowNode(shadow); }

void PolyWallSceneNode::outline(VertexArray& outVertices, TexCoordArray& outTexCoords) const {
    outVertices = vertices;
    outTexCoords = texCoords;
}

void PolyWallSceneNode::PolyWallDrawNode::draw() {
    node.applyFaceColor();
    glNormal3fv(node.facePlane()->data());
    const bool textured = style == Style::Textured || style == Style::LitTextured;
    const int count = node.vertices.count();
    beginPrimitive(GL_TRIANGLE_FAN, kSource, textured ? kTexturedBeginLine : kPlainBeginLine);
    for (int i = 0; i < count; ++i) {
        // OpenGL attaches the current texture coordinate when a vertex is issued, so the
        // coordinate must go first.
        if (textured) glTexCoord2fv(node.texCoords.item(i));
        glVertex3fv(node.vertices.item(i));
    }
    endPrimitive(kSource, textured ? kTexturedEndLine : kPlainEndLine);
}

} // namespace vorlak
