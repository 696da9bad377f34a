/*
 * Checks boxes, pyramids, bases, teleporters and walls against poses small enough to work out by
 * hand. The tests ask obstacles directly for overlaps, ray times, normals and crossing planes, and
 * the closing group drains their face generators through one helper and inspects the quads and
 * triangles that come out. Widths and breadths are half sizes, so a box of width 5 at the origin
 * spans x from -5 to 5, while heights are full and rise from the position's z. The game rules are
 * state outside the obstacles, so the fixture sets them before each test. Results are compared
 * exactly where the arithmetic allows it and with a tolerance where rotation or normalising
 * rounds.
 */
#include "GameRules.h"
#include "base/Angles.h"
#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/Intersect.h"
#include "world/ObstacleFace.h"
#include "world/PyramidBuilding.h"
#include "world/Teleporter.h"
#include "world/WallObstacle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vorlak {
namespace {

// The footprint queries take no tank height as an argument, and the expected values below fit a
// height of 2.05. Setting the default rules before each test keeps those numbers independent of
// whatever ran earlier.
class ObstacleTest : public testing::Test {
protected:
    void SetUp() override { test::useDefaultGameRules(); }
};

// Drains a fresh generator until it returns an empty result, copying each face, so the vector
// keeps the generator's order and the tests can address faces by index. The repeats 2 and 3 and
// the true flag are fixed here, and the box test expects to find them again in the faces.
std::vector<ObstacleFace> allFaces(const Obstacle& obstacle) {
    std::vector<ObstacleFace> faces;
    const auto generator = obstacle.newFaceGenerator();
    while (auto face = generator->nextFace(2.0f, 3.0f, true)) faces.push_back(*face);
    EXPECT_FALSE(generator->nextFace(2.0f, 3.0f, true)); // stays finished
    return faces;
}

// Face normals are compared by direction alone, so their length is divided out first. The vector
// must not be zero, since the division would then give NaN and every comparison would fail.
Vec3 unit(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

// The tolerance applies to each component separately, not to the distance between the two points.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ObstacleTest, SweptHitTakesTheEarliestFaceAndALaterCandidateWinsATie) {
    const Vec3 box(0, 0, 0);
    Vec3 normal;
    // Head on: the tank's front corners reach the box's -x face when the box's corners reach the
    // tank's front, both at 0.75. The tank's face wins; its normal has an exact 0 in y, where the
    // box's face at rotation pi would carry sin(pi) in single precision.
    EXPECT_EQ(
        Obstacle::sweptHitFace(Vec3(-5, 0, 0), 0.0f, Vec3(-1, 0, 0), 0.0f, 1, 1, box, 0.0f, 1, 1, 5, normal),
        0.75f);
    EXPECT_EQ(normal, Vec3(-1, 0, 0));

    // A move that ends exactly at contact strikes at time 1.
    EXPECT_EQ(
        Obstacle::sweptHitFace(Vec3(-4, 0, 0), 0.0f, Vec3(-2, 0, 0), 0.0f, 1, 1, box, 0.0f, 1, 1, 5, normal),
        1.0f);
    // At its end the tank's front is at -2.1 + 1 = -1.1, still 0.1 short of the box's face at -1,
    // so the result is -1 for no strike.
    EXPECT_EQ(Obstacle::sweptHitFace(Vec3(-4, 0, 0), 0.0f, Vec3(-2.1f, 0, 0), 0.0f, 1, 1, box, 0.0f, 1, 1, 5,
                                     normal),
              -1.0f);

    // A tank turned by 45 degrees meets the box with a corner: the box's face is struck.
    const float diagonal = 0.25f * kPi;
    // The turned tank reaches sqrt 2 ahead of its centre, so contact comes with the centre at -1 -
    // sqrt 2, about -2.414. That is 2.586 of the 4 units travelled, a time of about 0.646.
    const float t = Obstacle::sweptHitFace(Vec3(-5, 0, 0), diagonal, Vec3(-1, 0, 0), diagonal, 1, 1, box,
                                           0.0f, 1, 1, 5, normal);
    EXPECT_NEAR(t, (4.0f - std::sqrt(2.0f)) / 4.0f, 1e-5f);
    expectNear(normal, Vec3(-1, 0, 0));

    // Resting on the top strikes the top at once; climbing never does.
    const Vec3 onTop(0, 0, 5);
    EXPECT_EQ(Obstacle::sweptHitFace(onTop, 0.0f, onTop, 0.0f, 0.5f, 0.5f, box, 0.0f, 1, 1, 5, normal), 0.0f);
    EXPECT_EQ(normal, Vec3(0, 0, 1));
    EXPECT_EQ(
        Obstacle::sweptHitFace(onTop, 0.0f, Vec3(0, 0, 6), 0.0f, 0.5f, 0.5f, box, 0.0f, 1, 1, 5, normal),
        -1.0f);
    // Falling from 7 to 3 passes the top at 5 after 2 of 4 units, hence 0.5.
    EXPECT_EQ(Obstacle::sweptHitFace(Vec3(0, 0, 7), 0.0f, Vec3(0, 0, 3), 0.0f, 0.5f, 0.5f, box, 0.0f, 1, 1, 5,
                                     normal),
              0.5f);
    EXPECT_EQ(normal, Vec3(0, 0, 1));
}

TEST_F(ObstacleTest, BoxTopAndBottomNormalsHaveATightTolerance) {
    const BoxBuilding box(Vec3(0, 0, 0), 0.0f, 5, 5, 10, false, false, false);
    // Near 10 neighbouring floats are about 1e-6 apart, so this sum rounds back to exactly 10. The
    // next line's 10.00001 is a distinct value some ten steps higher and already gets the side's
    // normal.
    EXPECT_EQ(box.surfaceNormal3D(Vec3(4.9f, 0, 10.0f + 1e-7f)), Vec3(0, 0, 1));
    EXPECT_EQ(box.surfaceNormal3D(Vec3(4.9f, 0, 10.00001f)), Vec3(1, 0, 0));
    EXPECT_EQ(box.surfaceNormal3D(Vec3(4.9f, 0, 0)), Vec3(0, 0, -1));
    // The same point gives two answers: surfaceNormal3D sees the bottom, while surfaceNormal
    // considers just the sides and picks +x, the nearest one.
    EXPECT_EQ(box.surfaceNormal(Vec3(4.9f, 0, 0)), Vec3(1, 0, 0));
    EXPECT_EQ(box.typeName(), BoxBuilding::className());
}

TEST_F(ObstacleTest, BoxFootprintTests) {
    const BoxBuilding box(Vec3(0, 0, 5), 0.0f, 5, 5, 5, true, false, false);
    // The box fills z from 5 to 10. Sharing the height 10 is not an overlap, so a tank can rest on
    // the top without counting as stuck in it.
    EXPECT_FALSE(box.overlapsRectangle(Vec3(0, 0, 10), 0.0f, 1, 1)); // standing on the top
    EXPECT_TRUE(box.overlapsRectangle(Vec3(0, 0, 9.99f), 0.0f, 1, 1));
    // With a height of 2.05 the tank's top is at 4.95, under the bottom at 5; from 3.0 it would be
    // at 5.05 and overlap.
    EXPECT_FALSE(box.overlapsRectangle(Vec3(0, 0, 2.9f), 0.0f, 1, 1)); // passes under
    EXPECT_TRUE(box.overlapsRectangle(Vec3(0, 0, 3.0f), 0.0f, 1, 1));
    EXPECT_TRUE(box.overlapsCircle(Vec3(5.5f, 0, 6), 1.0f));
    // The circle reaches from x = 5 outwards and so just touches the side, which does not count.
    EXPECT_FALSE(box.overlapsCircle(Vec3(6.0f, 0, 6), 1.0f));

    // The nines are a marker: when crossingPlane answers false it must leave the caller's plane as
    // it was.
    Vec4 plane(9, 9, 9, 9);
    EXPECT_FALSE(box.crossingPlane(Vec3(0, 0, 6), 0.0f, 1, 1, &plane)); // wholly inside
    EXPECT_EQ(plane, Vec4(9, 9, 9, 9));
    EXPECT_TRUE(box.crossingPlane(Vec3(5, 0, 6), 0.0f, 1, 1, &plane));
    // The plane holds the outward normal and an offset that makes points on the face give zero: 1
    // * 5 - 5 = 0.
    EXPECT_EQ(plane, Vec4(1, 0, 0, -5));
    // Callers that need just the yes or no may pass a null plane.
    EXPECT_TRUE(box.crossingPlane(Vec3(0, -5, 6), 0.0f, 1, 1, nullptr));

    EXPECT_TRUE(box.overlapsMove(Vec3(0, 0, 20), Vec3(0, 0, 6), 0.0f, 1, 1));
    EXPECT_FALSE(box.overlapsMove(Vec3(0, 0, 20), Vec3(0, 0, 12), 0.0f, 1, 1));
    // The move ends with the tank's near side at x = 9, well short of the box's side at 5.
    EXPECT_FALSE(box.overlapsMove(Vec3(20, 0, 6), Vec3(10, 0, 6), 0.0f, 1, 1));
}

TEST_F(ObstacleTest, PyramidShrinksWithHeightAndAFlatOneHasNoCrossSection) {
    const auto pyramid = [](float height, bool flipped) {
        // Returned by value, so each expectation works on a fresh pyramid and no flip carries over
        // to the next.
        PyramidBuilding p(Vec3(0, 0, 0), 0.0f, 5, 5, height, false, false);
        p.setFlipped(flipped);
        return p;
    };
    // The factor belongs to the widest cross-section that the given height range meets. Upright,
    // that is at its lower end: 1 - 5 / 10 = 0.5. Flipped, it is at the upper end: (3 + 2) / 10 =
    // 0.5.
    EXPECT_EQ(pyramid(10, false).shrinkFactor(5, 2), 0.5f);
    EXPECT_EQ(pyramid(10, false).shrinkFactor(10, 0), 0.0f);
    EXPECT_EQ(pyramid(10, false).shrinkFactor(12, 0), 0.0f);
    EXPECT_EQ(pyramid(10, true).shrinkFactor(3, 2), 0.5f);
    EXPECT_EQ(pyramid(-10, false).shrinkFactor(3, 2), 0.5f); // behaves as flipped
    EXPECT_EQ(pyramid(-10, true).shrinkFactor(3, 2), 0.7f);  // behaves as upright
    // A height of zero would mean dividing by zero in that ratio, so the expected answer is a
    // plain 0, which the overlap test below relies on.
    EXPECT_EQ(pyramid(0, false).shrinkFactor(0, 2), 0.0f);

    // Without a cross-section nothing overlaps it, however close the tank.
    EXPECT_FALSE(pyramid(0, false).overlapsRectangle(Vec3(0, 0, 0), 0.0f, 3, 1.5f));
    EXPECT_TRUE(pyramid(10, false).overlapsRectangle(Vec3(0, 0, 0), 0.0f, 3, 1.5f));
    // Near the apex the footprint has shrunk away from a tank at the old edge.
    EXPECT_FALSE(pyramid(10, false).overlapsRectangle(Vec3(5.5f, 0, 6), 0.0f, 1, 1));
    // At height 6 the factor is 0.4 and the half size 5 * 0.4 = 2, far from the tank's near side
    // at 4.5. On the ground the full 5 reaches past it.
    EXPECT_TRUE(pyramid(10, false).overlapsRectangle(Vec3(5.5f, 0, 0), 0.0f, 1, 1));
}

TEST_F(ObstacleTest, PyramidNormalsFollowTheSlope) {
    PyramidBuilding upright(Vec3(0, 0, 0), 0.0f, 1, 1, 1, false, false);
    // Half size and height are both 1, so the sides slope at 45 degrees and their normals have
    // equal horizontal and vertical parts of 1 / sqrt 2.
    const float r = 1.0f / std::sqrt(2.0f);
    expectNear(upright.surfaceNormal(Vec3(-0.6f, 0, 0.5f)), Vec3(-r, 0, r));
    expectNear(upright.surfaceNormal3D(Vec3(-0.6f, 0, 0.5f)), Vec3(-r, 0, r));
    EXPECT_EQ(upright.surfaceNormal3D(Vec3(0.2f, 0, 0)), Vec3(0, 0, -1)); // the bottom, full size
    // A copy, so the upright pyramid stays available for the checks further down.
    PyramidBuilding flipped = upright;
    flipped.setFlipped(true);
    expectNear(flipped.surfaceNormal(Vec3(-0.6f, 0, 0.5f)), Vec3(-r, 0, -r));
    EXPECT_EQ(flipped.surfaceNormal3D(Vec3(0.2f, 0, 1)), Vec3(0, 0, 1)); // the top, full size

    Vec3 normal;
    EXPECT_TRUE(upright.collisionNormal(Vec3(-0.6f, 0, 0.5f), 0, Vec3(-0.5f, 0, 0.5f), 0, 1, 1, 0, normal));
    expectNear(normal, Vec3(-r, 0, r));
    // Coming from below gives the flat bottom's normal rather than a slope. The tank's top ends at
    // -4 + 2.05 = -1.95, still under the pyramid, so a true result here is not proof of contact.
    EXPECT_TRUE(upright.collisionNormal(Vec3(0, 0, -5), 0, Vec3(0, 0, -4), 0, 1, 1, 2.05f, normal));
    EXPECT_EQ(normal, Vec3(0, 0, -1));
    EXPECT_TRUE(flipped.collisionNormal(Vec3(0, 0, 0.5f), 0, Vec3(0, 0, 2), 0, 1, 1, 2.05f, normal));
    EXPECT_EQ(normal, Vec3(0, 0, 1));

    Vec4 plane;
    EXPECT_TRUE(upright.crossingPlane(Vec3(1, 0, 0), 0.0f, 0.5f, 0.5f, &plane));
    expectNear(Vec3(plane), Vec3(r, 0, r));
    // The plane must contain the base edge at x = 1, z = 0: r * 1 + w = 0 gives w = -r.
    EXPECT_NEAR(plane.w, -r, 1e-5f);
}

TEST_F(ObstacleTest, PyramidOnABoxIsClearAboveItsTop) {
    const PyramidBuilding pyramid(Vec3(0, 0, 10), 0.0f, 5, 5, 5, false, false);
    EXPECT_FALSE(pyramid.overlapsCircle(Vec3(0, 0, 16), 1.0f));
    // Two units above its bottom the pyramid still has a factor of 1 - 2 / 5 = 0.6, so the
    // circle's centre lies well inside a half size of 3.
    EXPECT_TRUE(pyramid.overlapsCircle(Vec3(0, 0, 12), 1.0f));
    EXPECT_FALSE(pyramid.overlapsCircle(Vec3(0, 0, 7), 1.0f)); // under it, below the tank height
}

TEST_F(ObstacleTest, BaseOnTheGroundNeverTakesPartInMoves) {
    const BaseBuilding pad(Vec3(0, 0, 0), 0.0f, Vec3(10, 10, 0), TeamId::RedTeam);
    EXPECT_FALSE(pad.overlapsMove(Vec3(0, 0, 1), Vec3(0, 0, -1), 0.0f, 1, 1));
    EXPECT_FALSE(pad.overlapsMove(Vec3(0, 0, 0), Vec3(0, 0, 0), 0.0f, 1, 1));
    // A height of 1 instead of 0 is what turns the pad into an obstacle for moves.
    const BaseBuilding raised(Vec3(0, 0, 0), 0.0f, Vec3(10, 10, 1), TeamId::RedTeam);
    EXPECT_TRUE(raised.overlapsMove(Vec3(20, 0, 0), Vec3(0, 0, 0), 0.0f, 1, 1));
    // The base's circle test wants the tank's top strictly above its bottom; the box's does not.
    const BaseBuilding high(Vec3(0, 0, 2.05f), 0.0f, Vec3(10, 10, 1), TeamId::RedTeam);
    // A tank at 0 ends at 2.05, exactly at this base's bottom. Raising it by 0.01 is enough for
    // the base to answer true.
    EXPECT_FALSE(high.overlapsCircle(Vec3(0, 0, 0), 1.0f));
    EXPECT_TRUE(high.overlapsCircle(Vec3(0, 0, 0.01f), 1.0f));
    EXPECT_TRUE(BoxBuilding(Vec3(0, 0, 2.05f), 0.0f, 10, 10, 1, false, false, false)
                    .overlapsCircle(Vec3(0, 0, 0), 1.0f));
    EXPECT_EQ(high.getTeam(), TeamId::RedTeam);
}

// Width 1, breadth 4 and height 8 with a border of 1: stored breadth 6 and height 9; the field
// is |y| <= 5 up to 8; the posts are centred at y = +-5.5.
Teleporter gate(const Vec3& position = Vec3(0, 0, 0), float rotation = 0.0f) {
    return Teleporter(position, rotation, 1, 4, 8, 1, false, false);
}

TEST_F(ObstacleTest, TeleporterStoresItsFrameAroundTheField) {
    const Teleporter t = gate();
    // The numbers follow from the border: 4 + 2 * 1 for the breadth, 8 + 1 for the height. Taking
    // one border off again gives the field's limits, 5 and 8.
    EXPECT_EQ(t.getBreadth(), 6.0f);
    EXPECT_EQ(t.getHeight(), 9.0f);
    EXPECT_EQ(t.getBorder(), 1.0f);
}

TEST_F(ObstacleTest, RayPassesTheFieldButNotTheFrame) {
    const Teleporter t = gate();
    int face = -1;
    const Ray throughMiddle(Vec3(-10, 0, 4), Vec3(1, 0, 0));
    // The field's sides stand at x = -1 and x = 1, so a ray from -10 with unit speed arrives after
    // 9.
    EXPECT_EQ(t.rayPassTime(throughMiddle, face), 9.0f);
    EXPECT_EQ(t.rayPassTime(throughMiddle, face), t.rayHitTime(throughMiddle));
    // Face 1 is the side towards -x and face 0 the side towards +x. The crossing and transfer
    // tests use the same numbering.
    EXPECT_EQ(face, 1);
    EXPECT_EQ(t.rayPassTime(Ray(Vec3(10, 2, 1), Vec3(-1, 0, 0)), face), 9.0f);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(t.rayPassTime(Ray(Vec3(-10, 5.5f, 4), Vec3(1, 0, 0)), face), -1.0f); // a post
    EXPECT_EQ(t.rayPassTime(Ray(Vec3(-10, 0, 8.5f), Vec3(1, 0, 0)), face), -1.0f); // the crossbar
    // Through a post into the field: the frame is met first.
    EXPECT_EQ(t.rayPassTime(Ray(Vec3(0, 10, 4), Vec3(0, -1, 0)), face), -1.0f);
}

TEST_F(ObstacleTest, ProximityGrowsTowardsTheFieldAndIsClamped) {
    const Teleporter t = gate();
    EXPECT_EQ(t.proximity(Vec3(2.2f, 0, 4), 1.0f), 0.0f); // 1.2 radii from the field
    // In front of the field the values fit 1.2 - |x| / radius: 0.5 gives 0.7, and 0.1 gives 1.1,
    // which is clamped to 1.
    EXPECT_NEAR(t.proximity(Vec3(0.5f, 0, 4), 1.0f), 0.7f, 1e-6f);
    EXPECT_NEAR(t.proximity(Vec3(0.3f, 0, 4), 1.0f), 0.9f, 1e-6f);
    EXPECT_EQ(t.proximity(Vec3(0.0f, 0, 4), 1.0f), 1.0f); // 1.2 before clamping
    EXPECT_EQ(t.proximity(Vec3(0.1f, 0, 4), 1.0f), 1.0f);
    EXPECT_EQ(t.proximity(Vec3(0, 0, 20), 1.0f), 0.0f);
    // Below the field and beside a post the effect fades.
    EXPECT_LT(t.proximity(Vec3(0.5f, 0, -0.6f), 1.0f), 0.7f);
    EXPECT_GT(t.proximity(Vec3(0.5f, 0, -0.6f), 1.0f), 0.0f);
    EXPECT_LT(t.proximity(Vec3(0.5f, 5.5f, 4), 1.0f), 0.7f);
}

TEST_F(ObstacleTest, CrossingNeedsStrictlyOppositeSidesWithinTheField) {
    const Teleporter t = gate();
    int face = -1;
    // A move from x = -1 to exactly 0 has not changed sides. The ends must lie strictly on either
    // side of the centre plane.
    EXPECT_FALSE(t.crossedBy(Vec3(-1, 0, 1), Vec3(0, 0, 1), face)); // stops on the plane
    EXPECT_TRUE(t.crossedBy(Vec3(-1, 0, 1), Vec3(1, 0, 1), face));
    EXPECT_EQ(face, 1);
    EXPECT_TRUE(t.crossedBy(Vec3(1, 0, 1), Vec3(-1, 0, 1), face));
    EXPECT_EQ(face, 0);
    EXPECT_FALSE(t.crossedBy(Vec3(-1, 5.5f, 1), Vec3(1, 5.5f, 1), face));
    EXPECT_FALSE(t.crossedBy(Vec3(-1, 0, 8.5f), Vec3(1, 0, 8.5f), face));
    // The whole path runs below z = 0, under the field's lower edge.
    EXPECT_FALSE(t.crossedBy(Vec3(-1, 0, -1), Vec3(1, 0, -0.5f), face));
}

TEST_F(ObstacleTest, TransferScalesIntoTheTargetAndTurnsAroundThroughTheSameFace) {
    const Teleporter from = gate();
    const Teleporter to = gate(Vec3(100, 0, 10), 0.5f * kPi);
    const Vec3 velocity(1, 0, 2);
    Vec3 position, outVelocity;
    float azimuth = 0.0f;

    from.transferThrough(to, 0, 1, Vec3(0.6f, 1.2f, 4.5f), &velocity, 0.25f, position, &outVelocity,
                         &azimuth);
    // The source's whole frame is scaled into the target's field: 1.2 * 5 / 6 = 1 and 4.5 * 8 / 9
    // = 4, while 0.6 becomes 0.5. The target's quarter turn then maps local (0.5, 1) to (-1, 0.5),
    // added to its position (100, 0, 10).
    expectNear(position, Vec3(100 - 1.0f, 0.5f, 14));
    expectNear(outVelocity, Vec3(0, 1, 2));
    EXPECT_NEAR(azimuth, 0.25f + 0.5f * kPi, 1e-6f);

    from.transferThrough(to, 1, 1, Vec3(0.6f, 1.2f, 4.5f), &velocity, 0.25f, position, &outVelocity,
                         &azimuth);
    // Entering and leaving by the same face number adds half a turn. Position offset and
    // horizontal velocity change sign, the vertical parts stay, and the azimuth gains pi on top of
    // the target's quarter turn.
    expectNear(position, Vec3(100 + 1.0f, -0.5f, 14));
    expectNear(outVelocity, Vec3(0, -1, 2));
    EXPECT_NEAR(azimuth, 0.25f + 1.5f * kPi, 1e-5f);

    // Without velocity pointers only the position changes.
    from.transferThrough(to, 0, 1, Vec3(0, 0, 0), nullptr, 0.0f, position, nullptr, nullptr);
    expectNear(position, Vec3(100, 0, 10));
}

TEST_F(ObstacleTest, TeleporterFootprintTestsPostsBelowTheCrossbar) {
    const Teleporter t = gate();
    EXPECT_TRUE(t.overlapsRectangle(Vec3(0, 5.5f, 0), 0.0f, 1, 1));
    EXPECT_FALSE(t.overlapsRectangle(Vec3(0, 0, 0), 0.0f, 1, 1));   // in the field
    EXPECT_TRUE(t.overlapsRectangle(Vec3(0, 0, 8.5f), 0.0f, 1, 1)); // in the crossbar
    Vec4 plane;
    EXPECT_TRUE(t.crossingPlane(Vec3(-0.5f, 0, 0), 0.0f, 1, 1, &plane));
    // The tank spans x from -1.5 to 0.5 and so straddles the field's side at x = -1, where -1 * -1
    // - 1 = 0.
    EXPECT_EQ(plane, Vec4(-1, 0, 0, -1));
    // At 8.5 the tank is above the field's upper edge at 8, so there is no field side to cross.
    EXPECT_FALSE(t.crossingPlane(Vec3(-0.5f, 0, 8.5f), 0.0f, 1, 1, &plane));
    // Without its own 3-D normal the teleporter answers with the post's side normal.
    EXPECT_EQ(t.surfaceNormal3D(Vec3(0, 6.5f, 9)), t.surfaceNormal(Vec3(0, 6.5f, 9)));
    expectNear(t.surfaceNormal(Vec3(0, -7, 3)), Vec3(0, -1, 0));
}

TEST_F(ObstacleTest, WallIsAnUnboundedPlane) {
    const WallObstacle wall(Vec3(-400, 0, 0), 0.0f, 400, 6);
    EXPECT_EQ(wall.getWidth(), 0.0f);
    EXPECT_EQ(wall.rayHitTime(Ray(Vec3(-390, 0, 1), Vec3(0, 1, 0))), -1.0f);  // parallel
    // A wall behind the ray gives its negative time unchanged, so callers must treat all negative
    // values as no hit, not just -1.
    EXPECT_EQ(wall.rayHitTime(Ray(Vec3(-390, 0, 1), Vec3(1, 0, 0))), -10.0f); // moving away
    EXPECT_EQ(wall.rayHitTime(Ray(Vec3(-390, 0, 1), Vec3(-2, 0, 0))), 5.0f);
    // The breadth of 400 does not limit the wall here: at y = 5000 the distance to the plane, 0.5,
    // is still what decides.
    EXPECT_TRUE(wall.overlapsCircle(Vec3(-399.5f, 5000, 0), 1.0f));
    EXPECT_FALSE(wall.overlapsCircle(Vec3(-398.5f, 0, 0), 1.0f));
    EXPECT_TRUE(wall.overlapsRectangle(Vec3(-398, 0, 0), 0.0f, 3, 1));
    // At angle 0 the rectangle reaches 3 towards the wall, but its centre is 4 away; in the line
    // above it was 2.
    EXPECT_FALSE(wall.overlapsRectangle(Vec3(-396, 0, 0), 0.0f, 3, 1));
    EXPECT_FALSE(wall.crossingPlane(Vec3(-400, 0, 0), 0.0f, 3, 1, nullptr));
    Vec3 normal;
    // The wall answers true with its one normal even for empty positions, because the arguments
    // have no bearing on it.
    EXPECT_TRUE(wall.collisionNormal(Vec3(), 0, Vec3(), 0, 1, 1, 1, normal));
    EXPECT_EQ(normal, Vec3(1, 0, 0));
    EXPECT_EQ(wall.surfaceNormal3D(Vec3(0, 0, 100)), Vec3(1, 0, 0));
}

TEST_F(ObstacleTest, BoxFacesPointOutOfTheSolidInTheirOrder) {
    // With the last constructor flag set, the box hands out no faces at all.
    EXPECT_TRUE(allFaces(BoxBuilding(Vec3(0, 0, 0), 0.0f, 1, 1, 1, false, false, true)).empty());

    const auto faces = allFaces(BoxBuilding(Vec3(10, 20, 5), 0.0f, 2, 3, 4, false, false, false));
    const Vec3 outward[] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    // Stops the test on a wrong count, since the loop indexes the six expected directions by face
    // number.
    ASSERT_EQ(faces.size(), 6u);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        expectNear(unit(faces[i].normal()), outward[i]);
        EXPECT_EQ(faces[i].shape, ObstacleFace::Shape::Quad);
        EXPECT_EQ(faces[i].uRepeat, 2.0f);
        EXPECT_EQ(faces[i].vRepeat, 3.0f);
        EXPECT_TRUE(faces[i].makeLevels);
        EXPECT_FALSE(faces[i].color);
    }
    // The first side starts at the corner (+width, +breadth) on the bottom: 10 + 2, 20 + 3, 5.
    EXPECT_EQ(faces[0].base, Vec3(12, 23, 5));
    EXPECT_EQ(faces[4].base, Vec3(12, 23, 9)); // the top starts at corner 4
}

TEST_F(ObstacleTest, PyramidFacesEndWithTheSquare) {
    PyramidBuilding pyramid(Vec3(0, 0, 0), 0.0f, 2, 2, 4, false, false);
    auto faces = allFaces(pyramid);
    ASSERT_EQ(faces.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(faces[i].shape, ObstacleFace::Shape::Triangle);
    EXPECT_EQ(faces[4].shape, ObstacleFace::Shape::Quad);
    expectNear(unit(faces[4].normal()), Vec3(0, 0, -1));
    // The first triangle leans outwards to +y and upwards; after the flip its normal points down
    // instead.
    EXPECT_GT(faces[0].normal().y, 0.0f);
    EXPECT_GT(faces[0].normal().z, 0.0f);

    pyramid.setFlipped(true);
    faces = allFaces(pyramid);
    ASSERT_EQ(faces.size(), 5u);
    expectNear(unit(faces[4].normal()), Vec3(0, 0, 1));
    EXPECT_EQ(faces[4].base.z, 4.0f);
    EXPECT_EQ(faces[0].base, Vec3(0, 0, 0)); // from the apex, now at the bottom
    EXPECT_LT(faces[0].normal().z, 0.0f);
}

TEST_F(ObstacleTest, BaseFacesCarryTheTeamColour) {
    const auto pad = allFaces(BaseBuilding(Vec3(0, 0, 0), 0.0f, Vec3(10, 10, 0), TeamId::BlueTeam));
    ASSERT_EQ(pad.size(), 1u);
    expectNear(unit(pad[0].normal()), Vec3(0, 0, 1));
    EXPECT_EQ(pad[0].color, Vec4(0, 0, 0.7f, 1));

    const auto raised = allFaces(BaseBuilding(Vec3(0, 0, 0), 0.0f, Vec3(10, 10, 1), TeamId::PurpleTeam));
    ASSERT_EQ(raised.size(), 6u);
    // A raised base lists its top and bottom first, unlike the box, which ends with them.
    expectNear(unit(raised[0].normal()), Vec3(0, 0, 1));
    expectNear(unit(raised[1].normal()), Vec3(0, 0, -1));
    for (const auto& face : raised) EXPECT_EQ(face.color, Vec4(0.7f, 0, 0.7f, 1));

    // Rogue has no team colour, so the optional colour stays empty.
    EXPECT_FALSE(allFaces(BaseBuilding(Vec3(0, 0, 0), 0.0f, Vec3(1, 1, 1), TeamId::RogueTeam))[0].color);
}

TEST_F(ObstacleTest, TeleporterFacesEndWithTheTwoSidesOfTheField) {
    const auto faces = allFaces(gate(Vec3(50, 0, 2)));
    ASSERT_EQ(faces.size(), 14u);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Twelve frame faces come first, so code that treats the field differently can rely on the
        // flag from index 12 on.
        EXPECT_EQ(faces[i].isTeleporterField, i >= 12) << i;
        EXPECT_TRUE(faces[i].textureRectangle) << i;
    }
    // The posts reach half a border from the centre plane, 50 + 0.5, while the field's sides
    // checked below stand a full width away, at 51.
    EXPECT_EQ(faces[0].base, Vec3(50.5f, 6, 2));
    EXPECT_EQ(faces[0].textureRectangle, Vec4(0, 0, 0.5f, 9.5f));
    EXPECT_EQ(faces[8].base, Vec3(49.5f, -6, 11)); // the crossbar's top
    expectNear(unit(faces[8].normal()), Vec3(0, 0, 1));
    expectNear(unit(faces[9].normal()), Vec3(0, 0, -1));
    EXPECT_EQ(faces[12].base, Vec3(51, -5, 2));
    EXPECT_EQ(faces[12].sEdge, Vec3(0, 10, 0));
    EXPECT_EQ(faces[12].tEdge, Vec3(0, 0, 8));
    expectNear(unit(faces[12].normal()), Vec3(1, 0, 0));
    expectNear(unit(faces[13].normal()), Vec3(-1, 0, 0));
    expectNear(unit(faces[0].normal()), Vec3(0, 1, 0)); // the +y post's outer side
}

TEST_F(ObstacleTest, WallFaceStandsOnTheGroundFacingThePlayingArea) {
    const auto faces = allFaces(WallObstacle(Vec3(0, 400, 5), -0.5f * kPi, 400, 6));
    ASSERT_EQ(faces.size(), 1u);
    // The base is on the ground although the wall's position has z = 5. The wider tolerance is
    // needed because the single-precision cosine of a quarter turn is about 4e-8 off zero, which a
    // breadth of 400 raises above the default 1e-5.
    expectNear(faces[0].base, Vec3(-400, 400, 0), 1e-3f);
    expectNear(faces[0].sEdge, Vec3(800, 0, 0), 1e-3f);
    EXPECT_EQ(faces[0].tEdge, Vec3(0, 0, 6));
    expectNear(unit(faces[0].normal()), Vec3(0, -1, 0));
}

} // namespace
} // namespace vorlak
