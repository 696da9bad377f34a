#pragma once

/// One straight segment of a laser beam or a thief shot; a beam reflected off walls is a chain of
/// them. The segment is fixed for the node's life and is never culled.
///
/// Textured, the beam is two crossed quads two units wide with a cap at its start; without texture
/// it is a thin orange hexagonal tube around a core line.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>

namespace vorlak {

class Texture;

class LaserSceneNode : public SceneNode {
public:
    /// The vector is the whole segment: direction times length.
    LaserSceneNode(const std::array<float, 3>& start, const std::array<float, 3>& vector);
    LaserSceneNode(const LaserSceneNode&) = delete;
    LaserSceneNode& operator=(const LaserSceneNode&) = delete;

    void setTexture(const Texture& texture);

    bool isOutsideView(const ViewVolume&) const override { return false; }
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    /// Degrees about z from +x towards +y.
    float getAzimuth() const { return azimuth; }
    /// Degrees about y; negative points upwards.
    float getElevation() const { return elevation; }
    float getLength() const { return length; }
    bool isTexturing() const { return texturing; }
    const DrawState& getState() const { return state; }

private:
    class LaserDrawNode : public DrawNode {
    public:
        explicit LaserDrawNode(const LaserSceneNode& laser) : laser(laser) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(laser); }
        void draw() override;

    private:
        const LaserSceneNode& laser;
    };

    float azimuth;
    float elevation;
    float length;
    bool texturing = false;
    DrawState state;
    LaserDrawNode piece{*this};
};

} // namespace vorlak
