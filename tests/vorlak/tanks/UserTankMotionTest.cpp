#include "UserTankFixture.h"

#include "world/BoxBuilding.h"
#include "world/Teleporter.h"

#include <cmath>

namespace vorlak::test {
namespace {

using UserTankMotionTest = UserTankTest;

constexpr std::uint16_t style(GameStyle bit) { return static_cast<std::uint16_t>(bit); }

BoxBuilding box(const Vec3& position, float width, float breadth, float height, bool driveThrough = false) {
    return BoxBuilding(position, 0.0f, width, breadth, height, driveThrough, false, false);
}

TEST_F(UserTankMotionTest, DrivesOnTheGroundAndTurnsOnTheSpot) {
    ProbeTank& tank = spawn();
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_TRUE(tank.isAlive());

    tank.requestSpeed(1.0f);
    run(1.0f);
    EXPECT_NEAR(tank.getPosition().x, 25.0f, 0.01f);
    EXPECT_EQ(tank.getPosition().y, 0.0f);
    EXPECT_EQ(tank.getPosition().z, 0.0f);
    EXPECT_NEAR(tank.getVelocity().x, 25.0f, 0.01f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_FALSE(tank.isFalling());
    EXPECT_EQ(tank.firingState(), FiringStatus::Ready);

    // A right turn on the spot wraps the heading below 2 pi.
    tank.requestSpeed(0.0f);
    tank.requestTurnRate(-1.0f);
    run(1.0f);
    EXPECT_NEAR(tank.getPosition().x, 25.0f, 0.01f);
    EXPECT_NEAR(tank.getAzimuth(), 2.0f * kPi - 0.785398f, 1e-3f);
    EXPECT_NEAR(tank.getAngularVelocity(), -0.785398f, 1e-4f);
}

TEST_F(UserTankMotionTest, RequestsAreClampedAndShapedByTheFlag) {
    struct Case {
        const FlagKind* flag;
        float speed;
        float expectedSpeed;
        float turn;
        float expectedTurn;
    };
    const Case cases[] = {
        {&Flags::Null, -1.0f, -0.5f * 25.0f, -2.0f, -0.785398f},
        {&Flags::Null, 2.0f, 25.0f, 2.0f, 0.785398f},
        {&Flags::HighSpeed, 1.0f, 1.5f * 25.0f, 1.0f, 0.785398f},
        {&Flags::Thief, 0.5f, 0.5f * 1.67f * 25.0f, 0.5f, 0.5f * 0.785398f},
        {&Flags::QuickTurn, 1.0f, 25.0f, 1.0f, 1.5f * 0.785398f},
        {&Flags::LeftTurnOnly, 1.0f, 25.0f, -0.5f, 0.0f},
        {&Flags::LeftTurnOnly, 1.0f, 25.0f, 0.5f, 0.5f * 0.785398f},
        {&Flags::RightTurnOnly, 1.0f, 25.0f, 0.5f, 0.0f},
    };
    ProbeTank& tank = spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag->name);
        tank.setFlag(*c.flag);
        tank.requestSpeed(c.speed);
        tank.requestTurnRate(c.turn);
        EXPECT_FLOAT_EQ(tank.getDesiredSpeed(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(tank.getDesiredTurnRate(), c.expectedTurn);
    }
}

TEST_F(UserTankMotionTest, KeyboardTurnsEaseInButReverseAndStopAtOnce) {
    ProbeTank& tank = spawn();
    tank.setKeyboardDriving(true);
    const float full = 0.785398f;
    struct Case {
        float request;
        float turnRate;
    };
    // Each step keeps four fifths of the last turn rate and adds a fifth of the one asked for,
    // unless the turn reverses or stops.
    const Case cases[] = {
        {1.0f, 0.2f * full}, {1.0f, 0.8f * 0.2f * full + 0.2f * full}, {-1.0f, -full}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        tank.requestTurnRate(c.request);
        step(0.1f);
        EXPECT_NEAR(tank.getAngularVelocity(), c.turnRate, 1e-4f);
    }

    // Mouse driving turns at the rate asked for at once.
    tank.setKeyboardDriving(false);
    tank.requestTurnRate(1.0f);
    step(0.1f);
    EXPECT_NEAR(tank.getAngularVelocity(), full, 1e-4f);
}

TEST_F(UserTankMotionTest, InertiaAndMomentumLimitAcceleration) {
    // Linear limits are twenty times the world's value, angular ones the value itself.
    makeWorld({.style = style(GameStyle::Inertia), .linearInertia = 1.0f, .angularInertia = 0.5f});
    ProbeTank& tank = spawn();
    tank.requestSpeed(1.0f);
    tank.requestTurnRate(1.0f);
    step(0.1f);
    EXPECT_NEAR(std::hypot(tank.getVelocity().x, tank.getVelocity().y), 2.0f, 1e-4f);
    EXPECT_NEAR(tank.getAngularVelocity(), 0.05f, 1e-4f);
    step(0.1f);
    EXPECT_NEAR(std::hypot(tank.getVelocity().x, tank.getVelocity().y), 4.0f, 1e-4f);

    // Momentum brings its own limits to a world without inertia; slowing down is limited too.
    makeWorld();
    ProbeTank& heavy = spawn();
    heavy.setFlag(Flags::Momentum);
    heavy.requestSpeed(1.0f);
    run(0.5f, 0.1f);
    EXPECT_NEAR(heavy.getVelocity().x, 10.0f, 1e-3f);
    heavy.requestSpeed(0.0f);
    step(0.1f);
    EXPECT_NEAR(heavy.getVelocity().x, 8.0f, 1e-3f);
}

TEST_F(UserTankMotionTest, SlidesAlongAWallStruckAtAnAngle) {
    const BoxBuilding wall = box({20.0f, 0.0f, 0.0f}, 5.0f, 50.0f, 10.0f);
    makeWorld({}, [&](WorldDecoder& decoder) { decoder.addBox(wall); });
    ProbeTank& tank = spawn({0.0f, 0.0f, 0.0f}, kPi / 4.0f);
    tank.requestSpeed(1.0f);
    run(2.0f);

    const Vec3& position = tank.getPosition();
    const float across = 25.0f * std::cos(kPi / 4.0f);
    // Blocked across the face, the tank keeps the part of its motion along it.
    EXPECT_LT(position.x, 15.0f);
    EXPECT_GT(position.x, 10.0f);
    EXPECT_NEAR(position.y, 2.0f * across, 0.5f);
    EXPECT_NEAR(tank.getVelocity().x, 0.0f, 0.1f);
    EXPECT_NEAR(tank.getVelocity().y, across, 0.1f);
    EXPECT_NEAR(tank.getAzimuth(), kPi / 4.0f, 1e-5f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_EQ(world->obstacleOverlappingTank(position, tank.getAzimuth(), 3.0f, 1.4f), nullptr);
}

TEST_F(UserTankMotionTest, TheCarriedFlagSizesTheHullThatMustFitThroughAGap) {
    // A lane 2 wide between two buildings. A tiny tank's hull is narrowed by twice its factor
    // (0.8 of 2.8), so it does not fit; a narrow one has no width at all.
    const BoxBuilding left = box({20.0f, 6.0f, 0.0f}, 10.0f, 5.0f, 10.0f);
    const BoxBuilding right = box({20.0f, -6.0f, 0.0f}, 10.0f, 5.0f, 10.0f);
    makeWorld({}, [&](WorldDecoder& decoder) {
        decoder.addBox(left);
        decoder.addBox(right);
    });
    struct Case {
        const FlagKind* flag;
        bool passes;
    };
    for (const Case c : {Case{&Flags::Null, false}, Case{&Flags::Tiny, false}, Case{&Flags::Narrow, true},
                         Case{&Flags::Obesity, false}}) {
        SCOPED_TRACE(c.flag->name);
        ProbeTank& tank = spawn();
        tank.setFlag(*c.flag);
        tank.requestSpeed(1.0f);
        run(2.0f);
        EXPECT_EQ(tank.getPosition().x > 35.0f, c.passes);
    }
}

TEST_F(UserTankMotionTest, JumpsOntoABoxLandsOnTopAndFallsOffTheFarEdge) {
    const BoxBuilding building = box({40.0f, 0.0f, 0.0f}, 30.0f, 30.0f, 5.0f);
    makeWorld({.style = style(GameStyle::Jumping)}, [&](WorldDecoder& decoder) { decoder.addBox(building); });
    ProbeTank& tank = spawn();
    tank.requestSpeed(0.25f);
    step();
    tank.jump();
    EXPECT_EQ(tank.getLocation(), TankLocation::InAir);
    EXPECT_FLOAT_EQ(tank.getVelocity().z, 19.0f);

    step();
    EXPECT_TRUE(tank.isFalling());
    run(4.0f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnBuilding);
    EXPECT_FALSE(tank.isFalling());
    EXPECT_NEAR(tank.getPosition().z, 5.0f, 0.01f);
    EXPECT_GT(tank.getPosition().x, 13.0f);

    // Off the far edge it falls to the ground and drives on.
    bool fellOffEdge = false;
    for (int i = 0; i < 600 && tank.getLocation() != TankLocation::OnGround; ++i) {
        step();
        if (tank.getLocation() == TankLocation::InAir && tank.isFalling() && tank.getPosition().x > 70.0f)
            fellOffEdge = true;
    }
    EXPECT_TRUE(fellOffEdge);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_EQ(tank.getPosition().z, 0.0f);
    EXPECT_GT(tank.getPosition().x, 70.0f);
}

TEST_F(UserTankMotionTest, JumpingNeedsTheWorldsRuleOrTheJumpingFlag) {
    ProbeTank& tank = spawn();
    tank.jump();
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_EQ(tank.getVelocity().z, 0.0f);
    tank.setFlag(Flags::Jumping);
    tank.jump();
    EXPECT_EQ(tank.getLocation(), TankLocation::InAir);
}

TEST_F(UserTankMotionTest, BurrowSinksTheTankToItsDepthSlowsItAndLetsItRiseWhenDropped) {
    ProbeTank& tank = spawn();
    tank.setFlag(Flags::Burrow);
    // Below ground it sinks at four times gravity's pull of one step, so the depth takes its time.
    run(1.0f);
    EXPECT_NEAR(tank.getPosition().z, -0.196f * 0.02f - 0.784f * 0.98f, 1e-3f);
    run(1.0f);
    EXPECT_FLOAT_EQ(tank.getPosition().z, -1.32f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_FALSE(tank.isFalling());

    tank.requestSpeed(1.0f);
    EXPECT_FLOAT_EQ(tank.getDesiredSpeed(), 0.8f * 25.0f);
    tank.requestTurnRate(1.0f);
    EXPECT_FLOAT_EQ(tank.getDesiredTurnRate(), 0.55f * 0.785398f);

    // Without the flag the floor is the ground again, and the tank climbs back up to it.
    tank.setFlag(Flags::Null);
    tank.requestSpeed(0.0f);
    run(2.0f);
    EXPECT_EQ(tank.getPosition().z, 0.0f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
}

TEST_F(UserTankMotionTest, DrivesThroughDriveThroughBuildingsAndIsSealedInsideOthersWithTheOverthruster) {
    const BoxBuilding open = box({20.0f, 0.0f, 0.0f}, 5.0f, 5.0f, 10.0f, true);
    const BoxBuilding solid = box({20.0f, 40.0f, 0.0f}, 5.0f, 5.0f, 10.0f);
    makeWorld({}, [&](WorldDecoder& decoder) {
        decoder.addBox(open);
        decoder.addBox(solid);
    });
    ProbeTank& tank = spawn();
    tank.requestSpeed(1.0f);
    run(2.0f);
    EXPECT_NEAR(tank.getPosition().x, 50.0f, 0.01f);
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);

    ProbeTank& phased = spawn({0.0f, 40.0f, 0.0f});
    phased.setFlag(Flags::OscillationOverthruster);
    phased.requestSpeed(1.0f);
    run(0.8f);
    EXPECT_EQ(phased.getLocation(), TankLocation::InBuilding);
    EXPECT_EQ(phased.getContainingBuilding(), &world->getBoxes()[1]);
    EXPECT_EQ(phased.firingState(), FiringStatus::Sealed);
    EXPECT_FALSE(phased.fire());
    // No reversing inside.
    phased.requestSpeed(-1.0f);
    EXPECT_EQ(phased.getDesiredSpeed(), 0.0f);
    phased.requestSpeed(1.0f);
    run(1.0f);
    EXPECT_EQ(phased.getLocation(), TankLocation::OnGround);
    EXPECT_EQ(phased.getContainingBuilding(), nullptr);
    EXPECT_EQ(phased.firingState(), FiringStatus::Ready);

    // Without the flag the same building stops the tank.
    ProbeTank& plain = spawn({0.0f, 40.0f, 0.0f});
    plain.requestSpeed(1.0f);
    run(2.0f);
    EXPECT_LT(plain.getPosition().x, 15.0f);
}

class TeleporterPair : public UserTankMotionTest {
protected:
    void SetUp() override {
        UserTankMotionTest::SetUp();
        const Teleporter entry({0.0f, 0.0f, 0.0f}, 0.0f, 1.12f, 4.48f, 6.32f, 1.12f, false, false);
        const Teleporter exit({100.0f, 50.0f, 0.0f}, 0.0f, 1.12f, 4.48f, 6.32f, 1.12f, false, false);
        makeWorld({}, [&](WorldDecoder& decoder) {
            decoder.addTeleporter(entry);
            decoder.addTeleporter(exit);
            // In through the entry's -x side, out of the exit's +x side.
            decoder.setLink(1, 2);
            decoder.setLink(0, 3);
            decoder.setLink(2, 1);
            decoder.setLink(3, 0);
        });
    }
};

TEST_F(TeleporterPair, CrossingTheFieldComesOutOfTheLinkedFaceAndTellsTheServer) {
    ProbeTank& tank = spawn({-10.1f, 0.0f, 0.0f});
    listen();
    tank.requestSpeed(1.0f);
    run(0.5f);
    EXPECT_GT(tank.getPosition().x, 100.0f);
    EXPECT_LT(tank.getPosition().x, 103.0f);
    EXPECT_NEAR(tank.getPosition().y, 50.0f, 0.01f);
    EXPECT_NEAR(tank.getVelocity().x, 25.0f, 0.01f);
    EXPECT_TRUE(tank.isTeleporting());
    EXPECT_EQ(tank.getTeleportFrom(), 1);
    EXPECT_EQ(tank.getTeleportTo(), 2);

    const auto frames = received();
    ASSERT_EQ(count(frames, MessageCode::Teleport), 1);
    for (const Frame& frame : frames) {
        if (frame.code == toWire(MessageCode::Teleport)) {
            EXPECT_EQ(frame.payload, (std::vector<std::uint8_t>{0, 1, 0, 2}));
        }
    }

    // The mark of a teleport lasts `_teleportTime`.
    run(1.1f);
    EXPECT_FALSE(tank.isTeleporting());
}

TEST_F(TeleporterPair, AHullHalfwayIntoTheFieldIsMarkedCrossingWhateverTheFlagsSize) {
    struct Case {
        float x;
        const FlagKind* flag;
        bool crossing;
    };
    // The field spans x from -1.12 to 1.12; the hull reaches 3 to either side of its centre. An
    // obese hull would reach into the field from -5, but the mark uses the tank's own size.
    for (const Case c : {Case{-2.0f, &Flags::Null, true}, Case{-5.0f, &Flags::Null, false},
                         Case{-5.0f, &Flags::Obesity, false}}) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.flag->name);
        ProbeTank& tank = spawn({c.x, 0.0f, 0.0f});
        tank.setFlag(*c.flag);
        step();
        EXPECT_EQ(tank.isCrossingWall(), c.crossing);
    }
}

TEST_F(TeleporterPair, InThePhantomZoneATeleporterTogglesTheZoningInstead) {
    ProbeTank& tank = spawn({-10.1f, 0.0f, 0.0f});
    listen();
    tank.setFlag(Flags::PhantomZone);
    tank.requestSpeed(1.0f);
    run(0.5f);
    EXPECT_NEAR(tank.getPosition().x, 2.4f, 0.01f);
    EXPECT_NEAR(tank.getPosition().y, 0.0f, 0.01f);
    EXPECT_TRUE(tank.isFlagActive());
    EXPECT_EQ(tank.firingState(), FiringStatus::Zoned);
    EXPECT_FALSE(tank.isTeleporting());

    tank.requestSpeed(-0.5f);
    run(0.5f);
    EXPECT_FALSE(tank.isFlagActive());
    EXPECT_EQ(count(received(), MessageCode::Teleport), 0);
}

TEST_F(UserTankMotionTest, ExplosionThrowsTheTankUpAndEndsDeadOnTime) {
    ProbeTank& tank = spawn();
    tank.requestSpeed(1.0f);
    tank.blowUp();
    EXPECT_EQ(tank.getLocation(), TankLocation::Exploding);
    EXPECT_TRUE(tank.isExploding());
    EXPECT_TRUE(tank.isFalling());
    EXPECT_FALSE(tank.isAlive());
    EXPECT_FLOAT_EQ(tank.getVelocity().z, 24.5f);

    // Gravity acts before each move: after ten steps of 0.25 s the tank is at
    // 0.25 x (10 x 24.5 - 9.8 x 0.25 x 55). It ignores its driver and can no longer fire.
    run(2.5f, 0.25f);
    EXPECT_NEAR(tank.getPosition().z, 27.5625f, 1e-3f);
    EXPECT_EQ(tank.getPosition().x, 0.0f);
    EXPECT_EQ(tank.firingState(), FiringStatus::Deceased);
    run(2.25f, 0.25f);
    EXPECT_TRUE(tank.isExploding());
    EXPECT_EQ(tank.getLocation(), TankLocation::Exploding);

    // At `_explodeTime` it is dead, back on the ground, with no status bit at all.
    step(0.35f);
    EXPECT_EQ(tank.getLocation(), TankLocation::Dead);
    EXPECT_EQ(tank.getStatus(), 0);
    EXPECT_EQ(tank.getPosition().z, 0.0f);

    // A dead tank stays where it is, and a second blow-up changes nothing.
    const Vec3 resting = tank.getPosition();
    tank.blowUp();
    run(1.0f);
    EXPECT_EQ(tank.getPosition(), resting);
    EXPECT_EQ(tank.getLocation(), TankLocation::Dead);

    tank.restart({5.0f, 6.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(tank.isAlive());
    EXPECT_EQ(tank.getLocation(), TankLocation::OnGround);
    EXPECT_EQ(tank.getPosition(), Vec3(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(tank.getVelocity(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(tank.getDesiredSpeed(), 0.0f);
}

TEST_F(UserTankMotionTest, TheStepThatEndsAnExplosionFliesOnlyTheTimeBeforeTheEnd) {
    ProbeTank& tank = spawn();
    tank.blowUp();
    // The server shortens the explosion while the tank is still high up.
    setRule(GameVariables::ExplodeTime, "2.0");
    run(1.75f, 0.25f);
    const float height = tank.getPosition().z;
    const float rising = tank.getVelocity().z;
    step(0.35f);
    EXPECT_EQ(tank.getLocation(), TankLocation::Dead);
    const float flown = 0.25f;
    EXPECT_NEAR(tank.getPosition().z, height + flown * (rising - 9.8f * flown), 1e-3f);
}

TEST_F(UserTankMotionTest, AnExplosionNeverThrowsHigherThanTheCeiling) {
    setRule(GameVariables::ExplodeTime, "10.0");
    ProbeTank& tank = spawn();
    tank.blowUp();
    EXPECT_NEAR(tank.getVelocity().z, 30.99f, 0.01f);

    setRule(GameVariables::Gravity, "0.0");
    ProbeTank& floating = spawn();
    floating.blowUp();
    EXPECT_EQ(floating.getVelocity().z, 0.0f);
}

TEST_F(UserTankMotionTest, ATankStuckInABuildingIsPushedOutOnItsHundredAndFirstStepThere) {
    const BoxBuilding building = box({0.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 10.0f);
    makeWorld({}, [&](WorldDecoder& decoder) { decoder.addBox(building); });
    // The spawn's own step is the first inside.
    ProbeTank& tank = spawn({8.0f, 0.0f, 0.0f});
    for (int i = 0; i < 99; ++i) step(0.01f);
    EXPECT_EQ(tank.getPosition().x, 8.0f);
    EXPECT_EQ(tank.getLocation(), TankLocation::InBuilding);
    step(0.01f);
    // Out along the nearest face's normal at a quarter speed.
    EXPECT_FLOAT_EQ(tank.getPosition().x, 8.0f + 0.01f * 0.25f * 25.0f);
    EXPECT_EQ(tank.getPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(tank.getDesiredSpeed(), 0.25f * 25.0f);
}

TEST_F(UserTankMotionTest, AStepCoversAtLeastAMillisecond) {
    ProbeTank& tank = spawn();
    tank.requestSpeed(1.0f);
    step(0.1f);
    const Vec3 after = tank.getPosition();
    // Called again in the same frame, or a moment later, the tank does not move on.
    tank.updateAt(clock);
    step(0.0005f);
    EXPECT_EQ(tank.getPosition(), after);
    step(0.0006f);
    EXPECT_NEAR(tank.getPosition().x, after.x + 25.0f * 0.0011f, 1e-4f);
}

} // namespace
} // namespace vorlak::test
