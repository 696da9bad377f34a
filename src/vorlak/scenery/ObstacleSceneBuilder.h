#pragma once

/// Turns the obstacles of a world into the fixed wall nodes of a new scene index.
///
/// The faces come from each obstacle's own face generator; the builder gives them their colours,
/// material, texture and texture repeats by obstacle kind and by face, and finer levels of detail
/// only where lit, depth-buffered drawing can show them. The game builds one index for each of
/// the two kinds ("zbuffer" off for the tree, on for the depth-buffered one) at every join.

#include "ogl/Material.h"

#include <memory>

namespace vorlak {

class BaseBuilding;
class BoxBuilding;
class PyramidBuilding;
class SceneIndex;
class Teleporter;
class ViewRenderer;
class WallObstacle;
class WorldMap;

class ObstacleSceneBuilder {
public:
    /// Measures the wall and box textures, from which the texture repeats follow.
    explicit ObstacleSceneBuilder(ViewRenderer& renderer);
    ObstacleSceneBuilder(const ObstacleSceneBuilder&) = delete;
    ObstacleSceneBuilder& operator=(const ObstacleSceneBuilder&) = delete;

    /// A depth-buffered index when "zbuffer" is on, else the tree; walls go in first, so that under
    /// the tree they become the top planes.
    std::unique_ptr<SceneIndex> buildSceneIndex(const WorldMap& world);

    void addWallNodes(SceneIndex& index, const WallObstacle& wall);
    void addBoxNodes(SceneIndex& index, const BoxBuilding& box);
    void addTeleporterNodes(SceneIndex& index, const Teleporter& teleporter);
    void addPyramidNodes(SceneIndex& index, const PyramidBuilding& pyramid);
    void addBaseNodes(SceneIndex& index, const BaseBuilding& base);

    float boxTextureFactorV() const { return boxVFactor; }

private:
    void setLevelFlags();

    ViewRenderer& renderer;
    Material wallMaterial;
    float wallUFactor = 10.0f;
    float wallVFactor = 10.0f;
    bool wallLevels = false;
    Material boxMaterial;
    float boxUFactor = 1.0f;
    float boxVFactor = 1.0f;
    bool boxLevels = false;
    Material pyramidMaterial;
    bool pyramidLevels = false;
    Material teleporterMaterial;
    bool teleporterLevels = false;
};

} // namespace vorlak
