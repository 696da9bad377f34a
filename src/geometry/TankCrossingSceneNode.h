#pragma once

/// The glow where a tank's hull meets the face of a wall it drives through.
///
/// The tank node cuts away what lies beyond the wall with its clip plane; this node adds white
/// streaks that fan out of the cut into the side where the tank is drawn and fade to nothing about
/// one tank length from it. The streak lengths are drawn anew at every draw, so the glow flickers.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>
#include <span>

namespace vorlak {

class TankSceneNode;

/// A streak: the two points where a hull face crosses the plane, and the two outer points.
struct TankCrossingQuad {
    std::array<float, 3> inner0, inner1, outer1, outer0;
};

/// The streaks of a plane (a unit normal and d, in the tank's horizontal frame, valued at the tank
/// centre) for a tank length; stretch gives each face's stretch in [1.85, 2.15). Returns the count
/// written, at most 26.
int computeTankCrossing(const std::array<float, 3>& normal, float d, float tankLength, float (*stretch)(),
                        std::span<TankCrossingQuad> out);

class TankCrossingSceneNode : public SceneNode {
public:
    /// The tank stays its owner's and must outlive the node.
    explicit TankCrossingSceneNode(const TankSceneNode& tank);
    TankCrossingSceneNode(const TankCrossingSceneNode&) = delete;
    TankCrossingSceneNode& operator=(const TankCrossingSceneNode&) = delete;

    /// a, b, c, d of the crossed plane in world coordinates, (a, b, c) of unit length.
    void setCrossingPlane(const float* plane);
    const std::array<float, 4>& getCrossingPlane() const { return plane; }
    const TankSceneNode& getTank() const { return tank; }
    const DrawState& getState() const { return gstate; }

    void applyRenderSettings(ViewRenderer& renderer) override;
    /// The glow's state from the "blend" setting: blended, else stippled at half density.
    void rebuildState();
    DrawNode& getDrawNode() { return drawNode; }
    void queueDrawNodes(ViewRenderer& renderer) override;

private:
    class TankCrossingDrawNode : public DrawNode {
    public:
        explicit TankCrossingDrawNode(const TankCrossingSceneNode& node) : node(node) {}
        void draw() override;
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }

    private:
        const TankCrossingSceneNode& node;
    };

    const TankSceneNode& tank;
    std::array<float, 4> plane{};
    DrawState gstate;
    TankCrossingDrawNode drawNode{*this};
};

} // namespace vorlak
