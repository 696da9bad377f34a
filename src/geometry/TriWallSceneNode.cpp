/*
 * Builds a triangular wall face at several fineness levels and draws the one the wall base class
 * picks from the lights. The constructor places the face, settles the texture repeats and then
 * makes one draw node per level, each with its own computed points. On queueing, the chosen piece
 * receives the current style, so its draw knows whether to send texture coordinates. The outline
 * gives the bare triangle for splitting.
 */
#include "geometry/TriWallSceneNode.h"

#include "ogl/GlPrimitive.h"
#include "render/ViewRenderer.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/TriWallSceneNode";
// Passed as the line to both beginPrimitive and endPrimitive, so the two calls agree for a strip,
// while plain and textured strips differ.
constexpr int kPlainStripLine = 80;
constexpr int kTexturedStripLine = 85;

} // namespace

TriWallSceneNode::TriWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uRepeat,
                                   float vRepeat, bool makeLevels)
    : base(base), uEdge(uEdge), vEdge(vEdge) {
    placeOnEdges(base, uEdge, vEdge);

    const float uLength = wall_geometry::edgeLength(uEdge);
    const float vLength = wall_geometry::edgeLength(vEdge);
    // Must be set before any draw node is made, because their constructors read the repeats
    // through the node reference.
    repeat = {wall_geometry::resolveRepeat(uRepeat, uLength), wall_geometry::resolveRepeat(vRepeat, vLength)};

    // The longer edge decides, since both edges are cut into the same number of parts.
    const int count = makeLevels ? std::max(wall_geometry::levelsForLength(uLength),
                                            wall_geometry::levelsForLength(vLength))
                                 : 1;
    std::vector<float> areas;
    int divisionCount = 1;
    float area = uLength * 0.5f * vLength;
    for (int level = 0; level < count; ++level) {
        // n rows of triangles make n * n cells.
        if (static_cast<long long>(divisionCount) * divisionCount > wall_geometry::kMaxCells) break;
        // Pieces and areas grow together, so a level number from pickDetailLevel fits both lists.
        // Edges of 8 and 8 give divisions 1, 2, 4 and areas 32, 8, 2: doubling the rows makes four
        // times the cells, each a quarter the size.
        pieces.push_back(std::make_unique<TriWallDrawNode>(*this, divisionCount));
        areas.push_back(area);
        divisionCount *= 2;
        area *= 0.25f;
    }
    setDetailLevels(std::move(areas));
    shadow = std::make_unique<TriWallDrawNode>(*this, 1);
}

void TriWallSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    auto& piece = *pieces[static_cast<std::size_t>(pickDetailLevel(renderer))];
    piece.setStyle(getStyle());
    renderer.queueDrawNode(piece, getDrawState());
}

void TriWallSceneNode::queueShadowNodes(ViewRenderer& renderer) { renderer.queueShadowNode(*shadow); }

// Corners run base, u, v, counterclockwise seen from the side the normal u x v points to, with the
// same texture mapping as the drawn pieces.
void TriWallSceneNode::outline(VertexArray& vertices, TexCoordArray& texCoords) const {
    vertices = VertexArray(3);
    texCoords = TexCoordArray(3);
    for (int i = 0; i < 3; ++i) {
        vertices.item(0)[i] = base[i];
        vertices.item(1)[i] = base[i] + uEdge[i];
        vertices.item(2)[i] = base[i] + vEdge[i];
    }
    texCoords.item(0)[0] = 0.0f;
    texCoords.item(0)[1] = 0.0f;
    texCoords.item(1)[0] = repeat[0];
    texCoords.item(1)[1] = 0.0f;
    texCoords.item(2)[0] = 0.0f;
    texCoords.item(2)[1] = repeat[1];
}

// A triangle of n rows has (n + 1)(n + 2) / 2 points, so 6 for n = 2.
TriWallSceneNode::TriWallDrawNode::TriWallDrawNode(const TriWallSceneNode& node, int divisions)
    : node(node), n(divisions), vertices((divisions + 1) * (divisions + 2) / 2),
      texCoords((divisions + 1) * (divisions + 2) / 2) {
    for (int j = 0; j <= n; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(n);
        // Rows shrink by one point as j grows, which keeps s + t at most 1 and so inside the
        // triangle. For n = 2 the rows start at indices 0, 3 and 5.
        for (int k = 0; k <= n - j; ++k) {
            const float s = static_cast<float>(k) / static_cast<float>(n);
            const int at = index(j, k);
            for (int i = 0; i < 3; ++i)
                vertices.item(at)[i] = node.base[i] + s * node.uEdge[i] + t * node.vEdge[i];
            texCoords.item(at)[0] = s * node.repeat[0];
            texCoords.item(at)[1] = t * node.repeat[1];
        }
    }
}

void TriWallSceneNode::TriWallDrawNode::draw() {
    node.applyFaceColor();
    glNormal3fv(node.facePlane()->data());
    const bool textured = style == Style::Textured || style == Style::LitTextured;
    const int line = textured ? kTexturedStripLine : kPlainStripLine;
    // The texture coordinate goes first, because glVertex takes whatever coordinate is current.
    auto emit = [&](int at) {
        if (textured) glTexCoord2fv(texCoords.item(at));
        glVertex3fv(vertices.item(at));
    };
    // One strip per row, zigzagging between row j + 1 and row j and closing on row j's extra
    // point. For n = 2 the first strip is 3, 0, 4, 1, 2, which makes three triangles. Starting on
    // the upper row keeps them counterclockwise as seen from the front.
    for (int j = 0; j < n; ++j) {
        beginPrimitive(GL_TRIANGLE_STRIP, kSource, line);
        for (int k = 0; k < n - j; ++k) {
            emit(index(j + 1, k));
            emit(index(j, k));
        }
        emit(index(j, n - j));
        endPrimitive(kSource, line);
    }
}

} // namespace vorlak
