#pragma once

/// Everything shown in the 3-D view: walls, tanks, flags, shots and effects.
///
/// A scene node lives as long as the thing it shows and knows its bounding sphere. Each drawn frame
/// the renderer asks every node that the scene index yields for its pieces (queueForFrame): first
/// its shadow pieces, then, unless the node lies outside the view, its draw nodes, after rebuilding
/// its draw states when the render settings changed since it last built them. Nodes copy the
/// positions they are given; only their own setters move them.

#include <array>
#include <memory>

namespace vorlak {

class ViewRenderer;
class ViewVolume;

class SceneNode {
public:
    using Plane = std::array<float, 4>;

    SceneNode() = default;
    SceneNode(const SceneNode&) = default;
    SceneNode& operator=(const SceneNode&) = default;
    virtual ~SceneNode() = default;

    /// The plane of a flat node (unit normal, then d, so that n.p + d = 0 on it), or null.
    virtual const Plane* facePlane() const { return nullptr; }
    /// The squared distance from the eye to the sphere's centre.
    virtual float squaredDistanceFrom(const std::array<float, 3>& eye) const;
    /// Whether the sphere lies wholly outside the near plane or a side plane of the view.
    virtual bool isOutsideView(const ViewVolume& view) const;
    /// Nodes that give light add it to the renderer here.
    virtual void contributeLights(ViewRenderer&) {}
    /// +1 wholly in front of the plane, -1 wholly behind, 0 split into two new nodes that the caller
    /// owns; the node itself stays as it was.
    virtual int splitAlongPlane(const Plane& plane, std::unique_ptr<SceneNode>& front,
                                std::unique_ptr<SceneNode>& back) const;
    /// Rebuilds the node's draw states from the render settings.
    virtual void applyRenderSettings(ViewRenderer&) {}
    /// Hands the renderer the node's draw nodes.
    virtual void queueDrawNodes(ViewRenderer&) {}
    /// Hands the renderer the node's shadow pieces.
    virtual void queueShadowNodes(ViewRenderer&) {}

    /// The per-frame protocol: shadows always, then culling, the settings when stale, and the draw
    /// nodes. The view is the renderer's view volume.
    void queueForFrame(ViewRenderer& renderer, const ViewVolume& view);

    /// Centre x, y, z, then the squared radius.
    const float* boundingSphere() const { return sphere.data(); }
    const std::array<float, 4>& getSphere() const { return sphere; }
    void setCenterXYZ(float x, float y, float z) { sphere = {x, y, z, sphere[3]}; }
    void setCenterFromVector(const std::array<float, 3>& center) {
        setCenterXYZ(center[0], center[1], center[2]);
    }
    void setRadiusSquared(float radiusSquared) { sphere[3] = radiusSquared; }
    void setSphere(const std::array<float, 4>& values) { sphere = values; }

    /// Makes the next visible frame rebuild the draw states; setters that change what they depend on
    /// call it.
    void forceSettingsRefresh() { --settingsStamp; }
    int getSettingsStamp() const { return settingsStamp; }

    /// The shadow pass of the background renderer: while suppressed, draw nodes set no colour.
    static void suppressColors(bool suppressed);

    /// Whether a sphere lies wholly outside one of the planes; touching counts as inside.
    static bool isSphereOutside(const std::array<float, 4>& sphere, const ViewVolume& view);

private:
    int settingsStamp = 0;
    std::array<float, 4> sphere{};
};

} // namespace vorlak
