#pragma once

/// The flashing rainbow disc where a flag arrives on the field or leaves it: up to seven stacked,
/// half-transparent horizontal discs with ragged edges that change at every draw, the largest green
/// and the smallest white. The stack always grows towards the viewer.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>

namespace vorlak {

class FlagWarpSceneNode : public SceneNode {
public:
    explicit FlagWarpSceneNode(const std::array<float, 3>& position);
    FlagWarpSceneNode(const FlagWarpSceneNode&) = delete;
    FlagWarpSceneNode& operator=(const FlagWarpSceneNode&) = delete;

    void moveTo(const std::array<float, 3>& position);
    /// The disc's scale, 0 to 1 in use; a negative factor draws nothing.
    void setSizeFactor(float factor) { sizeFactor = factor; }

    /// From a point 0.2 below the centre, so that the disc sorts under the flag above it.
    float squaredDistanceFrom(const std::array<float, 3>& eye) const override;
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    const DrawState& getState() const { return state; }
    /// The number of discs that a size factor draws.
    static int layerCount(float sizeFactor);

private:
    class FlagWarpDrawNode : public DrawNode {
    public:
        explicit FlagWarpDrawNode(const FlagWarpSceneNode& warp) : warp(warp) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(warp); }
        void draw() override;

    private:
        const FlagWarpSceneNode& warp;
    };

    float sizeFactor = 1.0f;
    DrawState state;
    FlagWarpDrawNode piece{*this};
};

} // namespace vorlak
