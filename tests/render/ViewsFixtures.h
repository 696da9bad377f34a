#pragma once

// Small stand-ins for the game's scene nodes: a flat convex face that cuts itself along a plane and
// draws itself in one colour, a plain moving node, and a window of its own for the frame tests.

#include "render/DrawNode.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {
class AppWindow;
}

namespace vorlak::views_test {

using Point = std::array<float, 3>;
using Color = std::array<float, 4>;

/// A convex polygon, front side counter-clockwise; counts its deletions.
class FaceNode : public SceneNode {
public:
    FaceNode(std::vector<Point> corners, const Color& color, int* deletions = nullptr);
    ~FaceNode() override;

    const Plane* facePlane() const override { return &plane; }
    int splitAlongPlane(const Plane& cut, std::unique_ptr<SceneNode>& front,
                        std::unique_ptr<SceneNode>& back) const override;
    void queueDrawNodes(ViewRenderer& renderer) override { renderer.queueDrawNode(piece, state); }

    const std::vector<Point>& getCorners() const { return corners; }
    const Color& getColor() const { return color; }
    void setState(const DrawState& newState) { state = newState; }

private:
    class Piece : public DrawNode {
    public:
        explicit Piece(const FaceNode& face) : face(face) {}
        const float* anchorPoint() const override { return face.boundingSphere(); }
        void draw() override;

    private:
        const FaceNode& face;
    };

    std::vector<Point> corners;
    Color color;
    Plane plane{};
    int* deletions;
    Piece piece{*this};
    DrawState state;
};

/// A point-like node without plane; records how often it is queued.
class MovingNode : public SceneNode {
public:
    MovingNode(const Point& centre, int* deletions = nullptr);
    ~MovingNode() override;
    void queueDrawNodes(ViewRenderer&) override { ++queued; }
    int queued = 0;

private:
    int* deletions;
};

/// The six outward faces of an axis-aligned box, each in its own colour.
std::vector<std::unique_ptr<SceneNode>> boxFaces(const Point& low, const Point& high, const Color& color);

/// Every node the iterator yields, in order, after a restart.
std::vector<SceneNode*> walk(SceneIndex& index, const Point& eye);

/// The window of the frame tests, kept for the whole program; null without a display.
AppWindow* openViewsWindow();
inline constexpr int kViewsWindowWidth = 320;
inline constexpr int kViewsWindowHeight = 240;

} // namespace vorlak::views_test
