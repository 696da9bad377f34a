/*
 * Builds streams of world records with WorldData, runs them through WorldDecoder and checks the
 * WorldMap that comes out: its rules, obstacles, collision and teleporter queries, and the text
 * file it writes. Several tests share the stream of everyKind(), so the positions, sizes and flag
 * bits chosen there are the source of many numbers expected further down. Decoding also sets the
 * _worldSize variable in a database that all tests share, so the fixture sets up the rules again
 * before each test.
 */
#include "GameRules.h"
#include "support/WorldData.h"
#include "world/WorldDecoder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace vorlak {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::WorldData;

constexpr float kHalfPi = 1.5707964f;

/// One of every kind: two teleporters linked both ways, a base of each of two teams, a
/// drive-through box, a flipped pyramid and the four walls.
Bytes everyKind() {
    // The order of these calls matters, because the tests address obstacles by index: wall 0 is
    // the one at x -400, wall 3 the one at y 400. Horizontal sizes are half extents, so the first
    // box, with 20 in y around y 100, spans y 80 to 120.
    WorldData data;
    data.wall(Vec3(-400, 0, 0), 0.0f, 400, 6).wall(Vec3(400, 0, 0), 2 * kHalfPi, 400, 6);
    data.wall(Vec3(0, -400, 0), kHalfPi, 400, 6).wall(Vec3(0, 400, 0), -kHalfPi, 400, 6);
    // Red lies flat at height 0, while green has both a raised position and a height. The tests of
    // tank moves and of base tops depend on that contrast.
    data.base(1, Vec3(-300, 0, 0), 0.0f, Vec3(30, 30, 0)).base(2, Vec3(300, 0, 1), kHalfPi, Vec3(30, 20, 1));
    // The last argument holds the flag bits: 0x01 lets tanks through, 0x02 lets shots through and
    // 0x04 turns a pyramid upside down, so 0x03 opens an obstacle to both.
    data.box(Vec3(0, 100, 0), 0.0f, Vec3(10, 20, 9.42f), 0x00)
        .box(Vec3(0, -100, 0), 0.5f, Vec3(5, 5, 5), 0x01);
    data.pyramid(Vec3(50, 50, 0), 0.0f, Vec3(8, 8, 10), 0x04)
        .pyramid(Vec3(-50, 50, 5), 0.0f, Vec3(8, 8, 10), 0x03);
    // The border adds to the outer size: the breadth becomes 4.48 + 2 x 1.12 = 6.72 and the height
    // 9 + 1.12 = 10.12.
    data.teleporter(Vec3(100, 0, 0), 0.0f, Vec3(1.12f, 4.48f, 9.0f), 1.12f, 0x00);
    data.teleporter(Vec3(-100, 0, 0), kHalfPi, Vec3(1.12f, 4.48f, 9.0f), 1.12f, 0x02);
    // Links join faces, numbered 2 x teleporter + side: 0 and 1 belong to the first teleporter, 2
    // and 3 to the second. Face 2 gets no link, which shows up as target 0 in the text file test.
    data.link(0, 3).link(3, 0).link(1, 2);
    return data.end();
}

class WorldTest : public testing::Test {
protected:
    // Tests overwrite _worldSize and _flagHeight in the single VariableDatabase instance, so
    // without this call a result could depend on which test ran before.
    void SetUp() override { test::useDefaultGameRules(); }

    // Returns null for a refused stream, so callers assert the pointer before they use it. Tests
    // that need the byte count, or the world left after a refusal, drive a WorldDecoder
    // themselves.
    static std::unique_ptr<WorldMap> decode(const Bytes& bytes) {
        WorldDecoder decoder;
        if (!decoder.decode(bytes)) return nullptr;
        return decoder.takeWorld();
    }

    // Reads the file back in binary, so line ends are compared exactly as written. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value. The stream is
    // closed before the removal, since some platforms do not delete an open file.
    static std::string written(const WorldMap& world) {
        const auto path = std::filesystem::temp_directory_path() / "vorlak-world-test.vkw";
        EXPECT_TRUE(world.writeTextFile(path));
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(path);
        return text.str();
    }
};

TEST_F(WorldTest, HeaderAloneGivesAnEmptyWorldWithTheAnnouncedRules) {
    const Bytes bytes = WorldData(1, 0x0001 | 0x0040 | 0x0020).end();
    WorldDecoder decoder;
    // The return value is the number of bytes consumed, so equality proves that decoding went
    // right up to the end record.
    ASSERT_EQ(decoder.decode(bytes), bytes.size());
    EXPECT_EQ(VariableDatabase::instance().get("_worldSize"), "800.000000");
    const auto world = decoder.takeWorld();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->getMaxPlayers(), 20);
    EXPECT_EQ(world->getMaxShots(), 3);
    EXPECT_EQ(world->getMaxFlags(), 5);
    // The flag table is filled up to the announced maximum of 5. Valid indexes are 0 to 4, and an
    // unused slot points at Flags::Null instead of holding a null kind.
    EXPECT_EQ(world->getFlags().size(), 5u);
    EXPECT_EQ(world->getFlag(4)->kind, &Flags::Null);
    EXPECT_EQ(world->getFlag(5), nullptr);
    EXPECT_EQ(world->getFlag(-1), nullptr);
    EXPECT_EQ(world->getFlagDropTime(), 2.5f);
    EXPECT_EQ(world->getFlagDropWins(), 4);
    EXPECT_TRUE(world->hasFlagDropTime());
    EXPECT_TRUE(world->hasRicochet());
    EXPECT_FALSE(world->hasTimeOfDay());
    // 0x80000001 is 2147483649, above the largest signed 32-bit value, so a detour through a
    // signed integer would show as a negative limit.
    EXPECT_EQ(world->getTimeLimit(), 0x80000001u); // unsigned
    // Without the inertia bit the accelerations do not apply.
    EXPECT_EQ(world->linearInertia(), 0.0f);
    EXPECT_EQ(world->angularInertia(), 0.0f);
    EXPECT_TRUE(world->getBoxes().empty());
    EXPECT_EQ(world->teleporterProximity(Vec3(0, 0, 0), 1.0f), 0.0f);
    EXPECT_EQ(world->getTeamRecord(TeamId::RabbitTeam)->size, 0);
    EXPECT_EQ(world->getTeamRecord(teamFromNumber(7)), nullptr);

    // 0x0010 is the inertia bit. With it set, the accelerations from the header come through as
    // 1.5 and 0.5.
    const auto inert = decode(WorldData(1, 0x0010).end());
    ASSERT_TRUE(inert);
    EXPECT_EQ(inert->linearInertia(), 1.5f);
    EXPECT_EQ(inert->angularInertia(), 0.5f);
}

TEST_F(WorldTest, EveryKindOfObstacleDecodesInOrder) {
    const Bytes bytes = everyKind();
    WorldDecoder decoder;
    ASSERT_EQ(decoder.decode(bytes), bytes.size());
    const auto world = decoder.takeWorld();
    ASSERT_EQ(world->getWalls().size(), 4u);
    ASSERT_EQ(world->getBases().size(), 2u);
    ASSERT_EQ(world->getBoxes().size(), 2u);
    ASSERT_EQ(world->getPyramids().size(), 2u);
    ASSERT_EQ(world->getTeleporters().size(), 2u);

    EXPECT_EQ(world->getBases()[1].getTeam(), TeamId::GreenTeam);
    EXPECT_EQ(world->getBases()[1].getPosition(), Vec3(300, 0, 1));
    // The second argument counts bases within one team, not in the whole list: green's only base
    // is entry 1 of getBases() but number 0 here. A number past the team's last base, a team
    // without bases and an invalid team all give null.
    const TeamBase* green = world->getTeamBase(TeamId::GreenTeam, 0);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->breadth, 20.0f);
    EXPECT_EQ(world->getTeamBase(TeamId::GreenTeam, 1), nullptr);
    EXPECT_EQ(world->getTeamBase(TeamId::BlueTeam, 0), nullptr);
    EXPECT_EQ(world->getTeamBase(teamFromNumber(9), 0), nullptr);

    EXPECT_FALSE(world->getBoxes()[0].canDriveThrough());
    EXPECT_TRUE(world->getBoxes()[1].canDriveThrough());
    EXPECT_FALSE(world->getBoxes()[1].canShootThrough());
    // The flipped bit must not leak into the two passage flags, which is why this pyramid has 0x04
    // alone.
    const PyramidBuilding& flipped = world->getPyramids()[0];
    EXPECT_TRUE(flipped.isFlipped());
    EXPECT_FALSE(flipped.canDriveThrough());
    EXPECT_FALSE(flipped.canShootThrough());
    EXPECT_TRUE(world->getPyramids()[1].canDriveThrough() && world->getPyramids()[1].canShootThrough());
    EXPECT_FLOAT_EQ(world->getTeleporters()[0].getBreadth(), 6.72f);
    EXPECT_TRUE(world->getTeleporters()[1].canShootThrough());
    EXPECT_EQ(world->getWalls()[3].getBreadth(), 400.0f);
}

TEST_F(WorldTest, QueriesGoOverEveryObstacleInOrder) {
    const auto world = decode(everyKind());
    ASSERT_TRUE(world);
    // A drive-through box is no obstacle to a tank, but a circle still meets it.
    EXPECT_EQ(world->obstacleOverlappingTank(Vec3(0, -100, 0), 0.0f, 3, 1.5f), nullptr);
    EXPECT_EQ(world->obstacleOverlappingCircle(Vec3(0, -100, 0), 1.0f), &world->getBoxes()[1]);
    // The tank stands at y 85, inside the box's span of 80 to 120.
    EXPECT_EQ(world->obstacleOverlappingTank(Vec3(0, 85, 0), 0.0f, 3, 1.5f), &world->getBoxes()[0]);
    EXPECT_EQ(world->obstacleOverlappingTank(Vec3(-398, 0, 0), 0.0f, 3, 1.5f), &world->getWalls()[0]);
    EXPECT_EQ(world->obstacleOverlappingTank(Vec3(0, 0, 0), 0.0f, 3, 1.5f), nullptr);
    EXPECT_EQ(world->obstacleOverlappingCircle(Vec3(-398, 0, 0), 3.0f), nullptr); // walls are not in it
    // The box's near side is at y 80. A tank that stops at 79 reaches over it with its own extent,
    // while one that stops at 75 stays short even with the larger extent of 3.
    EXPECT_EQ(world->obstacleOverlappingMove(Vec3(0, 70, 0), 0.0f, Vec3(0, 79, 0), 0.0f, 3, 1.5f),
              &world->getBoxes()[0]);
    EXPECT_EQ(world->obstacleOverlappingMove(Vec3(0, 70, 0), 0.0f, Vec3(0, 75, 0), 0.0f, 3, 1.5f), nullptr);
    // The green base is raised, the red one lies on the ground.
    EXPECT_EQ(world->obstacleOverlappingMove(Vec3(250, 0, 0), 0.0f, Vec3(279, 0, 0), 0.0f, 3, 1.5f),
              &world->getBases()[1]);
    // The end point is inside the red base, which spans x -330 to -270, and still nothing is
    // reported: a base without height does not stop a tank on the ground. Green starts at x 280,
    // so the move to 279 above does touch it.
    EXPECT_EQ(world->obstacleOverlappingMove(Vec3(-250, 0, 0), 0.0f, Vec3(-275, 0, 0), 0.0f, 3, 1.5f),
              nullptr);

    int face = -1;
    // Both teleporters are passed in their local +x direction, which the quarter turn of the
    // second maps to world +y. That is why the move along x and the ray along y both report face
    // 1.
    EXPECT_EQ(world->teleporterCrossedBy(Vec3(99, 0, 1), Vec3(101, 0, 1), face), &world->getTeleporters()[0]);
    EXPECT_EQ(face, 1);
    EXPECT_EQ(world->teleporterHitByRay(Ray(Vec3(-100, -20, 3), Vec3(0, 1, 0)), face),
              &world->getTeleporters()[1]);
    EXPECT_EQ(face, 1);
    Vec4 plane;
    EXPECT_EQ(world->crossingTeleporter(Vec3(100.5f, 0, 0), 0.0f, 3, 1.5f, &plane),
              &world->getTeleporters()[0]);
    EXPECT_EQ(world->crossingTeleporter(Vec3(0, 0, 0), 0.0f, 3, 1.5f, &plane), nullptr);
    EXPECT_GT(world->teleporterProximity(Vec3(100.5f, 0, 1), 4.32f), 0.5f);
}

TEST_F(WorldTest, TeamBaseNeedsCaptureTheFlagAndTheBaseTop) {
    const auto world = decode(everyKind());
    ASSERT_TRUE(world);
    EXPECT_EQ(world->teamBaseAt(Vec3(-300, 0, 0)), TeamId::RedTeam); // the exact centre
    // The height must be within 0.1 of the base's top, exclusive: with the top at 0, a z of 0.09
    // counts and 0.1 does not. Sideways, 10 and 25 from the centre are both within the half size
    // of 30.
    EXPECT_EQ(world->teamBaseAt(Vec3(-310, 25, 0.09f)), TeamId::RedTeam);
    EXPECT_EQ(world->teamBaseAt(Vec3(-310, 25, 0.1f)), TeamId::NoTeam);
    EXPECT_EQ(world->teamBaseAt(Vec3(-300, 0, 2)), TeamId::NoTeam);
    EXPECT_EQ(world->teamBaseAt(Vec3(-340, 0, 0)), TeamId::NoTeam);
    // The green base is turned: 20 along x, 30 along y, its top at 2.
    EXPECT_EQ(world->teamBaseAt(Vec3(300, 25, 2)), TeamId::GreenTeam);
    // The distance of 25 lies between the two half sizes, 20 and 30. If the base's turn were
    // ignored, this check and the one before it would both give the opposite answer.
    EXPECT_EQ(world->teamBaseAt(Vec3(325, 0, 2)), TeamId::NoTeam);

    // The same red base, but with no option bits set, so even its exact centre belongs to no team.
    WorldData freeForAll(1, 0x0000);
    freeForAll.base(1, Vec3(-300, 0, 0), 0.0f, Vec3(30, 30, 0));
    const auto noFlags = decode(freeForAll.end());
    ASSERT_TRUE(noFlags);
    EXPECT_EQ(noFlags->teamBaseAt(Vec3(-300, 0, 0)), TeamId::NoTeam);
}

TEST_F(WorldTest, LinksGrowByTenAndMissingOrBadTargetsLeadToFaceZero) {
    WorldData data;
    data.link(5, 2);
    const auto empty = decode(data.end());
    ASSERT_TRUE(empty);
    // A link from face 5 makes the table 5 + 10 = 15 entries long. Entries that no record filled
    // hold 0.
    ASSERT_EQ(empty->getLinks().size(), 15u);
    EXPECT_EQ(empty->getLinks()[5], 2);
    EXPECT_EQ(empty->getLinks()[4], 0);
    int face = -1;
    EXPECT_EQ(empty->teleporterOfFace(2, face), nullptr); // no teleporters at all

    WorldData linked;
    linked.teleporter(Vec3(100, 0, 0), 0.0f, Vec3(1, 4, 9), 1, 0)
        .teleporter(Vec3(-100, 0, 0), 0.0f, Vec3(1, 4, 9), 1, 0);
    // The two teleporters have faces 0 to 3, so target 99 exists nowhere. Decoding accepts the
    // link all the same, and linkTarget() replaces the target when asked.
    linked.link(0, 3).link(1, 99);
    const auto world = decode(linked.end());
    ASSERT_TRUE(world);
    EXPECT_EQ(world->linkTarget(0), 3);
    EXPECT_EQ(world->linkTarget(1), 0);  // linked to no teleporter
    EXPECT_EQ(world->linkTarget(2), 0);  // never linked
    // The first link, from face 0, made the table 10 entries long, so 40 and -1 are outside it. A
    // result of 0 therefore does not tell a missing link from a real one to face 0.
    EXPECT_EQ(world->linkTarget(40), 0); // past the table
    EXPECT_EQ(world->linkTarget(-1), 0);
    // Face 3 splits into teleporter 1 and side 1, because 3 = 2 x 1 + 1. Face 4 would need a third
    // teleporter. teleporterFaceIndex() goes the other way: teleporter 1 and side 0 give 2.
    EXPECT_EQ(world->teleporterOfFace(3, face), &world->getTeleporters()[1]);
    EXPECT_EQ(face, 1);
    EXPECT_EQ(world->teleporterOfFace(4, face), nullptr);
    EXPECT_EQ(world->teleporterOfFace(-1, face), nullptr);
    EXPECT_EQ(world->teleporterFaceIndex(&world->getTeleporters()[1], 0), 2);
    // A teleporter that is not in the world's own list has no face number, hence -1.
    const Teleporter stranger(Vec3(0, 0, 0), 0.0f, 1, 4, 9, 1, false, false);
    EXPECT_EQ(world->teleporterFaceIndex(&stranger, 0), -1);
}

TEST_F(WorldTest, MalformedWorldsAreRefused) {
    auto& variables = VariableDatabase::instance();
    // The value 123 is a marker that differs from the 800 a decoded header sets, so any write to
    // the variable would be noticed.
    variables.set("_worldSize", "123", AccessLevel::Program);
    EXPECT_FALSE(decode(WorldData(2).end()));
    EXPECT_EQ(variables.get("_worldSize"), "123"); // refused before the size is set

    // The lengths 28 and 30 sit on either side of a box record's 29 bytes: position 12, angle 4,
    // size 12 and flags 1. A record must have exactly its length, neither less nor more.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"short box", WorldData().box(Vec3(), 0, Vec3(1, 1, 1), 0, 28).end()},
        {"long box", WorldData().box(Vec3(), 0, Vec3(1, 1, 1), 0, 30).end()},
        {"unknown code", WorldData().record("zz", 0, [](WireWriter&) {}).end()},
        {"base of team 7", WorldData().base(7, Vec3(), 0, Vec3(1, 1, 1)).end()},
        {"base of team 65535", WorldData().base(65535, Vec3(), 0, Vec3(1, 1, 1)).end()},
        {"no end record",
         [] {
             Bytes b = WorldData().box(Vec3(), 0, Vec3(1, 1, 1), 0).end();
             // The end record takes the last four bytes. Without it the stream is refused although
             // its box is complete.
             b.resize(b.size() - 4);
             return b;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.what;

    // A record read before the bad one stays in the world the decoder still owns.
    WorldDecoder decoder;
    EXPECT_FALSE(decoder.decode(
        WorldData().box(Vec3(), 0, Vec3(1, 1, 1), 0).record("zz", 0, [](WireWriter&) {}).end()));
    // peekWorld() looks at the world without taking it from the decoder. The count of 1 shows that
    // a refusal does not roll back records already read.
    EXPECT_EQ(decoder.peekWorld()->getBoxes().size(), 1u);
}

TEST_F(WorldTest, EveryPrefixOfAValidWorldIsRefused) {
    const Bytes bytes = everyKind();
    // Starts at 0, the empty stream, and stops one byte short of the whole. A cut exactly between
    // two records is among the cases, and there only the absent end record gives the stream away.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // Copied into a buffer of exactly that size, so that a read past it is an error the
        // sanitizers see.
        const auto prefix = std::make_unique<std::uint8_t[]>(length + 1);
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), prefix.get());
        WorldDecoder decoder;
        EXPECT_FALSE(decoder.decode(std::span<const std::uint8_t>(prefix.get(), length))) << length;
    }
    // Data after the end record is not the decoder's business.
    Bytes longer = bytes;
    longer.push_back(0xAB);
    WorldDecoder decoder;
    // The result counts the bytes up to the end record and leaves out the extra one, so a caller
    // can tell where the world stopped.
    EXPECT_EQ(decoder.decode(longer), bytes.size());
}

TEST_F(WorldTest, TextFileWritesEveryKindButWalls) {
    const auto world = decode(everyKind());
    ASSERT_TRUE(world);
    // Rotations are written in degrees, so 0.5 radians becomes 28.6479. A flipped pyramid is
    // marked by a negated z, which turns 0 into -0. The passage flags become one word:
    // drivethrough, shootthrough, or passable for both.
    const std::string expected =
        "base\n"
        "\tposition -300 0 0\n\tsize 30 30 0\n\trotation 0\n\tcolor 1\nend\n\n"
        "base\n"
        "\tposition 300 0 1\n\tsize 30 20 1\n\trotation 90\n\tcolor 2\nend\n\n"
        "box\n"
        "\tposition 0 100 0\n\tsize 10 20 9.42\n\trotation 0\nend\n\n"
        "box\n"
        "\tposition 0 -100 0\n\tsize 5 5 5\n\trotation 28.6479\ndrivethrough\nend\n\n"
        "pyramid\n"
        "\tposition 50 50 -0\n\tsize 8 8 10\n\trotation 0\nend\n\n"
        "pyramid\n"
        "\tposition -50 50 5\n\tsize 8 8 10\n\trotation 0\npassable\nend\n\n"
        "teleporter\n"
        "\tposition 100 0 0\n\tsize 1.12 6.72 10.12\n\trotation 0\n\tborder 1.12\nend\n\n"
        "teleporter\n"
        "\tposition -100 0 0\n\tsize 1.12 6.72 10.12\n\trotation 90\n\tborder 1.12\nend\n\n";
    std::string links;
    // One link is written for each of the table's 10 entries, linked or not. Entry 3 is 0 because
    // of its link to face 0, entry 2 because it has none.
    const int targets[] = {3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        links += "link\n\tfrom " + std::to_string(i) + "\n\tto " + std::to_string(targets[i]) + "\nend\n\n";
    EXPECT_EQ(written(*world), expected + links);
}

TEST_F(WorldTest, TextFileNamesOnlyTheRulesThatDiffer) {
    WorldData data;
    // 0x06 combines the flipped bit 0x04 with 0x02 for shots, so the file shows z -5 and
    // shootthrough.
    data.pyramid(Vec3(1, 2, 5), 0.0f, Vec3(3, 3, 3), 0x06);
    const auto world = decode(data.end());
    ASSERT_TRUE(world);
    const std::string pyramid =
        "pyramid\n\tposition 1 2 -5\n\tsize 3 3 3\n\trotation 0\nshootthrough\nend\n\n";
    EXPECT_EQ(written(*world), pyramid);

    auto& variables = VariableDatabase::instance();
    variables.set("_worldSize", "400", AccessLevel::Program);
    // The file stores half the world size: 400 becomes 200. The world block appears only once a
    // variable differs from its default.
    EXPECT_EQ(written(*world), pyramid + "world\n\tsize 200\nend\n\n");
    variables.set("_flagHeight", "12.5", AccessLevel::Program);
    EXPECT_EQ(written(*world), pyramid + "world\n\tsize 200\n\tflagHeight 12.5\nend\n\n");
    // 800.0 is spelled differently from the 800.000000 that decoding sets, yet both count as the
    // default, so the comparison goes by value and not by text.
    variables.set("_worldSize", "800.0", AccessLevel::Program);
    EXPECT_EQ(written(*world), pyramid + "world\n\tflagHeight 12.5\nend\n\n");

    // A folder cannot be written as a file.
    EXPECT_FALSE(world->writeTextFile(std::filesystem::temp_directory_path()));
    // The missing folder is not created on the way; the write reports failure instead.
    EXPECT_FALSE(world->writeTextFile(std::filesystem::temp_directory_path() / "no-such-folder" / "w.vkw"));
    // A device that takes no data: the file opens, the write fails.
    if (std::filesystem::exists("/dev/full")) {
        // A text this short can sit in a buffer until it is flushed, so the failure may appear
        // only at the very end of writing.
        EXPECT_FALSE(world->writeTextFile("/dev/full"));
    }
}

} // namespace
} // namespace vorlak
