// The client's game world over a small decoded map: the player table's bounds, which flags go into
// the frame's scene, a flag's node following its flight, and the insides of buildings by identity.

#include "vorlak/play/GameWorld.h"
#include "config/VariableCache.h"
#include "geometry/effects/FlagSceneNode.h"
#include "render/SceneIndex.h"
#include "world/WorldDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlak {
namespace {

/// Records the nodes of the frame.
class RecordingIndex final : public SceneIndex {
public:
    // Fixed nodes are not kept: the index takes ownership and the node dies with the argument.
    // Pieced nodes are not recorded either, so the sizes checked in the tests count only what
    // comes through insertMoving.
    void insertFixed(std::unique_ptr<SceneNode>) override {}
    void insertMoving(SceneNode& node) override { moving.push_back(&node); }
    void insertMovingSphere(PiecedSceneNode&) override {}
    void clearMoving() override { moving.clear(); }
    void clearAll() override { moving.clear(); }
    bool drawsInOrder() const override { return false; }
    std::unique_ptr<SceneIndexIterator> newIterator() override { return nullptr; }

    // Plain pointers in the order of insertion; the nodes stay with the world, so this is only
    // good while the world keeps them.
    std::vector<SceneNode*> moving;
};

// Assigning the result replaces the whole record, so an owner or flight times must be set after
// it.
FlagRecord flagOf(const FlagKind& kind, FlagStatus status) {
    FlagRecord flag;
    flag.kind = &kind;
    flag.status = status;
    return flag;
}

// Three player slots, four flags, and one box and one pyramid on opposite sides of the origin. The
// world is returned to the test and not made current.
std::unique_ptr<GameWorld> smallWorld() {
    WorldDecoder decoder(std::make_unique<GameWorld>());
    decoder.setMaxPlayers(3);
    decoder.setMaxFlags(4);
    decoder.addBox(BoxBuilding({10.0f, 0.0f, 0.0f}, 0.0f, 5.0f, 5.0f, 9.0f, false, false, false));
    decoder.addPyramid(PyramidBuilding({-10.0f, 0.0f, 0.0f}, 0.0f, 5.0f, 5.0f, 9.0f, false, false));
    std::unique_ptr<WorldMap> map = decoder.takeWorld();
    auto world = std::unique_ptr<GameWorld>(static_cast<GameWorld*>(map.release()));
    world->makePlayerTable();
    return world;
}

// There are two kinds of null: outside ids 0 to 2 there is no slot, so the slot pointer is null;
// inside, the slot exists and holds a null player. The slot count is how far the table is in use,
// so it is 0 although the table has room for three.
TEST(GameWorld, PlayerTableHasTheWorldsSizeAndNoSlotOutsideIt) {
    auto world = smallWorld();
    EXPECT_EQ(world->getPlayers().size(), 3u);
    EXPECT_EQ(world->getPlayerSlot(-1), nullptr);
    EXPECT_EQ(world->getPlayerSlot(3), nullptr);
    ASSERT_NE(world->getPlayerSlot(2), nullptr);
    EXPECT_EQ(*world->getPlayerSlot(2), nullptr) << "a free slot";
    EXPECT_EQ(world->playerSlotCount(), 0);
}

TEST(GameWorld, FlagsInTheFramesScene) {
    auto world = smallWorld();
    auto flags = world->getFlags();
    flags[0] = flagOf(Flags::Cloaking, FlagStatus::OnTank);
    flags[1] = flagOf(Flags::Shield, FlagStatus::OnGround);
    flags[2] = flagOf(Flags::Narrow, FlagStatus::OnTank);
    flags[2].owner = 1; // nobody in the table has that id
    flags[3] = flagOf(Flags::Jumping, FlagStatus::Coming);
    flags[3].flightEnd = 2.0f;
    flags[3].flightTime = 0.2f;
    RecordingIndex scene;
    // Records alone put nothing into the scene; the nodes come from makeFlagNodes.
    world->addFlagNodes(scene);
    EXPECT_TRUE(scene.moving.empty()) << "no nodes made yet";

    world->makeFlagNodes();
    VariableCache::displayMainFlags = true;
    world->addFlagNodes(scene);
    // The carried Cloaking flag is never shown; an appearing flag brings its warp in its first half.
    EXPECT_EQ(scene.moving.size(), 4u);

    scene.clearMoving();
    VariableCache::displayMainFlags = false;
    world->addFlagNodes(scene);
    // With the main flags switched off, the flag on the ground and the appearing one drop out
    // together with the warp, which leaves flag 2.
    EXPECT_EQ(scene.moving.size(), 1u) << "only the carried flags without Cloaking";

    scene.clearMoving();
    // 1.5 is past the middle of the flight at 1.0, so flag 3 brings its node without a warp.
    flags[3].flightTime = 1.5f;
    VariableCache::displayMainFlags = true;
    world->addFlagNodes(scene);
    EXPECT_EQ(scene.moving.size(), 3u) << "no warp in the second half of appearing";
}

// The flight lasts 4 seconds and the flag fades in over the first quarter, so after 0.5 seconds
// its opacity is 0.5 / 1. Two more steps, to 1 and then 4 seconds, reach full opacity and the
// landing.
TEST(GameWorld, AnAppearingFlagsNodeFollowsItsFlight) {
    auto world = smallWorld();
    FlagRecord& flag = world->getFlags()[1];
    flag = flagOf(Flags::Shield, FlagStatus::Coming);
    flag.flightEnd = 4.0f;
    flag.landingPosition = Vec3(3.0f, 4.0f, 0.0f);
    flag.position = flag.landingPosition;
    world->makeFlagNodes();
    RecordingIndex scene;
    VariableCache::displayMainFlags = true;

    world->animateFlag(1, 0.5f);
    world->addFlagNodes(scene);
    ASSERT_EQ(scene.moving.size(), 2u);
    // The flag's own node goes in ahead of its warp, so it is the first of the two. The same node
    // is looked at after the later steps, which change it in place.
    const auto* node = dynamic_cast<const FlagSceneNode*>(scene.moving[0]);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(node->getSphere()[0], 3.0f);

    world->animateFlag(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getAlpha(), 1.0f) << "full opacity at a quarter of the flight";
    world->animateFlag(1, 3.0f);
    // 0.5 + 0.5 + 3 reaches flightEnd exactly, and that already counts as landed.
    EXPECT_EQ(flag.status, FlagStatus::OnGround);
    EXPECT_FLOAT_EQ(flag.position.z, 0.0f);
    EXPECT_TRUE(node->facesViewer());

    // The map has flags 0 to 3, so 4 is the first index past the end; both calls must ignore an
    // index outside the table.
    EXPECT_NO_FATAL_FAILURE(world->animateFlag(4, 1.0f)) << "no such flag";
    EXPECT_NO_FATAL_FAILURE(world->placeFlagNode(-1));
}

// The lookup goes by the building's address and not by its shape, so a copy with equal values
// finds nothing.
TEST(GameWorld, InsideNodesBelongToTheirOwnBuildings) {
    auto world = smallWorld();
    world->makeInsideNodes();
    const SceneNode* box = world->insideSceneNode(&world->getBoxes()[0]);
    const SceneNode* pyramid = world->insideSceneNode(&world->getPyramids()[0]);
    EXPECT_NE(box, nullptr);
    EXPECT_NE(pyramid, nullptr);
    EXPECT_NE(box, pyramid);
    const BoxBuilding elsewhere = world->getBoxes()[0];
    EXPECT_EQ(world->insideSceneNode(&elsewhere), nullptr) << "the same shape in another place";
    EXPECT_EQ(world->insideSceneNode(nullptr), nullptr);
    world->freeInsideNodes();
    // Once the nodes are freed, the lookup gives null for a building that had one before.
    EXPECT_EQ(world->insideSceneNode(&world->getBoxes()[0]), nullptr);
}

} // namespace
} // namespace vorlak
