#pragma once

/// A parallelogram face: a box side or top, a wall, a teleporter post.
///
/// Its levels of detail are grids of columns along the u edge and rows along the v edge; a long
/// thin face gets finer columns first, so that its cells stay near square.

#include "geometry/WallSceneNode.h"
#include "render/DrawNode.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class QuadWallSceneNode final : public WallSceneNode {
public:
    using Point = std::array<float, 3>;

    /// The corners are base, base + uEdge, base + uEdge + vEdge and base + vEdge; the texture runs
    /// from the offsets by the repeats along the two edges.
    QuadWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uOffset, float vOffset,
                      float uRepeat, float vRepeat, bool makeLevels);
    QuadWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uRepeat, float vRepeat,
                      bool makeLevels);

    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    /// The grid of a level: columns along the u edge, rows along the v edge.
    std::array<int, 2> gridSize(int level) const;

protected:
    void outline(VertexArray& vertices, TexCoordArray& texCoords) const override;

private:
    class QuadWallDrawNode final : public DrawNode {
    public:
        QuadWallDrawNode(const QuadWallSceneNode& node, int columns, int rows);
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }
        void draw() override;
        void setStyle(Style value) { style = value; }
        int columns() const { return xs; }
        int rows() const { return ys; }

    private:
        const QuadWallSceneNode& node;
        Style style = Style::Plain;
        int xs;
        int ys;
        VertexArray vertices;
        TexCoordArray texCoords;
    };

    Point base;
    Point uEdge;
    Point vEdge;
    std::array<float, 2> offset;
    std::array<float, 2> repeat;
    std::vector<std::unique_ptr<QuadWallDrawNode>> pieces;
    std::unique_ptr<QuadWallDrawNode> shadow;
};

} // namespace vorlak
