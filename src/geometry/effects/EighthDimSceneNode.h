#pragma once

/// The inside of a building seen from within: a still cloud of random translucent coloured
/// triangles filling its volume, never culled, and the building's edges in white lines. One node is
/// made for every box, pyramid and base when the world arrives; the game adds the one the user's
/// tank is inside to each frame. Every random value is drawn at construction.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class EighthDimSceneNode : public SceneNode {
public:
    using Point = std::array<float, 3>;
    using Triangle = std::array<Point, 3>;

    EighthDimSceneNode(const EighthDimSceneNode&) = delete;
    EighthDimSceneNode& operator=(const EighthDimSceneNode&) = delete;

    void setPolygon(int index, const Triangle& vertices);

    bool isOutsideView(const ViewVolume&) const override { return false; }
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    int triangleCount() const { return static_cast<int>(cloud.triangles.size()); }
    const Triangle& getTriangle(int index) const { return cloud.triangles[static_cast<std::size_t>(index)]; }
    const std::array<float, 4>& getTriangleColor(int index) const {
        return cloud.colors[static_cast<std::size_t>(index)];
    }
    const DrawState& getState() const { return state; }

protected:
    /// Only the buildings' nodes make a cloud, and fill every triangle of it.
    explicit EighthDimSceneNode(int triangles);

private:
    class EighthDimDrawNode : public DrawNode {
    public:
        EighthDimDrawNode(const EighthDimSceneNode& node, int count);
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }
        void draw() override;

        std::vector<std::array<float, 4>> colors;
        std::vector<Triangle> triangles;

    private:
        const EighthDimSceneNode& node;
    };

    DrawState state;
    EighthDimDrawNode cloud;
};

/// The white edges of a building, drawn as line loops and lines; one kind of building each below.
class EighthDimOutline : public DrawNode {
public:
    const float* anchorPoint() const override { return sceneNodeAnchor(node); }

    /// Bottom corners 0 to 3, then the top corners 4 to 7, or the apex 4 of a pyramid.
    std::array<EighthDimSceneNode::Point, 8> points{};

protected:
    EighthDimOutline(const SceneNode& node, const char* source) : node(node), source(source) {}
    /// The loop through the bottom corners.
    void drawBottom() const;
    /// The loop through the top corners and the edges up to them.
    void drawBoxTop() const;
    /// The edges from the bottom corners up to the apex.
    void drawApexEdges() const;

private:
    const SceneNode& node;
    const char* source;
};

class EighthDBoxOutlineDrawNode final : public EighthDimOutline {
public:
    explicit EighthDBoxOutlineDrawNode(const SceneNode& node)
        : EighthDimOutline(node, "geometry/EighthDBoxSceneNode") {}
    void draw() override;
};

class EighthDBaseOutlineDrawNode final : public EighthDimOutline {
public:
    explicit EighthDBaseOutlineDrawNode(const SceneNode& node)
        : EighthDimOutline(node, "geometry/EighthDBaseSceneNode") {}
    void draw() override;
};

class EighthDPyrOutlineDrawNode final : public EighthDimOutline {
public:
    explicit EighthDPyrOutlineDrawNode(const SceneNode& node)
        : EighthDimOutline(node, "geometry/EighthDPyrSceneNode") {}
    void draw() override;
};

/// A building node: its cloud and the outline with a state of its own.
class EighthDBuildingSceneNode : public EighthDimSceneNode {
public:
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    const DrawState& getOutlineState() const { return outlineState; }

protected:
    enum class Kind { Box, Base, Pyramid };
    /// Position: the foot's centre; size: half extents in x and y, height in z; rotation about z.
    EighthDBuildingSceneNode(Kind kind, const Point& position, const Point& size, float rotation);

private:
    DrawState outlineState;
    std::unique_ptr<EighthDimOutline> outline;
};

class EighthDBoxSceneNode : public EighthDBuildingSceneNode {
public:
    EighthDBoxSceneNode(const Point& position, const Point& size, float rotation)
        : EighthDBuildingSceneNode(Kind::Box, position, size, rotation) {}
};

/// Its cloud may reach below the base's foot.
class EighthDBaseSceneNode : public EighthDBuildingSceneNode {
public:
    EighthDBaseSceneNode(const Point& position, const Point& size, float rotation)
        : EighthDBuildingSceneNode(Kind::Base, position, size, rotation) {}
};

/// Its cloud stays under the slopes.
class EighthDPyrSceneNode : public EighthDBuildingSceneNode {
public:
    EighthDPyrSceneNode(const Point& position, const Point& size, float rotation)
        : EighthDBuildingSceneNode(Kind::Pyramid, position, size, rotation) {}
};

} // namespace vorlak
