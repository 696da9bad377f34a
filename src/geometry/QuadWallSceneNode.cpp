/*
 * Builds a parallelogram face as a set of ever finer vertex grids and draws the one that suits the
 * view. The constructor plans the grids, then makes one draw node for each and passes on the
 * matching cell areas, so a detail level is an index into both lists. Queueing picks a level,
 * gives that piece the current style and hands it to the renderer. Draw nodes compute their
 * vertices once from the node's base, edges, offsets and repeats, so those must be final before a
 * piece is made.
 */
#include "geometry/QuadWallSceneNode.h"

#include "ogl/GlPrimitive.h"
#include "render/ViewRenderer.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

constexpr const char* kSource = "geometry/QuadWallSceneNode";
constexpr int kPlainStripLine = 109;
constexpr int kTexturedStripLine = 114;

// The area is that of one cell: the product of the edge lengths divided by columns times rows.
struct GridLevel {
    int columns;
    int rows;
    float area;
};

/// Level 0 is the whole face; a stretched face first gets finer columns (or rows) four at a time,
/// then both double with every further level, until no level would exceed the cell limit.
std::vector<GridLevel> gridLevels(float uLength, float vLength, bool makeLevels) {
    std::vector<GridLevel> levels{{1, 1, uLength * vLength}};
    if (!makeLevels) return levels;
    const int f = wall_geometry::levelsForLength(uLength);
    const int g = wall_geometry::levelsForLength(vLength);
    // With f = 6 and g = 2 the stretch is 2 and the count is 2 + 2 = 4, which gives grids of 1x1,
    // 4x1, 16x1 and 32x2. A difference of 1 counts as no stretch.
    const int count = std::min(f, g) + (std::abs(f - g) >= 2 ? std::abs(f - g) / 2 : 0);
    auto fits = [](const GridLevel& level) {
        // The product is taken in long long so that it cannot overflow before it is compared with
        // the limit.
        return static_cast<long long>(level.columns) * level.rows <= wall_geometry::kMaxCells;
    };
    GridLevel level = levels.front();
    const int stretch = std::abs(f - g) >= 2 ? std::abs(f - g) / 2 : 0;
    for (int step = 0; step < stretch && static_cast<int>(levels.size()) < count; ++step) {
        GridLevel next = level;
        (f > g ? next.columns : next.rows) *= 4;
        // Only one direction has grown so far, so its count is also the number of cells.
        next.area = levels.front().area / static_cast<float>(f > g ? next.columns : next.rows);
        // Returning at once loses nothing: doubling both directions would multiply the cells by
        // four as well, and so exceed the limit too.
        if (!fits(next)) return levels;
        levels.push_back(next);
        level = next;
    }
    while (static_cast<int>(levels.size()) < count) {
        GridLevel next{level.columns * 2, level.rows * 2, level.area * 0.25f};
        if (!fits(next)) break;
        levels.push_back(next);
        level = next;
    }
    return levels;
}

} // namespace

QuadWallSceneNode::QuadWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uRepeat,
                                     float vRepeat, bool makeLevels)
    : QuadWallSceneNode(base, uEdge, vEdge, 0.0f, 0.0f, uRepeat, vRepeat, makeLevels) {}

QuadWallSceneNode::QuadWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uOffset,
                                     float vOffset, float uRepeat, float vRepeat, bool makeLevels)
    : base(base), uEdge(uEdge), vEdge(vEdge), offset{uOffset, vOffset} {
    placeOnEdges(base, uEdge, vEdge);

    const float uLength = wall_geometry::edgeLength(uEdge);
    const float vLength = wall_geometry::edgeLength(vEdge);
    // The draw nodes read the repeats in their constructor, so this must come before the pieces
    // are made.
    repeat = {wall_geometry::resolveRepeat(uRepeat, uLength), wall_geometry::resolveRepeat(vRepeat, vLength)};

    const auto levels = gridLevels(uLength, vLength, makeLevels);
    std::vector<float> areas;
    for (const auto& level : levels) {
        pieces.push_back(std::make_unique<QuadWallDrawNode>(*this, level.columns, level.rows));
        areas.push_back(level.area);
    }
    setDetailLevels(std::move(areas));
    // One cell is enough for the shadow, because a finer grid covers the same flat outline.
    shadow = std::make_unique<QuadWallDrawNode>(*this, 1, 1);
}

// The level must be a valid index into the pieces; it is not checked here.
std::array<int, 2> QuadWallSceneNode::gridSize(int level) const {
    const auto& piece = *pieces[static_cast<std::size_t>(level)];
    return {piece.columns(), piece.rows()};
}

void QuadWallSceneNode::queueDrawNodes(ViewRenderer& renderer) {
    auto& piece = *pieces[static_cast<std::size_t>(pickDetailLevel(renderer))];
    piece.setStyle(getStyle());
    renderer.queueDrawNode(piece, getDrawState());
}

void QuadWallSceneNode::queueShadowNodes(ViewRenderer& renderer) { renderer.queueShadowNode(*shadow); }

void QuadWallSceneNode::outline(VertexArray& vertices, TexCoordArray& texCoords) const {
    vertices = VertexArray(4);
    texCoords = TexCoordArray(4);
    // Steps along the u and v edges for each corner, going round the face so that the four points
    // form a closed outline.
    const float steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        const float s = steps[corner][0];
        const float t = steps[corner][1];
        for (int i = 0; i < 3; ++i) vertices.item(corner)[i] = base[i] + s * uEdge[i] + t * vEdge[i];
        texCoords.item(corner)[0] = offset[0] + s * repeat[0];
        texCoords.item(corner)[1] = offset[1] + t * repeat[1];
    }
}

QuadWallSceneNode::QuadWallDrawNode::QuadWallDrawNode(const QuadWallSceneNode& node, int columns, int rows)
    : node(node), xs(columns), ys(rows), vertices((columns + 1) * (rows + 1)),
      texCoords((columns + 1) * (rows + 1)) {
    for (int j = 0; j <= ys; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(ys);
        for (int k = 0; k <= xs; ++k) {
            const float s = static_cast<float>(k) / static_cast<float>(xs);
            // Vertices lie row by row with one more column than there are cells. In a 4x2 grid,
            // row 1 and column 2 give index 7, the middle of the face.
            const int index = j * (xs + 1) + k;
            for (int i = 0; i < 3; ++i)
                vertices.item(index)[i] = node.base[i] + s * node.uEdge[i] + t * node.vEdge[i];
            texCoords.item(index)[0] = node.offset[0] + s * node.repeat[0];
            texCoords.item(index)[1] = node.offset[1] + t * node.repeat[1];
        }
    }
}

void QuadWallSceneNode::QuadWallDrawNode::draw() {
    node.applyFaceColor();
    glNormal3fv(node.facePlane()->data());
    const bool textured = style == Style::Textured || style == Style::LitTextured;
    const int line = textured ? kTexturedStripLine : kPlainStripLine;
    // Each row is its own strip of 2 * (xs + 1) vertices. Taking the upper vertex before the lower
    // one makes the triangles counter-clockwise as seen from the side that the cross product of
    // uEdge and vEdge points to.
    for (int j = 0; j < ys; ++j) {
        beginPrimitive(GL_TRIANGLE_STRIP, kSource, line);
        for (int k = 0; k <= xs; ++k) {
            const int upper = (j + 1) * (xs + 1) + k;
            const int lower = j * (xs + 1) + k;
            if (textured) glTexCoord2fv(texCoords.item(upper));
            glVertex3fv(vertices.item(upper));
            if (textured) glTexCoord2fv(texCoords.item(lower));
            glVertex3fv(vertices.item(lower));
        }
        endPrimitive(kSource, line);
    }
}

} // namespace vorlak
