/*
 * Holds the play-side state that goes with a decoded map: the player table, and the drawing nodes
 * of its flags, boxes, pyramids and bases. The make functions build the node lists in the order of
 * the map's own lists, so the index of a flag or building also finds its node. animateFlag
 * advances a flag's record and copies the outcome into its nodes, and addFlagNodes then picks
 * which of them go into a scene. The flag picture and the current-world pointer are shared by all
 * worlds.
 */
#include "vorlak/play/GameWorld.h"

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/EighthDimSceneNode.h"
#include "geometry/effects/FlagSceneNode.h"
#include "geometry/effects/FlagWarpSceneNode.h"
#include "ogl/Texture.h"
#include "ogl/TextureLibrary.h"
#include "render/SceneIndex.h"
#include "vorlak/tanks/Player.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"
#include "world/FlagMotion.h"

#include <cmath>

namespace vorlak {

namespace {

// Does not own the world, and the destructor does not clear it, so the code that deletes a world
// must also set this to null.
GameWorld* currentWorld = nullptr;

/// The "flag" picture shared by every flag node. Kept in storage that is never destroyed, so the
/// handle is not released after the GL context has gone at exit.
Texture& flagTexture() {
    static Texture* const texture = new Texture;
    return *texture;
}

float gravity() { return VariableDatabase::instance().eval(GameVariables::Gravity); }

/// The foot's centre, the half extents and the height, as the inside nodes take them.
template <typename Node>
std::unique_ptr<EighthDimSceneNode> makeInsideNode(const Obstacle& obstacle) {
    const Vec3& p = obstacle.getPosition();
    return std::make_unique<Node>(
        toArray(p), std::array<float, 3>{obstacle.getWidth(), obstacle.getBreadth(), obstacle.getHeight()},
        obstacle.getRotation());
}

// Rebuilds the list so that nodes[i] belongs to obstacles[i]; insideNodeOf relies on this pairing.
template <typename Node, typename List>
void makeInsideNodes(const List& obstacles, std::vector<std::unique_ptr<EighthDimSceneNode>>& nodes) {
    nodes.clear();
    nodes.reserve(obstacles.size());
    for (const auto& obstacle : obstacles) nodes.push_back(makeInsideNode<Node>(obstacle));
}

// Matches by address, not by value, so a copy of an obstacle finds nothing. The loop is bounded by
// both sizes, so null also comes back while the nodes are not made or already freed.
template <typename List>
SceneNode* insideNodeOf(const Obstacle* obstacle, const List& obstacles,
                        const std::vector<std::unique_ptr<EighthDimSceneNode>>& nodes) {
    for (std::size_t i = 0; i < obstacles.size() && i < nodes.size(); ++i)
        if (obstacle == &obstacles[i]) return nodes[i].get();
    return nullptr;
}

} // namespace

GameWorld::GameWorld() : worldWeapon_(std::make_unique<WorldWeaponPlayer>()) {}

// Members would otherwise be destroyed in reverse order of declaration, with the world-weapon
// player going before the players; here it goes last.
GameWorld::~GameWorld() {
    freeFlagNodes();
    freeInsideNodes();
    players_.clear();
    worldWeapon_.reset();
}

GameWorld* GameWorld::getWorld() { return currentWorld; }

void GameWorld::setCurrentWorld(GameWorld* world) { currentWorld = world; }

void GameWorld::loadFlagTexture() {
    const Texture* texture = TextureLibrary::instance().getTexture("flag", true);
    // A missing picture is stored as an empty Texture, so that of an earlier world does not stay
    // in use.
    flagTexture() = texture != nullptr ? *texture : Texture{};
}

void GameWorld::releaseFlagTexture() { flagTexture() = Texture{}; }

void GameWorld::applyFlagTexture(FlagSceneNode& node) { node.setTexture(flagTexture()); }

// Makes one empty slot for each id from 0 to the maximum less 1. Clearing first matters, as resize
// alone would keep old players in their slots. A negative maximum counts as 0, since the cast to
// an unsigned size would make it huge.
void GameWorld::makePlayerTable() {
    players_.clear();
    players_.resize(static_cast<std::size_t>(std::max(0, getMaxPlayers())));
    playerSlotCount_ = 0;
}

void GameWorld::makeFlagNodes() {
    freeFlagNodes();
    const auto flags = getFlags();
    flagNodes_.reserve(flags.size());
    flagWarpNodes_.reserve(flags.size());
    for (const FlagRecord& flag : flags) {
        auto node = std::make_unique<FlagSceneNode>(toArray(flag.position));
        applyFlagTexture(*node);
        flagNodes_.push_back(std::move(node));
        flagWarpNodes_.push_back(std::make_unique<FlagWarpSceneNode>(toArray(flag.position)));
    }
    // placeFlagNode checks the size of flagNodes_ alone but also indexes flagWarpNodes_, so both
    // lists must be filled before it runs.
    for (int i = 0; i < static_cast<int>(flags.size()); ++i) placeFlagNode(i);
}

void GameWorld::makeInsideNodes() {
    // The vorlak:: prefix is needed because this member function hides the template of the same
    // name.
    vorlak::makeInsideNodes<EighthDBoxSceneNode>(getBoxes(), boxInsides_);
    vorlak::makeInsideNodes<EighthDPyrSceneNode>(getPyramids(), pyramidInsides_);
    vorlak::makeInsideNodes<EighthDBaseSceneNode>(getBases(), baseInsides_);
}

// Hands out the slot itself, so that a caller can fill or empty it. Unlike playerInSlot it ignores
// the slot count, so a slot can be filled before the count covers it. The pointer is no longer
// valid once makePlayerTable runs again.
std::unique_ptr<Player>* GameWorld::getPlayerSlot(int id) {
    if (id < 0 || id >= static_cast<int>(players_.size())) return nullptr;
    return &players_[static_cast<std::size_t>(id)];
}

Player* GameWorld::playerInSlot(int slot) const {
    // setPlayerCount stores any number, so the table size is checked too: with a count of 5 and a
    // table of 3, slot 4 gives null.
    if (slot < 0 || slot >= playerSlotCount_ || slot >= static_cast<int>(players_.size())) return nullptr;
    return players_[static_cast<std::size_t>(slot)].get();
}

void GameWorld::placeFlagNode(int index) {
    const FlagRecord* flag = getFlag(index);
    if (flag == nullptr || index >= static_cast<int>(flagNodes_.size())) return;
    const auto i = static_cast<std::size_t>(index);
    const Vec3 color = flag->kind->color();
    flagNodes_[i]->setColorRGBA(color.x, color.y, color.z, 1.0f);
    if (flag->status == FlagStatus::Coming || flag->status == FlagStatus::Going) {
        flagWarpNodes_[i]->moveTo(toArray(flagWarpPosition(*flag, gravity())));
        // The warp starts at size 0 and grows only when animateFlag sets a size.
        flagWarpNodes_[i]->setSizeFactor(0.0f);
    }
}

void GameWorld::animateFlag(int index, float dt) {
    FlagRecord* flag = getFlag(index);
    if (flag == nullptr || index >= static_cast<int>(flagNodes_.size())) return;
    const auto i = static_cast<std::size_t>(index);
    FlagSceneNode& node = *flagNodes_[i];

    // Must come before moveTo below, which reads the position from the same record. An empty
    // warpSize leaves the warp at its last size.
    const FlagAppearance shown = advanceFlag(*flag, dt, gravity(), node.getAlpha());
    if (shown.warpSize) flagWarpNodes_[i]->setSizeFactor(*shown.warpSize);

    node.advanceWave(dt);
    if (shown.alpha != node.getAlpha()) {
        const Vec3 color = flag->kind->color();
        node.setColorRGBA(color.x, color.y, color.z, shown.alpha);
    }
    node.moveTo(toArray(flag->position));

    // A carried Narrow flag lies along its carrier's heading; every other flag faces the viewer.
    const Player* carrier = nullptr;
    // The carrier stays null when the owner is not in the table, and the flag then faces the
    // viewer like the others.
    if (flag->kind == &Flags::Narrow && flag->status == FlagStatus::OnTank)
        carrier = findCarrier(flag->owner);
    if (carrier != nullptr) {
        node.setFacesViewer(false);
        const Vec3& forward = carrier->getForward();
        // The angle is counted from the x axis in the ground plane: a forward of (0, 1) gives
        // pi/2.
        node.setHeading(std::atan2(forward.y, forward.x));
    } else {
        node.setFacesViewer(true);
    }
}

void GameWorld::addFlagNodes(SceneIndex& scene) {
    const auto flags = getFlags();
    for (std::size_t i = 0; i < flags.size() && i < flagNodes_.size(); ++i) {
        const FlagRecord& flag = flags[i];
        if (flag.status == FlagStatus::NoFlag) continue;
        if (flag.status != FlagStatus::OnTank && !VariableCache::displayMainFlags) continue;
        if (flag.status == FlagStatus::OnTank) {
            // A Cloaking flag is hidden only while carried; lying on the ground it passes the
            // checks above like another flag.
            if (flag.kind == &Flags::Cloaking) continue;
            const Player* carrier = findCarrier(flag.owner);
            // A dead carrier hides the flag, while an owner not found in the table does not.
            if (carrier != nullptr && !carrier->isAlive()) continue;
        }
        scene.insertMoving(*flagNodes_[i]);
        if (showsFlagWarp(flag)) scene.insertMoving(*flagWarpNodes_[i]);
    }
}

void GameWorld::freeFlagNodes() {
    flagNodes_.clear();
    flagWarpNodes_.clear();
}

SceneNode* GameWorld::insideSceneNode(const Obstacle* obstacle) const {
    if (obstacle == nullptr) return nullptr;
    if (SceneNode* node = insideNodeOf(obstacle, getBoxes(), boxInsides_)) return node;
    if (SceneNode* node = insideNodeOf(obstacle, getPyramids(), pyramidInsides_)) return node;
    return insideNodeOf(obstacle, getBases(), baseInsides_);
}

void GameWorld::freeInsideNodes() {
    boxInsides_.clear();
    pyramidInsides_.clear();
    baseInsides_.clear();
}

// Compares the players' own ids instead of using the id as an index, and searches the whole table
// whatever the slot count.
const Player* GameWorld::findCarrier(int id) const {
    for (const auto& player : players_)
        if (player != nullptr && player->getId() == id) return player.get();
    return nullptr;
}

} // namespace vorlak
