#pragma once

/// A coloured, possibly translucent sphere cut off at the ground: the bubble around a paused or
/// silent tank and the growing shell of a shock wave.
///
/// It draws itself fine or coarse by its apparent size. For an index that orders its nodes without
/// a depth buffer it also hands out its coarse surface as 36 pieces, which sort among the walls one
/// by one; the bands wholly under the ground are left out. The pieces draw with the sphere's state,
/// and the first piece drawn after the settings changed brings that state up to date, since the
/// sphere itself is then never queued.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneIndex.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace vorlak {

class SphereSceneNode;

/// One coarse quad of a sphere's surface, between two latitudes and two longitudes.
class SpherePieceSceneNode : public SceneNode {
public:
    SpherePieceSceneNode(int longitude, int latitude, SphereSceneNode& parent);
    SpherePieceSceneNode(const SpherePieceSceneNode&) = delete;
    SpherePieceSceneNode& operator=(const SpherePieceSceneNode&) = delete;

    /// Follows the parent's centre and radius.
    void place();
    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

private:
    class SpherePieceDrawNode : public DrawNode {
    public:
        SpherePieceDrawNode(const SphereSceneNode& sphere, int longitude, int latitude)
            : sphere(sphere), longitude(longitude), latitude(latitude) {}
        /// Every piece sorts at the sphere's centre.
        const float* anchorPoint() const override;
        void draw() override;

    private:
        const SphereSceneNode& sphere;
        int longitude;
        int latitude;
    };

    SphereSceneNode& parent;
    int longitude;
    int latitude;
    SpherePieceDrawNode piece;
};

class SphereSceneNode : public PiecedSceneNode {
public:
    static constexpr int kPieceCount = 36;

    SphereSceneNode(const std::array<float, 3>& position, float radius);
    SphereSceneNode(const SphereSceneNode&) = delete;
    SphereSceneNode& operator=(const SphereSceneNode&) = delete;
    ~SphereSceneNode() override;

    void moveTo(const std::array<float, 3>& position, float radius);
    void setColorRGBA(float red, float green, float blue, float alpha);
    void setColorArray(const float* rgba);

    /// All 36 pieces, made on the first call; count becomes the number of those, taken from the top
    /// band down, that lie above the ground.
    std::span<SpherePieceSceneNode* const> pieces(int& count);
    std::span<SceneNode* const> visiblePieces() override;

    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    /// Rebuilds the draw state when the settings changed since it was last built; the pieces call
    /// it, as the sphere itself is not queued where they are.
    void refreshFromPiece(ViewRenderer& renderer);

    float getRadius() const { return radius; }
    const std::array<float, 4>& getColor() const { return color; }
    bool isTransparent() const { return transparent; }
    const DrawState& getState() const { return state; }

    /// Point (latitude, longitude) of the coarse unit sphere (6 bands of 6 slices).
    static const std::array<float, 3>& coarsePoint(int latitude, int longitude);

private:
    class SphereDrawNode : public DrawNode {
    public:
        explicit SphereDrawNode(const SphereSceneNode& sphere) : sphere(sphere) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(sphere); }
        void draw() override;

    private:
        const SphereSceneNode& sphere;
    };

    float radius = 0.0f;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool transparent = false;
    bool lighting = false;
    DrawState state;
    bool highResolution = false;
    int startLongitude = 0;
    int appliedCounter = -1;
    SphereDrawNode body{*this};
    std::vector<std::unique_ptr<SpherePieceSceneNode>> pieceNodes;
    std::array<SpherePieceSceneNode*, kPieceCount> pieceList{};
    std::array<SceneNode*, kPieceCount> pieceBases{};

    friend class SpherePieceSceneNode;
};

} // namespace vorlak
