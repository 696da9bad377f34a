/*
 * Places a tank among boxes, rivals, flags and shots, asks the autopilot for one decision at a
 * time, and checks the turn, the speed, the target and whether a shot left. A test makes the world
 * and its player table first, then spawns the tank and puts rivals into table slots, and then
 * calls decide. The frame time runs on through all the tests, so that the wait after an earlier
 * shot never holds back a later one.
 */
#include "RobotFixture.h"

#include "network/MessageCode.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/robots/Autopilot.h"
#include "vorlak/shots/ShotInstance.h"

#include <cmath>

namespace vorlak::test {
namespace {

/// What the autopilot chose, from the caller's start values.
struct Controls {
    float turn = 0.0f;
    float speed = 1.0f;
};

class AutopilotTest : public RobotTest {
protected:
    void TearDown() override {
        playingState().serverLink.reset();
        RobotTest::TearDown();
    }

    void makeArena(const std::vector<BoxBuilding>& boxes = {}, const WorldRules& rules = {.maxShots = 10}) {
        makeMap(boxes, rules);
        world->makePlayerTable();
    }

    /// A remote tank in the slot, alive where it stands.
    NetPlayer& rival(int slot, const Vec3& position, TeamId team = TeamId::RogueTeam) {
        // The slot's former player is destroyed here, so a reference from an earlier call for the
        // same slot must not be used again. The player table has to be made before this indexes
        // it.
        auto& entry = world->getPlayers()[static_cast<std::size_t>(slot)];
        entry = std::make_unique<NetPlayer>(static_cast<std::uint8_t>(slot), team, "rival", "rival@home",
                                            PlayerType::TankPlayer);
        entry->setStatus(PlayerStatus::Alive);
        entry->move(position, 0.0f);
        world->setPlayerCount(std::max(world->playerSlotCount(), slot + 1));
        return static_cast<NetPlayer&>(*entry);
    }

    /// One decision at a frame time whose whole seconds modulo 10 are the given ones; each call is
    /// far enough after the last that the autopilot may fire again.
    Controls decide(int secondsModTen = 0) {
        frameSeconds += 1000.0;
        Controls controls;
        // The half second keeps the time clear of the edge of a whole second: with frameSeconds at
        // 1000, a call with 4 asks at 1004.5, whose whole seconds end in 4.
        computeAutopilotControlsAt(*tank, Timestamp(frameSeconds + secondsModTen + 0.5), controls.turn,
                                   controls.speed);
        return controls;
    }

    bool fired() const {
        for (int i = 0; i < tank->getMaxShots(); ++i)
            if (tank->getShot(i) != nullptr) return true;
        return false;
    }

    /// Runs on across tests: the autopilot's last shot is the program's.
    static inline double frameSeconds = 0.0;
};

constexpr float kPi = 3.1415927f;

TEST_F(AutopilotTest, ABuildingInTheWayIsBackedAwayFromAndNothingElseHappens) {
    makeArena({box(10.0f, 0.0f, 0.0f, 5.0f, 20.0f)});
    ProbeTank& user = spawn({3.0f, 0.0f, 0.0f}, 0.0f);
    rival(0, {60.0f, 0.0f, 0.0f});
    bool blocked = false;
    // The test works out the expected normal for itself: the blocking normal if there is one,
    // otherwise the obstacle's surface normal at the tank.
    const Obstacle* obstacle = user.blockingObstacle(user.getPosition(), 0.0f, false, blocked);
    ASSERT_NE(obstacle, nullptr);
    Vec3 n;
    if (!user.blockingNormal(*obstacle, user.getPosition(), 0.0f, user.getPosition(), 0.0f, n))
        n = obstacle->surfaceNormal(user.getPosition());

    // A living rival stands 60 units off, yet no target is set and no shot leaves: being blocked
    // alone settles the decision.
    const Controls c = decide();
    EXPECT_FLOAT_EQ(c.speed, -0.5f);
    EXPECT_FLOAT_EQ(c.turn, n.y - n.x);
    EXPECT_EQ(user.getTarget(), nullptr);
    EXPECT_FALSE(fired());
}

TEST_F(AutopilotTest, WithNobodyToFightItCirclesOneWayThenTheOther) {
    makeArena();
    spawn();
    rival(0, {50.0f, 0.0f, 0.0f}).setStatus(0);
    for (int s : {0, 4, 5, 9}) {
        SCOPED_TRACE(s);
        const Controls c = decide(s);
        // The turn is about 30 degrees one way in seconds 0 to 4 and about 20 degrees the other
        // way in 5 to 9. The check leaves 7.5 degrees of play round either.
        const float base = s < 5 ? 0.5235988f : -0.3490659f;
        EXPECT_NEAR(c.turn, base, kPi / 24.0f + 1e-6f);
        EXPECT_FLOAT_EQ(c.speed, 1.0f);
    }
    EXPECT_EQ(tank->getTarget(), nullptr);
}

TEST_F(AutopilotTest, ItFiresWithinTheLockOnAngleOrTwiceItWhenTheEnemyIsNear) {
    // _lockOnAngle 0.15 and 10 shots: 0.1875 rad, and 0.375 rad while the enemy is within 200.
    struct Case {
        float angle;
        float distance;
        bool fires;
    };
    // 0.3 rad is inside 0.375 at distance 150 but outside 0.1875 at 250; 0.18 is inside even the
    // narrow angle, and 0.4 outside even the wide one.
    for (const Case& c : {Case{0.3f, 150.0f, true}, Case{0.3f, 250.0f, false}, Case{0.18f, 250.0f, true},
                          Case{0.4f, 150.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " rad at " << c.distance);
        makeArena();
        spawn({0.0f, 0.0f, 0.0f}, 0.0f);
        NetPlayer& enemy = rival(0, {c.distance * std::cos(c.angle), c.distance * std::sin(c.angle), 0.0f});
        decide();
        EXPECT_EQ(tank->getTarget(), &enemy);
        EXPECT_EQ(fired(), c.fires);
    }
}

TEST_F(AutopilotTest, BuildingsHideEnemiesFromItsShotsAndStealthyOnesFromItsChoice) {
    makeArena({box(30.0f, 0.0f, 0.0f, 3.0f, 10.0f)});
    spawn();
    NetPlayer& hidden = rival(0, {60.0f, 0.0f, 0.0f});
    decide();
    EXPECT_EQ(tank->getTarget(), &hidden);
    EXPECT_FALSE(fired()) << "not through the building";

    hidden.setFlag(Flags::Stealth);
    NetPlayer& farther = rival(2, {-150.0f, 0.0f, 0.0f});
    // Clears the target of the first decision, so that what is seen below is the second decision's
    // own choice.
    tank->setTarget(nullptr);
    const Controls c = decide(1);
    EXPECT_EQ(tank->getTarget(), nullptr) << "the unseen stealthy tank hides the farther one";
    EXPECT_NEAR(c.turn, 0.5235988f, kPi / 24.0f + 1e-6f);
    static_cast<void>(farther);

    tank->setFlag(Flags::Seer);
    decide();
    EXPECT_EQ(tank->getTarget(), &hidden);
}

TEST_F(AutopilotTest, ItFetchesAFlagNearbyWhileNoEnemyIsCloseAndDropsAUselessOne) {
    makeWorld({.maxShots = 10}, [](WorldDecoder& decoder) { decoder.setMaxFlags(1); });
    world->makePlayerTable();
    spawn({0.0f, 0.0f, 0.0f}, 0.0f);
    FlagRecord& flag = *world->getFlag(0);
    flag.kind = &Flags::HighSpeed;
    flag.status = FlagStatus::OnGround;
    // The flag lies at a right angle to the heading of 0, so the turn is pi / 2 and the speed
    // falls to about 0.
    flag.position = {0.0f, 10.0f, 0.0f};
    rival(0, {300.0f, 0.0f, 0.0f});
    Controls c = decide();
    EXPECT_NEAR(c.turn, kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(c.speed, 0.0f, 1e-5f);

    listen();
    // The drop message goes out through this link, so it has to be in place before decide;
    // TearDown resets it.
    playingState().serverLink = std::move(link);
    tank->setFlag(Flags::Useless);
    rival(0, {150.0f, 0.0f, 0.0f});
    decide();
    EXPECT_EQ(&tank->getFlag(), &Flags::Null);
    EXPECT_EQ(count(received(), MessageCode::DropFlag), 1);
}

TEST_F(AutopilotTest, ANearEnemyDeadAheadIsBackedAwayFromWithoutTurning) {
    makeArena();
    spawn({0.0f, 0.0f, 0.0f}, 0.0f);
    rival(0, {30.0f, 0.0f, 0.0f});
    const Controls c = decide();
    EXPECT_FLOAT_EQ(c.turn, 0.0f);
    EXPECT_FLOAT_EQ(c.speed, -0.5f);
    EXPECT_TRUE(fired());
}

TEST_F(AutopilotTest, AnEnemyDeadAheadIsInItsSightsThoughTheCosineRoundsPastOne) {
    // At this heading the product of the two unit vectors rounds to just above 1.
    const float az = 0.00628318544f;
    const Vec3 ahead(37.0f * std::cos(az), 37.0f * std::sin(az), 0.0f);
    EXPECT_EQ(angleToTarget({0.0f, 0.0f, 0.0f}, az, ahead), 0.0f);
    EXPECT_NEAR(angleToTarget({0.0f, 0.0f, 0.0f}, 0.0f, {-5.0f, 0.0f, 0.0f}), kPi, 1e-6f);
    // 3 - (-3) is 6, which is past pi, so the difference is taken the short way round: 2 pi - 6,
    // about 0.283.
    EXPECT_NEAR(angleDifference(3.0f, -3.0f), 2.0f * kPi - 6.0f, 1e-6f);

    makeArena();
    spawn({0.0f, 0.0f, 0.0f}, az);
    // 370 units is beyond the 200 within which the angle is doubled, so the shot has to pass the
    // narrow test.
    rival(0, {ahead.x * 10.0f, ahead.y * 10.0f, 0.0f});
    decide();
    EXPECT_TRUE(fired());
}

TEST_F(AutopilotTest, AShotComingStraightAtItIsDodgedSidewaysOrJumped) {
    for (const bool jumping : {false, true}) {
        SCOPED_TRACE(jumping ? "jumping" : "no jumping");
        makeArena({}, {.style = static_cast<std::uint16_t>(jumping ? GameStyle::Jumping : GameStyle{}),
                       .maxShots = 10});
        ProbeTank& user = spawn({0.0f, 0.0f, 0.0f}, 0.3f);
        NetPlayer& shooter = rival(0, {-300.0f, 0.0f, 0.0f});
        FireRecord record;
        record.shot.playerId = 0;
        record.shot.shotId = 0x100;
        // At 100 units a second the shot is 0.1 s away in the jumping case and 0.6 s away in the
        // other.
        record.shot.position = {jumping ? -10.0f : -60.0f, 0.0f, 1.0f};
        record.shot.velocity = {100.0f, 0.0f, 0.0f};
        record.lifetime = 3.5f;
        shooter.addShot(record);
        const Controls c = decide();
        if (jumping) {
            EXPECT_FLOAT_EQ(user.getVelocity().z,
                            VariableDatabase::instance().eval(GameVariables::JumpVelocity));
        } else {
            // The shot flies along x, so a right angle to it is the bearing pi / 2; less the
            // tank's heading of 0.3 that leaves a turn of about 1.271.
            EXPECT_FLOAT_EQ(c.speed, 1.0f);
            EXPECT_NEAR(c.turn, kPi / 2.0f - 0.3f, 1e-5f) << "off at right angles to the shot";
        }
    }
}

} // namespace
} // namespace vorlak::test
