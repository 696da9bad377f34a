#pragma once

/// The world of one game as the client plays it: the plain map that the decoder fills, with the
/// table of players, the world-weapon player, and the scene nodes of the flags and of the insides
/// of buildings.
///
/// The joining code makes it the current world; leaving the game deletes it, and with it every
/// player in its table.

#include "world/WorldMap.h"

#include <memory>
#include <span>
#include <vector>

namespace vorlak {

class EighthDimSceneNode;
class FlagSceneNode;
class FlagWarpSceneNode;
class Obstacle;
class Player;
class SceneIndex;
class SceneNode;
class WorldWeaponPlayer;

class GameWorld : public WorldMap {
public:
    GameWorld();
    ~GameWorld() override;

    /// The joined world, or null when no game is joined.
    static GameWorld* getWorld();
    static void setCurrentWorld(GameWorld* world);

    /// The world's "flag" picture, fetched once for every flag node.
    static void loadFlagTexture();
    static void releaseFlagTexture();
    static void applyFlagTexture(FlagSceneNode& node);

    /// After decoding: a player table of the world's maximum size, and the flag, warp and inside
    /// nodes for its flags and buildings.
    void makePlayerTable();
    void makeFlagNodes();
    void makeInsideNodes();

    // Players, by id; a free slot is null.
    std::span<std::unique_ptr<Player>> getPlayers() { return players_; }
    /// The slot of an id, or null outside the table.
    std::unique_ptr<Player>* getPlayerSlot(int id);
    /// The highest id in use plus 1.
    int playerSlotCount() const { return playerSlotCount_; }
    void setPlayerCount(int count) { playerSlotCount_ = count; }
    /// The player of a used slot below the slot count, or null.
    Player* playerInSlot(int slot) const;
    /// Visits the player of each used slot below the slot count, in slot order.
    template <typename Visit>
    void forEachPlayer(Visit&& visit) const {
        for (int slot = 0; slot < playerSlotCount_; ++slot)
            if (Player* player = playerInSlot(slot)) visit(*player);
    }
    WorldWeaponPlayer& worldWeaponPlayer() const { return *worldWeapon_; }

    // Flags.
    void placeFlagNode(int index);
    void animateFlag(int index, float dt);
    void addFlagNodes(SceneIndex& scene);
    void freeFlagNodes();

    /// The inside-effect node of a box, pyramid or base of this world; null for anything else.
    SceneNode* insideSceneNode(const Obstacle* obstacle) const;
    void freeInsideNodes();

private:
    /// The first player of the table with that id, or null.
    const Player* findCarrier(int id) const;

    std::vector<std::unique_ptr<Player>> players_;
    int playerSlotCount_ = 0;
    std::unique_ptr<WorldWeaponPlayer> worldWeapon_;
    std::vector<std::unique_ptr<FlagSceneNode>> flagNodes_;
    std::vector<std::unique_ptr<FlagWarpSceneNode>> flagWarpNodes_;
    std::vector<std::unique_ptr<EighthDimSceneNode>> boxInsides_;
    std::vector<std::unique_ptr<EighthDimSceneNode>> pyramidInsides_;
    std::vector<std::unique_ptr<EighthDimSceneNode>> baseInsides_;
};

} // namespace vorlak
