// Shot paths against walls, boxes, pyramids, teleporters and the ground, the hit test of a path
// piece against a tank's last motion, and the angle wrapping of the guided missile.

#include "vorlak/shots/ShotPath.h"
#include "base/Angles.h"
#include "vorlak/shots/ShotStrategy.h"
#include "world/GameStyle.h"
#include "world/WorldDecoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace vorlak {
namespace {

// The distance from the tank's centre to the muzzle. It has to agree with the radius of 4.32 that
// tankAt() gives its target.
constexpr float kMuzzleFront = 4.42f; // the default: _tankRadius + 0.1
const Timestamp kStart(100.0);
const Vec3 kMuzzle(0.0f, 0.0f, 1.57f);
const Vec3 kAlongX(100.0f, 0.0f, 0.0f);

/// A world made of the obstacles each test adds.
class StagedWorld {
public:
    // Style 0 leaves the Ricochet rule off, so the path type alone decides whether a shot bounces.
    explicit StagedWorld(std::uint16_t style = 0) { decoder_.setGameStyle(style); }
    explicit StagedWorld(GameStyle style) : StagedWorld(static_cast<std::uint16_t>(style)) {}
    StagedWorld& box(Vec3 p, float halfSize, float height, bool shootThrough = false) {
        // The same half size serves both horizontal axes, so a box at x = 50 with half size 5 has
        // its near face at x = 45.
        decoder_.addBox(BoxBuilding(p, 0.0f, halfSize, halfSize, height, false, shootThrough, false));
        return *this;
    }
    StagedWorld& pyramid(Vec3 p, float halfSize, float height) {
        decoder_.addPyramid(PyramidBuilding(p, 0.0f, halfSize, halfSize, height, false, false));
        return *this;
    }
    /// A wall whose face looks along the rotation.
    StagedWorld& wall(Vec3 p, float rotation, float height = 6.15f) {
        decoder_.addWall(WallObstacle(p, rotation, 400.0f, height));
        return *this;
    }
    StagedWorld& teleporter(Vec3 p) {
        decoder_.addTeleporter(Teleporter(p, 0.0f, 0.5f, 8.0f, 10.0f, 1.0f, false, false));
        return *this;
    }
    // The numbers name teleporter faces, not teleporters. They run in the order of adding, two to
    // each, so faces 0 and 1 belong to the first teleporter and 2 and 3 to the second.
    StagedWorld& link(int from, int to) {
        decoder_.setLink(from, to);
        return *this;
    }
    // The pointer is dereferenced unchecked, so the decoder has to hold a world even before an
    // obstacle is added; the empty world of the first test relies on that.
    const WorldMap& map() { return *decoder_.peekWorld(); }

private:
    WorldDecoder decoder_;
};

// The defaults give a level shot that covers 3.5 * 100 = 350 units when nothing is in its way.
ShotPath pathIn(StagedWorld& world, ShotPathType type, Vec3 position = kMuzzle, Vec3 velocity = kAlongX,
                float lifetime = 3.5f) {
    return buildShotPath(&world.map(), position, velocity, lifetime, kStart, type, kMuzzleFront);
}

float duration(const ShotPathSegment& segment) { return segment.end - segment.start; }

TEST(ShotPathTest, StopsAtTheFirstBuildingOrLivesItsLifetime) {
    StagedWorld empty;
    const ShotPath free = pathIn(empty, ShotPathType::StopAtBuildings);
    ASSERT_EQ(free.segments.size(), 1u);
    EXPECT_FLOAT_EQ(duration(free.segments[0]), 3.5f);
    EXPECT_EQ(free.segments[0].reason, ShotPathReason::Fired);
    EXPECT_FLOAT_EQ(free.endTime - kStart, 3.5f);
    EXPECT_FLOAT_EQ(free.bounds.max.x, 350.0f);
    EXPECT_FLOAT_EQ(free.bounds.min.z, 1.57f);

    StagedWorld boxed;
    boxed.box(Vec3(50.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    const ShotPath stopped = pathIn(boxed, ShotPathType::StopAtBuildings);
    ASSERT_EQ(stopped.segments.size(), 1u);
    EXPECT_NEAR(duration(stopped.segments[0]), 0.45f, 1e-5f); // the face at x = 45

    // A box that shots pass is no obstacle.
    StagedWorld passable;
    passable.box(Vec3(50.0f, 0.0f, 0.0f), 5.0f, 10.0f, true);
    EXPECT_FLOAT_EQ(duration(pathIn(passable, ShotPathType::StopAtBuildings).segments[0]), 3.5f);
}

// The muzzle at x = 4.42 puts the tank's centre at x = 0, and the box spans x = 2 to 12, so the
// shot starts inside it. The path still holds one piece, a millionth of a second long, so
// segments[0] exists.
TEST(ShotPathTest, AMuzzleInsideABoxEndsTheShotAtOnce) {
    StagedWorld world;
    world.box(Vec3(7.0f, 0.0f, 0.0f), 5.0f, 10.0f); // its face at x = 2, between centre and muzzle
    const ShotPath path = pathIn(world, ShotPathType::StopAtBuildings, Vec3(kMuzzleFront, 0.0f, 1.57f));
    ASSERT_EQ(path.segments.size(), 1u);
    EXPECT_NEAR(duration(path.segments[0]), 1e-6f, 1e-7f);
}

// Rotation kPi turns the wall's face towards -x, against the shot. The bounce does not renew the
// lifetime: 1 s is spent on the way to x = 100, which leaves 3.5 - 1 = 2.5 s for the way back.
TEST(ShotPathTest, RicochetsOffAWallBelowTheShotOnly) {
    StagedWorld world;
    world.wall(Vec3(100.0f, 0.0f, 0.0f), kPi);
    const ShotPath bounced = pathIn(world, ShotPathType::Ricochet);
    ASSERT_EQ(bounced.segments.size(), 2u);
    EXPECT_NEAR(duration(bounced.segments[0]), 1.0f, 1e-5f);
    const ShotPathSegment& back = bounced.segments[1];
    EXPECT_EQ(back.reason, ShotPathReason::Ricochet);
    EXPECT_NEAR(back.ray.getOrigin().x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.ray.getDirection().x, -100.0f, 1e-3f);
    EXPECT_NEAR(duration(back), 2.5f, 1e-5f);

    // Above the wall's top a ricochet flies over it to the end of its life; a plain shot does not.
    const Vec3 high(0.0f, 0.0f, 10.0f);
    const ShotPath over = pathIn(world, ShotPathType::Ricochet, high);
    ASSERT_EQ(over.segments.size(), 1u);
    EXPECT_FLOAT_EQ(duration(over.segments[0]), 3.5f);
    EXPECT_NEAR(duration(pathIn(world, ShotPathType::StopAtBuildings, high).segments[0]), 1.0f, 1e-5f);
}

TEST(ShotPathTest, APyramidStopsAShotOrTurnsARicochetUpItsSlope) {
    StagedWorld world;
    // The slope rises 10 over 5 units, so at height 1.57 its surface is at x = 45 + 5 * 1.57 / 10
    // = 45.785 and the shot should arrive after about 0.458 s, inside the two bounds below.
    world.pyramid(Vec3(50.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    const ShotPath stopped = pathIn(world, ShotPathType::StopAtBuildings);
    ASSERT_EQ(stopped.segments.size(), 1u);
    EXPECT_GT(duration(stopped.segments[0]), 0.45f); // a slope, so beyond the foot at x = 45
    EXPECT_LT(duration(stopped.segments[0]), 0.5f);

    const ShotPath bounced = pathIn(world, ShotPathType::Ricochet);
    ASSERT_GE(bounced.segments.size(), 2u);
    EXPECT_EQ(bounced.segments[1].reason, ShotPathReason::Ricochet);
    // The sloping face has a normal that points partly upwards, so a level shot leaves it
    // climbing. A vertical face would have left z at 0.
    EXPECT_GT(bounced.segments[1].ray.getDirection().z, 0.0f);
}

TEST(ShotPathTest, BouncesOffTheGroundAndEndsThereOtherwise) {
    StagedWorld world;
    const Vec3 diving(100.0f, 0.0f, -1.57f); // meets the ground after 1 s, at x = 100
    const ShotPath bounced = pathIn(world, ShotPathType::Ricochet, kMuzzle, diving);
    ASSERT_EQ(bounced.segments.size(), 2u);
    EXPECT_NEAR(duration(bounced.segments[0]), 1.0f, 1e-5f);
    EXPECT_EQ(bounced.segments[1].reason, ShotPathReason::Ricochet);
    // The ground reverses only the vertical speed, from -1.57 to 1.57.
    EXPECT_NEAR(bounced.segments[1].ray.getDirection().z, 1.57f, 1e-5f);

    const ShotPath ended = pathIn(world, ShotPathType::StopAtBuildings, kMuzzle, diving);
    ASSERT_EQ(ended.segments.size(), 1u);
    EXPECT_NEAR(duration(ended.segments[0]), 1.0f, 1e-5f);
}

TEST(ShotPathTest, ASuperBulletPassesBuildingsButNotTheGround) {
    StagedWorld world;
    world.box(Vec3(50.0f, 0.0f, 0.0f), 5.0f, 10.0f).pyramid(Vec3(120.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    const Vec3 sinking(100.0f, 0.0f, -0.785f); // meets the ground after 2 s, beyond both
    const ShotPath through = pathIn(world, ShotPathType::ThroughBuildings, kMuzzle, sinking);
    ASSERT_EQ(through.segments.size(), 1u);
    EXPECT_NEAR(duration(through.segments[0]), 2.0f, 1e-5f);
    // The same shot as a plain one stops at the box face at x = 45, which shows that the box
    // really stands in the line of flight. By then it has sunk only to about 1.22, well below the
    // box's top.
    EXPECT_NEAR(duration(pathIn(world, ShotPathType::StopAtBuildings, kMuzzle, sinking).segments[0]), 0.45f,
                1e-3f);
}

TEST(ShotPathTest, TheRicochetRuleBouncesEveryPathButTheSuperBullets) {
    // The rule comes from the world, not from the path type: the type asked for below is
    // StopAtBuildings, and the path bounces all the same.
    StagedWorld world(GameStyle::Ricochet);
    world.box(Vec3(50.0f, 0.0f, 0.0f), 5.0f, 10.0f);
    const ShotPath bounced = pathIn(world, ShotPathType::StopAtBuildings);
    ASSERT_GE(bounced.segments.size(), 2u);
    EXPECT_EQ(bounced.segments[1].reason, ShotPathReason::Ricochet);
    EXPECT_LT(bounced.segments[1].ray.getDirection().x, 0.0f);
    EXPECT_EQ(pathIn(world, ShotPathType::ThroughBuildings).segments.size(), 1u);
}

TEST(ShotPathTest, APathEndsAfterAHundredPiecesWithTimeLeft) {
    StagedWorld world;
    // The two faces look at each other 10 units apart with the muzzle midway between them, so the
    // first piece takes 5 / 100 = 0.05 s and each later one 0.1 s.
    world.wall(Vec3(-5.0f, 0.0f, 0.0f), 0.0f).wall(Vec3(5.0f, 0.0f, 0.0f), kPi);
    const ShotPath path = pathIn(world, ShotPathType::Ricochet, kMuzzle, kAlongX, 100.0f);
    ASSERT_EQ(path.segments.size(), static_cast<std::size_t>(kMaxShotPathSegments));
    // A hundred pieces end after 0.05 + 9.9 = 9.95 s although the lifetime is 100 s. The end time
    // follows the pieces that were built, not the lifetime asked for.
    EXPECT_NEAR(path.endTime - kStart, 0.05f + 99 * 0.1f, 1e-3f);
    EXPECT_NEAR(path.bounds.min.x, -5.0f, 1e-3f);
    EXPECT_NEAR(path.bounds.max.x, 5.0f, 1e-3f);
}

TEST(ShotPathTest, ALinkedTeleporterSendsTheShotOnFromItsTarget) {
    StagedWorld world;
    // The shot flies along +x and enters the first teleporter by its -x side, which is face 1, so
    // the link has to start there. Face 2 belongs to the teleporter at y = 100.
    world.teleporter(Vec3(50.0f, 0.0f, 0.0f)).teleporter(Vec3(0.0f, 100.0f, 0.0f)).link(1, 2);
    const ShotPath path = pathIn(world, ShotPathType::StopAtBuildings);
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_NEAR(duration(path.segments[0]), 0.495f, 1e-3f); // the field's -x side at x = 49.5
    const ShotPathSegment& out = path.segments[1];
    EXPECT_EQ(out.reason, ShotPathReason::Teleported);
    EXPECT_NEAR(out.ray.getOrigin().y, 100.0f, 1e-3f);
    // Both teleporters have rotation 0, so the shot keeps its direction, and the passage takes
    // nothing from its 3.5 s of life.
    EXPECT_NEAR(out.ray.getDirection().x, 100.0f, 1e-3f);
    EXPECT_NEAR(path.endTime - kStart, 3.5f, 1e-5f);
}

// One bad component is enough to refuse the path. The result then has no pieces at all and its
// bounds stay at zero, so a caller must check for an empty path before reading segments[0].
TEST(ShotPathTest, AShotThatCannotMoveHasNoPath) {
    StagedWorld world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 position;
        Vec3 velocity;
        float lifetime;
    };
    for (const Case& c :
         {Case{kMuzzle, Vec3(0.0f, 0.0f, 0.0f), 3.5f}, Case{kMuzzle, Vec3(nan, 0.0f, 0.0f), 3.5f},
          Case{kMuzzle, Vec3(infinity, 0.0f, 0.0f), 3.5f}, Case{Vec3(nan, 0.0f, 0.0f), kAlongX, 3.5f},
          Case{kMuzzle, kAlongX, nan}}) {
        const ShotPath path = pathIn(world, ShotPathType::Ricochet, c.position, c.velocity, c.lifetime);
        EXPECT_TRUE(path.segments.empty());
        EXPECT_FLOAT_EQ(path.bounds.max.x, 0.0f);
    }
}

/// A tank of the default size whose last step moved it along the velocity from the point.
ShotTarget tankAt(Vec3 point, Vec3 velocity = Vec3(0.0f, 0.0f, 0.0f), bool narrow = false) {
    ShotTarget target;
    // The motion ray starts 1.025 above the given ground point, so the shots at height 1.57 pass
    // 0.545 above it.
    target.motion = Ray(Vec3(point.x, point.y, point.z + 1.025f), velocity);
    target.radius = 4.32f;
    // With this flag set the radius alone no longer decides a hit; the half width of 0.5 set below
    // limits it too.
    target.narrow = narrow;
    target.halfLength = 3.0f;
    target.halfWidth = 0.5f;
    target.height = 1.025f;
    return target;
}

TEST(ShotPathTest, TheHitTestFollowsTheTanksLastMotion) {
    const Ray shot(kMuzzle, kAlongX);
    // The best time is both input and output: a hit counts only if it is earlier, and then
    // replaces it. It must therefore start at kNoHitTime and be reset between independent checks.
    float best = kNoHitTime;
    Vec3 impact;
    ASSERT_TRUE(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 0.0f, 0.0f)), 1.0f, best, impact));
    // A radius of 4.32 around x = 50 begins at x = 45.68, or 0.4568 s. The shot passes 0.545 above
    // the centre, so it meets the tank slightly later.
    EXPECT_NEAR(best, 0.4576f, 1e-3f);
    EXPECT_NEAR(impact.x, 45.76f, 0.1f);
    EXPECT_NEAR(impact.z, 1.57f, 1e-3f);

    // Not beyond the step, nor later than a hit found before.
    best = kNoHitTime;
    // The step ends at 0.4 s, before the hit at about 0.4576 s.
    EXPECT_FALSE(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 0.0f, 0.0f)), 0.4f, best, impact));
    best = 0.3f;
    EXPECT_FALSE(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 0.0f, 0.0f)), 1.0f, best, impact));

    // A tank 10 units off the line is missed where it stood, and hit as it drives across.
    best = kNoHitTime;
    EXPECT_FALSE(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 10.0f, 0.0f)), 1.0f, best, impact));
    // The best time is not reset here, so the miss before must have left it alone. After 0.46 s
    // the tank has driven from y = 10 to 10 - 20 * 0.46 = 0.8, well within its radius of the line.
    EXPECT_TRUE(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 10.0f, 0.0f), Vec3(0.0f, -20.0f, 0.0f)), 1.0f,
                              best, impact));
    EXPECT_NEAR(best, 0.46f, 0.02f);

    // The shot's ray is taken from its point at the given time.
    best = kNoHitTime;
    ASSERT_TRUE(acceptShotHit(shot, 0.2f, tankAt(Vec3(50.0f, 0.0f, 0.0f)), 1.0f, best, impact));
    // At 0.2 s the shot is already at x = 20, so 25.76 units remain. The time returned counts from
    // that point, not from the start of the ray.
    EXPECT_NEAR(best, 0.2576f, 1e-3f);
}

TEST(ShotPathTest, ANarrowTankIsHitOnlyNearItsCentrePlane) {
    struct Case {
        float offset;
        bool narrow;
        bool hit;
    };
    // An offset of 1 lies within the radius of 4.32 but outside the half width of 0.5, so only the
    // narrow flag makes it a miss. The negative offsets check the other side of the plane.
    for (const Case& c : {Case{1.0f, false, true}, Case{1.0f, true, false}, Case{0.3f, true, true},
                          Case{-0.45f, true, true}, Case{-0.6f, true, false}}) {
        const Ray shot(Vec3(0.0f, c.offset, 1.57f), kAlongX);
        float best = kNoHitTime;
        Vec3 impact;
        EXPECT_EQ(acceptShotHit(shot, 0.0f, tankAt(Vec3(50.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), c.narrow),
                                1.0f, best, impact),
                  c.hit)
            << "offset " << c.offset << (c.narrow ? " narrow" : "");
    }
}

TEST(ShotPathTest, AnglesWrapOnceOrByRemainder) {
    struct Case {
        float angle;
        float wrapped;
    };
    // The range is half open: kPi itself becomes -kPi. 3.5 needs one turn taken off, giving about
    // -2.78, while 20 needs three, giving about 1.15, so a single subtraction would not do.
    for (const Case& c : {Case{kPi, -kPi}, Case{-kPi, -kPi}, Case{3.5f, 3.5f - kTwoPi},
                          Case{-3.5f, -3.5f + kTwoPi}, Case{1.0f, 1.0f}, Case{20.0f, 20.0f - 3.0f * kTwoPi},
                          Case{-1.0e6f, std::remainder(-1.0e6f, kTwoPi)}}) {
        const float w = wrapAngle(c.angle);
        EXPECT_NEAR(w, c.wrapped, 1e-4f) << c.angle;
        EXPECT_TRUE(w >= -kPi && w < kPi) << c.angle;
    }
    // NaN and infinity have no wrapped angle and come back as NaN, so a result lies in the range
    // only for finite input.
    EXPECT_TRUE(std::isnan(wrapAngle(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(wrapAngle(std::numeric_limits<float>::infinity())));
}

TEST(ShotPathTest, AMissileTurnsAtItsRateAndDownWhenTheTargetIsStraightBehind) {
    // The largest turn in a step of 0.1 s at 0.628 radians a second, 0.0628.
    const float turn = 0.628f * 0.1f;
    EXPECT_NEAR(turnToward(0.0f, kPi, turn), -turn, 1e-6f); // an error of pi wraps to -pi
    EXPECT_NEAR(turnToward(0.0f, 1.0f, turn), turn, 1e-6f);
    EXPECT_NEAR(turnToward(0.0f, 0.05f, turn), 0.05f, 1e-6f);                // within reach: straight at it
    // The plain difference of -6.2 wraps to about 0.083, more than one step allows. The angle
    // therefore grows by 0.0628 to 3.1628, and that wraps to about -3.1204.
    EXPECT_NEAR(turnToward(3.1f, -3.1f, turn), 3.1f + turn - kTwoPi, 1e-5f); // across pi, the short way
}

} // namespace
} // namespace vorlak
