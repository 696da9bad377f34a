#pragma once

/// A convex flat polygon: what is left of a face after the tree of the scene has cut it.

#include "geometry/WallSceneNode.h"
#include "render/DrawNode.h"

#include <memory>

namespace vorlak {

class PolyWallSceneNode final : public WallSceneNode {
public:
    /// The corners in drawing order, front side counter-clockwise, with their texture coordinates;
    /// both are copied.
    PolyWallSceneNode(const VertexArray& vertices, const TexCoordArray& texCoords);

    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    const VertexArray& getVertices() const { return vertices; }
    const TexCoordArray& getTexCoords() const { return texCoords; }

protected:
    void outline(VertexArray& outVertices, TexCoordArray& outTexCoords) const override;

private:
    class PolyWallDrawNode final : public DrawNode {
    public:
        explicit PolyWallDrawNode(const PolyWallSceneNode& node) : node(node) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }
        void draw() override;
        void setStyle(Style value) { style = value; }

    private:
        const PolyWallSceneNode& node;
        Style style = Style::Plain;
    };

    VertexArray vertices;
    TexCoordArray texCoords;
    PolyWallDrawNode piece{*this};
    PolyWallDrawNode shadow{*this};
};

} // namespace vorlak
