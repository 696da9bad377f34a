// Text world files read back as the world that was saved, their faults with their lines, and
// the random map.

#include "WorldLayout.h"

#include "base/Random.h"
#include "config/GameVariables.h"
#include "world/WorldDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorlak::vlks::test {
namespace {

// Checks the text world format in both directions, and the random map. A WorldLayout, generated or
// read from a file, is encoded and then decoded by WorldDecoder into the WorldMap that most
// assertions examine. The round trip runs from layout to map to file to layout to map, so a loss
// on the way shows as a difference between the two maps or the two files. The fault and size tests
// look at the parser's result directly. Before makeRandomWorld, the tests load the game variable
// defaults and set a fixed seed.
std::unique_ptr<WorldMap> decoded(const WorldLayout& layout) {
    WorldRules rules;
    rules.gameStyle = 1;
    rules.maxPlayers = 10;
    WorldDecoder decoder;
    EXPECT_TRUE(decoder.decode(layout.encode(rules, 6.15f)));
    return decoder.takeWorld();
}

std::string fileText(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are on disk, so two files can be compared byte for
    // byte.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(WorldLayoutTest, ASavedWorldLoadsBackAsTheSameWorld) {
    loadGameVariableDefaults();
    seedRandom(3);
    // The random world brings the bases, teleporters and links; the two obstacles added by hand
    // make sure of a flipped pyramid and a passable box.
    WorldLayout original = makeRandomWorld({true, true});
    original.worldSize = 600.0f;
    LayoutObstacle flipped;
    flipped.kind = LayoutObstacle::Kind::Pyramid;
    flipped.flipped = true;
    flipped.position = Vec3(10.0f, 20.0f, 0.0f);
    flipped.width = flipped.breadth = flipped.height = 4.0f;
    original.obstacles.push_back(flipped);
    // No kind is set, yet the obstacle is looked up later as the last box, so the default kind has
    // to be Box.
    LayoutObstacle passable;
    passable.position = Vec3(-30.5f, 7.25f, 3.0f);
    passable.width = passable.breadth = passable.height = 5.0f;
    passable.driveThrough = passable.shootThrough = true;
    original.obstacles.push_back(passable);

    const auto first = decoded(original);
    const auto path = std::filesystem::temp_directory_path() / "vlks-roundtrip.vkw";
    ASSERT_TRUE(first->writeTextFile(path));
    const auto reread = readTextWorld(path);
    // The message after << is evaluated only when the assertion fails, so std::get finds the error
    // alternative there.
    ASSERT_TRUE(std::holds_alternative<WorldLayout>(reread)) << std::get<WorldFileError>(reread).message;
    const WorldLayout& layout = std::get<WorldLayout>(reread);
    // The parser doubles the size it reads, so 600 comes back from 300 in the file.
    EXPECT_EQ(layout.worldSize, 600.0f);

    const auto second = decoded(layout);
    ASSERT_EQ(second->getBases().size(), first->getBases().size());
    ASSERT_EQ(second->getBoxes().size(), first->getBoxes().size());
    ASSERT_EQ(second->getPyramids().size(), first->getPyramids().size());
    // The sizes must match before the loop below, which indexes both lists with the first one's
    // count.
    ASSERT_EQ(second->getTeleporters().size(), first->getTeleporters().size());
    EXPECT_EQ(std::vector<std::int32_t>(second->getLinks().begin(), second->getLinks().end()),
              std::vector<std::int32_t>(first->getLinks().begin(), first->getLinks().end()));
    for (std::size_t i = 0; i < first->getTeleporters().size(); ++i) {
        const Teleporter &a = first->getTeleporters()[i], &b = second->getTeleporters()[i];
        // Compared with a tolerance because the file holds outer sizes and degrees: taking off the
        // border and converting to radians can round.
        EXPECT_NEAR(a.getBreadth(), b.getBreadth(), 1e-3f);
        EXPECT_NEAR(a.getHeight(), b.getHeight(), 1e-3f);
        EXPECT_NEAR(a.getRotation(), b.getRotation(), 1e-4f);
        EXPECT_NEAR(a.getPosition().x, b.getPosition().x, 1e-3f);
    }
    // The obstacles added by hand were appended last, so back() finds them only while encoding,
    // saving and reading keep the order.
    EXPECT_TRUE(second->getPyramids().back().isFlipped());
    EXPECT_TRUE(second->getBoxes().back().canDriveThrough() && second->getBoxes().back().canShootThrough());
    EXPECT_EQ(second->getBases()[1].getTeam(), first->getBases()[1].getTeam());

    // Saved again, the file is the same to the last digit.
    const auto again = std::filesystem::temp_directory_path() / "vlks-roundtrip2.vkw";
    ASSERT_TRUE(second->writeTextFile(again));
    EXPECT_EQ(fileText(again), fileText(path));
    std::filesystem::remove(path);
    std::filesystem::remove(again);
}

TEST(WorldLayoutTest, AFaultyFileNamesItsLine) {
    struct Case {
        std::string_view text;
        // Counted from 1, with comments and blank lines included: in the second case the comment
        // is 1, the blank 2, box 3 and size 4. A bad attribute is reported at its own line,
        // something found missing or inconsistent when the section closes at its "end", and a
        // section without "end" at the line that opened it.
        int line;
        std::string_view message;
    };
    // 1e30 and -3e12 are valid numbers that fit no int, so the range has to be tested before the
    // value is converted to a whole number.
    const std::vector<Case> cases{
        {"cube\nend\n", 1, "unknown section \"cube\""},
        {"# a comment\n\nbox\n\tsize 1 2\nend\n", 4, "\"size\" takes 3 values"},
        {"box\n\tposition 0 0 zero\nend\n", 2, "\"zero\" is not a number"},
        {"box\n\tweight 3\nend\n", 2, "unknown attribute \"weight\" in \"box\""},
        {"box\n\tposition 0 0 0\n", 1, "section \"box\" has no \"end\""},
        {"base\n\tposition 0 0 0\nend\n", 3, "a base needs a \"color\""},
        {"base\n\tcolor 7\nend\n", 2, "a base's color is a team from 1 to 4"},
        {"base\n\tcolor 1e30\nend\n", 2, "a base's color is a team from 1 to 4"},
        {"link\n\tfrom 0\n\tto -3e12\nend\n", 3, "a teleporter face is a whole number from 0 to 65535"},
        {"link\n\tfrom 1\nend\n", 3, "a link needs \"from\" and \"to\""},
        {"link\n\tfrom -1\n\tto 0\nend\n", 2, "a teleporter face is a whole number from 0 to 65535"},
        {"teleporter\n\tsize 1 1 1\n\tborder 2\nend\n", 4, "a teleporter is larger than its border"},
        {"world\n\tsize -4\nend\n", 2, "the world's size is above 0"},
        {"box\nend\ttoo\n", 2, "\"end\" takes no values"},
    };
    for (const auto& c : cases) {
        // Adds the world text to the output of a failure in this pass of the loop.
        SCOPED_TRACE(c.text);
        const auto result = parseTextWorld(c.text);
        ASSERT_TRUE(std::holds_alternative<WorldFileError>(result));
        const auto& error = std::get<WorldFileError>(result);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.message);
    }
    const auto missing = readTextWorld(std::filesystem::temp_directory_path() / "vlks-no-such-world.vkw");
    ASSERT_TRUE(std::holds_alternative<WorldFileError>(missing));
    EXPECT_EQ(std::get<WorldFileError>(missing).line, 0);
}

TEST(WorldLayoutTest, TheFileHoldsOuterSizesAndFlippedPyramidsBelowZero) {
    // Mixes both kinds of line end: a carriage return before the newline must not become part of a
    // value or of "end".
    const auto result =
        parseTextWorld("teleporter\r\n\tposition 0 0 0\r\n\tsize 1.12 6.72 10.2\r\n\tborder 1.12\r\nend\r\n"
                       "\r\npyramid\n\tposition 1 2 -0\n\tsize 3 3 3\n\trotation 90\nend\n"
                       "world\n\tsize 200\n\tflagHeight 4\nend\n");
    ASSERT_TRUE(std::holds_alternative<WorldLayout>(result));
    const auto& layout = std::get<WorldLayout>(result);
    ASSERT_EQ(layout.obstacles.size(), 2u);
    // The border comes off the outer breadth on both sides, 6.72 - 2 * 1.12 = 4.48, but off the
    // height only once, 10.2 - 1.12 = 9.08.
    EXPECT_NEAR(layout.obstacles[0].breadth, 4.48f, 1e-5f);
    EXPECT_NEAR(layout.obstacles[0].height, 9.08f, 1e-5f);
    // The minus sign in "-0" is all that marks this pyramid as flipped. Since -0 is not less than
    // 0, the sign itself has to be read; a comparison with zero would miss it.
    EXPECT_TRUE(layout.obstacles[1].flipped);
    EXPECT_EQ(layout.obstacles[1].position.z, 0.0f);
    EXPECT_NEAR(layout.obstacles[1].rotation, 1.5707964f, 1e-6f);
    // The size is doubled, 200 to 400, while flagHeight is taken as written.
    EXPECT_EQ(layout.worldSize, 400.0f);
    EXPECT_EQ(layout.flagHeight, 4.0f);
}

TEST(WorldLayoutTest, TheRandomMapIsOpenInTheMiddleWithBasesAndPairedTeleporters) {
    loadGameVariableDefaults();
    seedRandom(5);
    const WorldLayout layout = makeRandomWorld({true, true});
    const auto world = decoded(layout);
    EXPECT_EQ(world->getBases().size(), 4u);
    EXPECT_GE(world->getBoxes().size(), 30u);
    EXPECT_GE(world->getPyramids().size(), 20u);
    // Each teleporter has two faces, so eight give the faces 0 to 15 that the loop over linkTarget
    // goes through. Following a link twice must return to the start, which also means that no two
    // faces share a target.
    ASSERT_EQ(world->getTeleporters().size(), 8u);
    EXPECT_EQ(world->obstacleOverlappingCircle(Vec3(0.0f, 0.0f, 0.0f), 20.0f), nullptr);
    for (const TeamId team : {TeamId::RedTeam, TeamId::GreenTeam, TeamId::BlueTeam, TeamId::PurpleTeam}) {
        const TeamBase* base = world->getTeamBase(team, 0);
        // An assertion rather than an expectation, because the lines below dereference base.
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(world->teamBaseAt(base->position), team);
        EXPECT_EQ(world->obstacleOverlappingCircle(base->position + Vec3(0.0f, 0.0f, 0.5f), 25.0f), nullptr)
            << "nothing stands on or beside a base";
    }
    // Every teleport can be driven back.
    for (int face = 0; face < 16; ++face) EXPECT_EQ(world->linkTarget(world->linkTarget(face)), face);
    // No two buildings stand in each other.
    const auto boxes = world->getBoxes();
    // Starting j at i + 1 takes each pair once and leaves out a box paired with itself. Only x and
    // y are measured, so a box stacked on another would fail as well.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_GT(std::hypot(boxes[i].getPosition().x - boxes[j].getPosition().x,
                                 boxes[i].getPosition().y - boxes[j].getPosition().y),
                      10.0f);
}

} // namespace
} // namespace vorlak::vlks::test
