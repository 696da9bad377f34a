#pragma once

/// A triangular face: the sides of a pyramid.
///
/// Its levels of detail cut the triangle into n rows of smaller triangles, n doubling with each
/// level.

#include "geometry/WallSceneNode.h"
#include "render/DrawNode.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class TriWallSceneNode final : public WallSceneNode {
public:
    using Point = std::array<float, 3>;

    /// The corners are base, base + uEdge and base + vEdge.
    TriWallSceneNode(const Point& base, const Point& uEdge, const Point& vEdge, float uRepeat, float vRepeat,
                     bool makeLevels);

    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    /// The rows of small triangles of a level.
    int divisions(int level) const { return pieces[static_cast<std::size_t>(level)]->divisions(); }

protected:
    void outline(VertexArray& vertices, TexCoordArray& texCoords) const override;

private:
    class TriWallDrawNode final : public DrawNode {
    public:
        TriWallDrawNode(const TriWallSceneNode& node, int divisions);
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }
        void draw() override;
        void setStyle(Style value) { style = value; }
        int divisions() const { return n; }

    private:
        /// Row j holds n + 1 - j points.
        int index(int row, int position) const { return row * (n + 1) - row * (row - 1) / 2 + position; }

        const TriWallSceneNode& node;
        Style style = Style::Plain;
        int n;
        VertexArray vertices;
        TexCoordArray texCoords;
    };

    Point base;
    Point uEdge;
    Point vEdge;
    std::array<float, 2> repeat;
    std::vector<std::unique_ptr<TriWallDrawNode>> pieces;
    std::unique_ptr<TriWallDrawNode> shadow;
};

} // namespace vorlak
