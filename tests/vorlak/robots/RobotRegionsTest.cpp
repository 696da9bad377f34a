/*
 * Cuts test worlds into convex pieces of drivable ground and holds the result against slower,
 * plainer answers: footprint arithmetic for coverage and a walk over the whole list for point
 * lookup. A test that uses the fixture's world calls makeWorld first and build second, because
 * build reads the world as it stands at that moment and fills the shared region list. The
 * structure and coverage checks then read that list. Neighbour links are plain pointers to pieces
 * the list owns, so several tests check that no link outlives its piece. The remaining tests work
 * on hand-made regions and on the path queue.
 */
#include "UserTankFixture.h"

#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/RobotRegions.h"
#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/PyramidBuilding.h"
#include "world/Teleporter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vorlak::test {
namespace {

// Width and breadth are half extents measured from the centre, as the footprint test below reads
// them: 30 by 20 covers 60 by 40 units of ground. With z above 0 the box hangs over the ground
// instead of standing on it.
BoxBuilding regionBox(float x, float y, float rotation, float width, float breadth, float z = 0.0f) {
    return BoxBuilding({x, y, z}, rotation, width, breadth, 10.0f, false, false, false);
}

/// Whether the point lies in the obstacle's footprint grown by the margin.
bool inGrownFootprint(const Obstacle& obstacle, float x, float y, float margin) {
    // Turns the offset from the centre into the obstacle's own axes, so the test becomes two
    // comparisons. With a rotation of a quarter turn, a point 5 units north of the centre gives
    // along = 5 and across = 0.
    const float a = obstacle.getRotation();
    const float dx = x - obstacle.getPosition().x;
    const float dy = y - obstacle.getPosition().y;
    const float along = dx * std::cos(a) + dy * std::sin(a);
    const float across = -dx * std::sin(a) + dy * std::cos(a);
    // The margin is added to both half extents, so the grown shape keeps square corners: a point
    // diagonally off a corner counts as inside while both offsets stay below the margin. The
    // comparison is strict, so a point exactly on the grown edge is outside.
    return std::fabs(along) < obstacle.getWidth() + margin &&
           std::fabs(across) < obstacle.getBreadth() + margin;
}

// A point on the seam between two pieces can be counted for both, so callers have to expect 2
// there as well as 1.
int regionsContaining(const PathRegionList& list, const PathPoint& point) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const auto& region) { return region->contains(point); }));
}

// Compares addresses and never reads through the pointer it is given, so it can be asked about a
// link before anything relies on the piece behind it.
bool inList(const PathRegionList& list, const PathRegion* region) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == region; });
}

class RobotRegionsTest : public UserTankTest {
protected:
    // Runs after tests that left the list empty too, so clearRegions has to accept an empty list.
    // The pieces go before the base fixture takes its own state down.
    void TearDown() override {
        clearRegions(regions);
        UserTankTest::TearDown();
    }

    // Needs a world from makeWorld. Tests call it again while the list still holds the previous
    // map and expect the new map alone: a square left over from before would make points count
    // twice.
    void build() { buildRegions(*world, regions); }

    /// Every piece is convex and counter-clockwise, every neighbour is a piece of the map that
    /// borders this one along the same edge, run the other way.
    void expectSoundMap() const {
        for (const auto& region : regions) {
            const int n = region->cornerCount();
            ASSERT_GE(n, 3);
            for (int i = 0; i < n; ++i) {
                const PathPoint& p = region->getCorner(i);
                const PathPoint& q = region->getCorner((i + 1) % n);
                const PathPoint& r = region->getCorner((i + 2) % n);
                // Cross product of two consecutive edges, positive for a left turn: corners (0,0),
                // (10,0), (10,10) give 10 * 10 - 0 * 0 = 100. The small negative allowance lets
                // through corners in a straight line and rounding.
                const float turn = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
                EXPECT_GE(turn, -1e-2f) << "not convex";
                const PathRegion* neighbour = region->getNeighbour(i);
                // An edge without a neighbour borders on the world's edge or on blocked ground, so
                // there is nothing to match.
                if (neighbour == nullptr) continue;
                // Has to come before the loop below, which reads through the neighbour; a failed
                // assertion leaves the function first.
                ASSERT_TRUE(inList(regions, neighbour));
                bool shared = false;
                for (int j = 0; j < neighbour->cornerCount(); ++j) {
                    const PathPoint& a = neighbour->getCorner(j);
                    const PathPoint& b = neighbour->getCorner((j + 1) % neighbour->cornerCount());
                    // Both pieces run counter-clockwise, so they pass along their common edge in
                    // opposite directions. If this piece goes from p (10,0) to q (10,10), the
                    // neighbour's edge must start at q and end at p, and its link must lead back
                    // here.
                    shared = shared || (neighbour->getNeighbour(j) == region.get() &&
                                        std::fabs(a.x - q.x) < 1e-3f && std::fabs(a.y - q.y) < 1e-3f &&
                                        std::fabs(b.x - p.x) < 1e-3f && std::fabs(b.y - p.y) < 1e-3f);
                }
                EXPECT_TRUE(shared) << "edge " << i << " has no matching edge on its neighbour";
            }
        }
    }

    /// Points on a grid: free ground lies in exactly one piece, blocked ground in none. Points
    /// within a hair of a boundary are not judged.
    void expectCoverage(const std::vector<const Obstacle*>& obstacles) const {
        const float r = VariableCache::tankRadius;
        // The map stops one tank radius short of the world's edge. With a radius of 4.32 that is
        // 395.68, so the outermost grid points, such as -399, fall in the blocked rim and test it
        // too.
        const float half = 400.0f - r;
        constexpr float kHair = 0.01f;
        for (float x = -399.0f; x < 400.0f; x += 3.7f) {
            for (float y = -399.0f; y < 400.0f; y += 3.7f) {
                if (std::fabs(std::fabs(x) - half) < kHair || std::fabs(std::fabs(y) - half) < kHair)
                    continue;
                bool blocked = std::fabs(x) > half || std::fabs(y) > half;
                bool nearEdge = false;
                for (const Obstacle* obstacle : obstacles) {
                    // An obstacle blocks ground up to a tank radius beyond its sides. For a half
                    // width of 30 and a radius of 4.32, offsets below 34.31 are blocked, those
                    // from 34.31 to 34.33 are left unjudged, and larger ones are free as far as
                    // this obstacle is concerned.
                    blocked = blocked || inGrownFootprint(*obstacle, x, y, r - kHair);
                    nearEdge = nearEdge || (inGrownFootprint(*obstacle, x, y, r + kHair) &&
                                            !inGrownFootprint(*obstacle, x, y, r - kHair));
                }
                // Skips the point even when another obstacle blocks it outright; such points are
                // few on this grid.
                if (nearEdge) continue;
                const int count = regionsContaining(regions, {x, y});
                if (blocked) {
                    ASSERT_EQ(count, 0) << "at " << x << ", " << y;
                } else if (count != 1) {
                    // Only a point on the edge between two pieces may count for both.
                    ASSERT_EQ(count, 2) << "at " << x << ", " << y;
                    // Both pieces that claim the point must report a nearest point within 0.01 of
                    // it, otherwise they overlap by more than a seam.
                    for (const auto& region : regions) {
                        PathPoint nearest;
                        if (region->contains({x, y})) {
                            EXPECT_LT(region->nearestPoint({x, y}, nearest), 0.01f);
                        }
                    }
                }
            }
        }
    }

    // Owns the pieces. Its address is also lent to BotPlayer in the lookup test, which takes it
    // back before the fixture goes away.
    PathRegionList regions;
};

TEST_F(RobotRegionsTest, AnEmptyWorldIsOneSquareShrunkByTheTankRadius) {
    makeWorld();
    build();
    ASSERT_EQ(regions.size(), 1u);
    const PathRegion& square = *regions[0];
    ASSERT_EQ(square.cornerCount(), 4);
    // 400 less the tank radius of 4.32, counter-clockwise from the south-west. The starting corner
    // and the order are checked as well, since corner i is compared with entry i.
    const std::array<PathPoint, 4> expected{
        {{-395.68f, -395.68f}, {395.68f, -395.68f}, {395.68f, 395.68f}, {-395.68f, 395.68f}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(square.getCorner(i).x, expected[static_cast<std::size_t>(i)].x, 1e-3f);
        EXPECT_NEAR(square.getCorner(i).y, expected[static_cast<std::size_t>(i)].y, 1e-3f);
        EXPECT_EQ(square.getNeighbour(i), nullptr);
    }
}

// One world for the coverage test. The obstacles are kept by kind because the decoder takes each
// kind through its own call.
struct CoverageCase {
    std::string name;
    std::vector<BoxBuilding> boxes;
    std::vector<PyramidBuilding> pyramids;
    std::vector<Teleporter> teleporters;
};

/// A crowded town of rotated boxes and pyramids, packed so that many overlap in the middle and some
/// reach over the world's edge, at places that follow from a fixed rule.
CoverageCase crowdedTown() {
    CoverageCase town{"a crowded town", {}, {}, {}};
    for (int i = 0; i < 60; ++i) {
        const float k = static_cast<float>(i);
        // The first 40 obstacles crowd within 150 units of the middle. The last 20 swing out to
        // 385, where a half extent of up to 15 plus the tank radius can pass the map's border at
        // 395.68.
        const float reach = i < 40 ? 150.0f : 385.0f;
        const float x = reach * std::sin(1.7f * k + 0.3f);
        const float y = reach * std::sin(2.3f * k + 1.1f);
        const float rotation = 0.37f * k;
        // Half extents run from 6 to 15. For i = 0 the width is 6 and the breadth 15, at about
        // (44.3, 133.7).
        const float width = 6.0f + 9.0f * std::fabs(std::sin(3.1f * k));
        const float breadth = 6.0f + 9.0f * std::fabs(std::cos(1.3f * k));
        if (i % 4 == 3)
            town.pyramids.emplace_back(Vec3(x, y, 0.0f), rotation, width, breadth, 10.0f, false, false);
        else
            town.boxes.push_back(regionBox(x, y, rotation, width, breadth));
    }
    return town;
}

TEST_F(RobotRegionsTest, PiecesCoverTheFreeGroundAndNoneOfTheBlockedGround) {
    // The last case subtracts the radius from its half extents so that the grown footprints get
    // round borders. Its boxes then span x from -45 to -15, -30 to -10, 5 to 15 and -5 to 5; the
    // last two meet at x = 5, and the first three share the line y = 5.
    const float r = VariableCache::tankRadius;
    const std::vector<CoverageCase> cases{
        {"one box in the middle", {regionBox(0.0f, 0.0f, 0.0f, 30.0f, 20.0f)}, {}, {}},
        {"a rotated box", {regionBox(50.0f, -40.0f, 0.7f, 40.0f, 10.0f)}, {}, {}},
        {"overlapping rotated boxes",
         {regionBox(0.0f, 0.0f, 0.3f, 50.0f, 15.0f), regionBox(20.0f, 10.0f, 1.2f, 40.0f, 20.0f),
          regionBox(-30.0f, 25.0f, 2.5f, 25.0f, 25.0f)},
         {},
         {}},
        {"a box against the world's edge", {regionBox(390.0f, 0.0f, 0.0f, 30.0f, 30.0f)}, {}, {}},
        {"a pyramid and a teleporter",
         {},
         {PyramidBuilding({-100.0f, 100.0f, 0.0f}, 0.4f, 20.0f, 20.0f, 15.0f, false, false)},
         {Teleporter({100.0f, 100.0f, 0.0f}, 1.0f, 0.56f, 4.48f, 20.16f, 1.12f, false, false)}},
        crowdedTown(),
        // Grown footprints whose edges lie on shared lines, a float's error apart: the cuts once
        // left slivers linked across edges a few millionths long to pieces that did not link back.
        {"footprints on shared lines",
         {regionBox(-30.0f, 0.0f, 0.0f, 15.0f - r, 5.0f - r),
          regionBox(-20.0f, 0.0f, 0.0f, 10.0f - r, 5.0f - r),
          regionBox(10.0f, -10.0f, 0.0f, 5.0f - r, 15.0f - r),
          regionBox(0.0f, -10.0f, 0.0f, 5.0f - r, 10.0f - r)},
         {},
         {}},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({}, [&](WorldDecoder& decoder) {
            for (const auto& b : c.boxes) decoder.addBox(b);
            for (const auto& p : c.pyramids) decoder.addPyramid(p);
            for (const auto& t : c.teleporters) decoder.addTeleporter(t);
        });
        build();
        // Pointers into the world's own containers, gathered after makeWorld and used before the
        // next case replaces that world. Reading the obstacles back from the world checks the map
        // against what buildRegions saw.
        std::vector<const Obstacle*> obstacles;
        for (const auto& b : world->getBoxes()) obstacles.push_back(&b);
        for (const auto& p : world->getPyramids()) obstacles.push_back(&p);
        for (const auto& t : world->getTeleporters()) obstacles.push_back(&t);
        EXPECT_GT(regions.size(), 1u);
        expectSoundMap();
        expectCoverage(obstacles);
    }
}

TEST_F(RobotRegionsTest, RaisedBoxesFlatBasesAndBasesWithoutTeamFlagsCutNothing) {
    const BaseBuilding flatBase({100.0f, 0.0f, 0.0f}, 0.0f, {30.0f, 30.0f, 0.0f}, TeamId::RedTeam);
    const BaseBuilding raisedBase({-100.0f, 0.0f, 0.0f}, 0.0f, {30.0f, 30.0f, 2.0f}, TeamId::BlueTeam);
    // Filling both worlds through one function leaves the game style as their sole difference, so
    // a change in the map comes from the style.
    const auto fill = [&](WorldDecoder& decoder) {
        decoder.addBox(regionBox(0.0f, 0.0f, 0.0f, 20.0f, 20.0f, 10.0f));
        decoder.addBase(flatBase);
        decoder.addBase(raisedBase);
    };
    makeWorld({}, fill);
    build();
    EXPECT_EQ(regions.size(), 1u) << "nothing stands in the way without team flags";

    makeWorld({.style = static_cast<std::uint16_t>(GameStyle::TeamFlags)}, fill);
    build();
    EXPECT_GT(regions.size(), 1u);
    EXPECT_EQ(regionsContaining(regions, {-100.0f, 0.0f}), 0) << "the raised base is cut out";
    EXPECT_EQ(regionsContaining(regions, {100.0f, 0.0f}), 1) << "the flat base stays drivable";
    EXPECT_EQ(regionsContaining(regions, {0.0f, 0.0f}), 1) << "tanks drive under the raised box";
}

TEST_F(RobotRegionsTest, AFootprintOverAWholePieceDeletesItAndItsNeighbourForgetsIt) {
    makeWorld();
    const std::array<PathPoint, 4> left{{{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}}};
    const std::array<PathPoint, 4> right{{{10.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 10.0f}, {10.0f, 10.0f}}};
    regions.push_back(std::make_unique<PathRegion>());
    regions.push_back(std::make_unique<PathRegion>());
    PathRegion& a = *regions[0];
    PathRegion& b = *regions[1];
    for (int i = 0; i < 4; ++i) a.addCorner(left[static_cast<std::size_t>(i)], i == 1 ? &b : nullptr);
    // A link belongs to the edge that starts at its corner. Edge 1 of the left square and edge 3
    // of the right one are the same stretch at x = 10, run in opposite directions.
    for (int i = 0; i < 4; ++i) b.addCorner(right[static_cast<std::size_t>(i)], i == 3 ? &a : nullptr);

    // Half extents of 2 grow to 6.32, so the footprint spans x from 8.68 to 21.32 and y from -1.32
    // to 11.32. That swallows the right square and trims the left one back to x = 8.68.
    cutRegionsByObstacle(regions, regionBox(15.0f, 5.0f, 0.0f, 2.0f, 2.0f));
    ASSERT_EQ(regions.size(), 1u);
    // The survivor must be the same object, trimmed in place, which also keeps the reference a
    // usable below. The reference b refers to a deleted piece from here on.
    ASSERT_EQ(regions[0].get(), &a);
    for (int i = 0; i < a.cornerCount(); ++i) EXPECT_EQ(a.getNeighbour(i), nullptr);
}

TEST_F(RobotRegionsTest, TwoBoxesWithOneFootprintLeaveNoLinkToADeletedPiece) {
    // World data from a server: a 512-unit world with two rotated boxes that stand on the same
    // footprint. The second cut runs along the edges of the first, which once left a piece linked
    // to one already deleted; building and deleting the map must touch no freed memory.
    const std::vector<std::uint8_t> data{
        0x00, 0x1e, 0x68, 0x65, 0x00, 0x01, 0x44, 0x00, 0x00, 0xc0, 0x03, 0x86, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x40, 0xad, 0xec, 0x39, 0x40, 0xfd, 0xf6, 0x00, 0x41, 0x4c, 0xec, 0x00, 0x41,
        0x16, 0xb8, 0x52, 0x00, 0x00, 0x1d, 0x62, 0x78, 0x43, 0x05, 0xf0, 0x98, 0xc0, 0x03, 0x86,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xad, 0xec, 0x39, 0x40, 0xfd, 0xf6, 0x00, 0x41, 0x4c,
        0xec, 0x00, 0x41, 0x16, 0xb8, 0x52, 0x00, 0x00, 0x1d, 0x62, 0x78, 0x43, 0x05, 0xf0, 0x98,
        0xc0, 0x03, 0x86, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xad, 0xec, 0x39, 0x40, 0xfd, 0xf6,
        0x00, 0x41, 0x4c, 0xec, 0x00, 0x41, 0x0f, 0x0f, 0x00, 0x0c, 0x00, 0x00, 0x65, 0x64};
    WorldDecoder decoder;
    ASSERT_TRUE(decoder.decode(data));
    const auto decoded = decoder.takeWorld();
    ASSERT_EQ(decoded->getBoxes().size(), 2u);
    // Builds from the decoded world directly; the fixture's own world plays no part here.
    buildRegions(*decoded, regions);
    ASSERT_GT(regions.size(), 1u);
    EXPECT_EQ(regionsContaining(regions, {133.94f, -2.06f}), 0) << "the boxes' ground is cut out";
    for (const auto& region : regions) {
        for (int i = 0; i < region->cornerCount(); ++i) {
            if (const PathRegion* neighbour = region->getNeighbour(i)) {
                EXPECT_TRUE(inList(regions, neighbour));
            }
        }
    }
    // Deletes the map inside the test, while the decoded world still exists; TearDown then finds
    // an empty list.
    clearRegions(regions);
    EXPECT_TRUE(regions.empty());
}

TEST_F(RobotRegionsTest, TheRegionUnderAPointIsTheOneAWalkOverTheWholeListFinds) {
    makeWorld({}, [](WorldDecoder& decoder) {
        for (int i = 0; i < 12; ++i)
            decoder.addBox(regionBox(-300.0f + 55.0f * static_cast<float>(i),
                                     40.0f * std::sin(static_cast<float>(i)), 0.4f * static_cast<float>(i),
                                     12.0f, 25.0f));
    });
    build();
    BotPlayer::setRegionList(&regions);
    // The reference answer: the first piece in list order that contains the point, otherwise the
    // nearest one. The return type is spelled out because the two return statements yield pointers
    // of different constness, which a lambda cannot deduce.
    const auto walk = [&](const PathPoint& point, PathPoint& nearest) -> const PathRegion* {
        for (const auto& region : regions)
            if (region->contains(point)) {
                nearest = point;
                return region.get();
            }
        const PathRegion* best = nullptr;
        float bestDistance = 1e6f;
        for (const auto& region : regions) {
            PathPoint candidate;
            const float d = region->nearestPoint(point, candidate);
            // Strictly less, so of two equally near pieces the earlier one in the list wins. The
            // lookup under test has to break ties the same way.
            if (d < bestDistance) {
                bestDistance = d;
                best = region.get();
                nearest = candidate;
            }
        }
        return best;
    };
    // Inside buildings, on the free ground and beyond the world's edge.
    for (float x = -450.0f; x <= 450.0f; x += 6.3f) {
        for (float y = -450.0f; y <= 450.0f; y += 17.1f) {
            PathPoint expectedNearest{};
            PathPoint foundNearest{};
            const PathRegion* expected = walk({x, y}, expectedNearest);
            ASSERT_EQ(BotPlayer::findRegion({x, y}, foundNearest), expected) << x << ", " << y;
            // Compared exactly, without tolerance: the lookup must arrive at the very same floats
            // as the walk, not merely at a close point.
            EXPECT_EQ(foundNearest.x, expectedNearest.x);
            EXPECT_EQ(foundNearest.y, expectedNearest.y);
        }
    }
    BotPlayer::setRegionList(nullptr);
}

TEST_F(RobotRegionsTest, PointsInsideAndOutsideAndLinesThatOnlyTouch) {
    const std::array<PathPoint, 4> corners{{{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}}};
    PathRegion square(corners);
    EXPECT_TRUE(square.contains({5.0f, 5.0f}));
    EXPECT_FALSE(square.contains({11.0f, 5.0f}));
    EXPECT_FALSE(square.contains({5.0f, 11.0f}));
    // Two corners enclose nothing, so even a point on the segment between them is not contained.
    EXPECT_FALSE(PathRegion(std::span(corners).first(2)).contains({1.0f, 0.0f}));

    // Through one corner only, either way round: no cut.
    EXPECT_EQ(square.split({0.0f, 20.0f}, {20.0f, 0.0f}), nullptr);
    EXPECT_EQ(square.split({20.0f, 0.0f}, {0.0f, 20.0f}), nullptr);
    EXPECT_EQ(square.cornerCount(), 4);
    // A line that misses the chord's stretch beyond b cuts nothing either.
    EXPECT_EQ(square.split({5.0f, -20.0f}, {5.0f, -10.0f}), nullptr);

    // A real cut: the right of the line upward at x = 4 is the new piece.
    auto piece = square.split({4.0f, -1.0f}, {4.0f, 20.0f});
    // The original region keeps the left part, x from 0 to 4, and the returned piece takes x from
    // 4 to 10.
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->contains({7.0f, 5.0f}));
    EXPECT_FALSE(piece->contains({2.0f, 5.0f}));
    EXPECT_TRUE(square.contains({2.0f, 5.0f}));
    EXPECT_FALSE(square.contains({7.0f, 5.0f}));
    // Left of the directed line is -1 and right is 1. Both pieces have an edge on the line itself,
    // and that contact does not change their side.
    EXPECT_EQ(square.sideOfLine({4.0f, 0.0f}, {4.0f, 10.0f}), -1);
    EXPECT_EQ(piece->sideOfLine({4.0f, 0.0f}, {4.0f, 10.0f}), 1);
    PathPoint nearest;
    EXPECT_NEAR(piece->nearestPoint({0.0f, 5.0f}, nearest), 4.0f, 1e-5f);
    EXPECT_NEAR(nearest.x, 4.0f, 1e-5f);
    EXPECT_NEAR(nearest.y, 5.0f, 1e-5f);
}

TEST_F(RobotRegionsTest, TheQueuePopsLowestFirstAndEqualPrioritiesInTheirOrder) {
    PathRegion a, b, c, d;
    PathQueue queue;
    queue.push(&a, 2.0f);
    queue.push(&b, 1.0f);
    queue.push(&c, 2.0f);
    queue.push(&d, 1.0f);
    // Queues a second entry for a region already waiting; the entry at 2.0 stays. The pops are
    // therefore a (0.5), b and d (1.0), then a and c (2.0), with equal priorities in the order
    // they were pushed.
    queue.push(&a, 0.5f);
    const std::array<PathRegion*, 5> expected{&a, &b, &d, &a, &c};
    for (PathRegion* region : expected) EXPECT_EQ(queue.pop(), region);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), nullptr);
}

} // namespace
} // namespace vorlak::test
