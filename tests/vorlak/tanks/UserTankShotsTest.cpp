/*
 * Drives a ProbeTank through firing, hits, pauses and flag drops, and checks both the state the
 * tank keeps and the messages it sends. Where messages matter, a test calls listen() before it
 * acts and received() afterwards, which hands over the frames that came since the last call. Game
 * time is simulated: step() moves it by 0.02, run() by a longer stretch, and some tests add to the
 * clock by hand. A second tank built directly, rather than by spawn(), has to be given that same
 * clock through updateAt() before hits are checked against it.
 */
#include "UserTankFixture.h"

#include "GlTestWindow.h"
#include "vorlak/shots/ShotInstance.h"
#include "world/BoxBuilding.h"

#include <chrono>
#include <thread>

namespace vorlak::test {
namespace {

/// Shots fetch their pictures when they are made, and the texture library needs a GL context.
class UserTankShotsTest : public UserTankTest {
protected:
    // The skip returns from SetUp at once, so without a display neither the base set-up nor the
    // test body runs.
    void SetUp() override {
        if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display for the shots' pictures";
        UserTankTest::SetUp();
    }
};

constexpr std::uint16_t style(GameStyle bit) { return static_cast<std::uint16_t>(bit); }

// Gives the first ShotBegin payload that unpacks cleanly and to its last byte. A payload that is
// too short or has bytes left over is passed by, so a change in the record's size shows up as
// nullopt.
std::optional<FireRecord> firstFireRecord(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames) {
        if (frame.code != toWire(MessageCode::ShotBegin)) continue;
        WireReader in(frame.payload);
        FireRecord record;
        record.unpack(in);
        if (in.ok() && in.atEnd()) return record;
    }
    return std::nullopt;
}

// The salt sits above the low byte of the shot id and has seven bits. Shot 1 gives 0x100, shot 127
// gives 0x7f00, shot 128 wraps to 0 and shot 129 is back at 0x100.
TEST_F(UserTankShotsTest, SaltsRunOneTo127ThenZero) {
    ProbeTank& tank = spawn();
    for (int shot = 1; shot <= 129; ++shot) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(tank.nextShotSalt(), (shot % 128) * 256);
    }
}

// An id is the salt times 256 plus the slot. The first shot has salt 1 in slot 0, which makes
// 0x100, and the second has salt 2 in slot 1, which makes 0x201.
TEST_F(UserTankShotsTest, FiresIntoFreeSlotsWithSaltedIdsUntilTheShotsHaveReloaded) {
    makeWorld({.maxShots = 2});
    ProbeTank& tank = spawn({0.0f, 0.0f, 0.0f}, 0.5f);
    listen();
    ASSERT_EQ(tank.firingState(), FiringStatus::Ready);

    ASSERT_TRUE(tank.fire());
    ASSERT_TRUE(tank.fire());
    // Both slots are taken, so this call must change nothing. It must not use up a salt either,
    // which the id after the reload shows.
    EXPECT_FALSE(tank.fire());
    ASSERT_NE(tank.getShot(0), nullptr);
    ASSERT_NE(tank.getShot(1), nullptr);
    EXPECT_EQ(tank.getShot(0)->getShotId(), 0x100);
    EXPECT_EQ(tank.getShot(1)->getShotId(), 0x201);
    EXPECT_EQ(tank.getShot(2), nullptr);
    // Slot indexes are taken from the low byte.
    EXPECT_EQ(tank.getShot(0x301), tank.getShot(1));

    // The record goes out as it was made: from the muzzle, level, in the tank's team.
    const auto frames = received();
    EXPECT_EQ(count(frames, MessageCode::ShotBegin), 2);
    // Two records went out, and this is the earlier one, so its id is that of slot 0.
    const auto record = firstFireRecord(frames);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->shot.playerId, 1);
    EXPECT_EQ(record->shot.shotId, 0x100);
    EXPECT_EQ(record->shot.team, TeamId::RogueTeam);
    EXPECT_EQ(record->shot.velocity.z, 0.0f);
    EXPECT_EQ(record->shot.position, tank.getMuzzle());
    EXPECT_FLOAT_EQ(record->lifetime, 3.5f);

    // The reload time left is the 3.5 lifetime less one step of 0.02, so 3.48. The run of 3.5 that
    // follows takes both shots past their end and empties their slots.
    step();
    EXPECT_EQ(tank.firingState(), FiringStatus::Loading);
    EXPECT_NEAR(tank.getReloadTime(), 3.5f - 0.02f, 1e-3f);
    run(3.5f);
    EXPECT_EQ(tank.getShot(0), nullptr);
    EXPECT_EQ(tank.getShot(1), nullptr);
    EXPECT_EQ(tank.firingState(), FiringStatus::Ready);
    ASSERT_TRUE(tank.fire());
    // Slot 0 is used again but with salt 3, the next after the two shots that were fired. A late
    // message about 0x100 can therefore not be taken for this shot.
    EXPECT_EQ(tank.getShot(0)->getShotId(), 0x300);
}

// Other shots start at the muzzle with the speed of a shot. The shock wave starts at the tank's
// own position and has no velocity, and the record sent must say so.
TEST_F(UserTankShotsTest, AShockWaveLeavesFromTheTankItself) {
    ProbeTank& tank = spawn({3.0f, 4.0f, 0.0f});
    listen();
    tank.setFlag(Flags::ShockWave);
    ASSERT_TRUE(tank.fire());
    const auto record = firstFireRecord(received());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->shot.position, Vec3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(record->shot.velocity, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(record->flag, &Flags::ShockWave);
}

// finishShot() answers true once at most for each shot, and only when slot and salt both fit. The
// shot here is 0x100, in the first of two slots.
TEST_F(UserTankShotsTest, AShotEndsOnlyByItsSlotAndSalt) {
    makeWorld({.maxShots = 2});
    ProbeTank& tank = spawn();
    ASSERT_TRUE(tank.fire());
    step();
    // Taken after the step, since finishShot() reports the place where the shot was when it ended.
    const Vec3 flying = tank.getShot(0)->getPosition();

    Vec3 where(0.0f, 0.0f, 0.0f);
    // In turn: a negative id, two wrong salts for slot 0, the right salt with the empty slot 1,
    // and the right salt with slots 255 and 5, which lie beyond the two there are.
    for (const int stale : {-1, 0x200, 0x7f00, 0x101, 0x1ff, 0x105}) {
        SCOPED_TRACE(stale);
        EXPECT_FALSE(tank.finishShot(stale, true, where));
    }
    EXPECT_FALSE(tank.getShot(0)->isExpired());

    // The salt's top bit is not part of it.
    ASSERT_TRUE(tank.finishShot(0x8100, true, where));
    // 0x8100 has 0x81 in its high byte. Without the top bit that is salt 1, and the low byte gives
    // slot 0, so it names the live shot.
    EXPECT_EQ(where, flying);
    // An ended shot still stands in its slot, marked as expired, so getShot(0) is not null here.
    // Ending it a second time under its proper id is refused.
    EXPECT_TRUE(tank.getShot(0)->isExpired());
    EXPECT_FALSE(tank.finishShot(0x100, false, where));
}

// The shooter stands 30 units away and faces the target along x. checkHit() writes the shot and
// the hit time through its reference arguments, and the time passed in is the limit that a hit has
// to beat.
TEST_F(UserTankShotsTest, AShotHitsTheTankItReachesButNotFromAPausedShooter) {
    makeWorld();
    ProbeTank& target = spawn({0.0f, 0.0f, 0.0f});
    ProbeTank shooter(2, "shooter", "");
    shooter.restart({-30.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_TRUE(shooter.fire());

    const ShotInstance* hit = nullptr;
    float time = kNoHitTime;
    // At most 50 steps of 0.02, one second of flight. Both tanks are brought to the same clock
    // before the check, so that shot and target are compared at one moment.
    for (int i = 0; i < 50 && !hit; ++i) {
        clock += 0.02f;
        shooter.updateAt(clock);
        target.updateAt(clock);
        target.checkHit(shooter, hit, time);
    }
    ASSERT_EQ(hit, shooter.getShot(0));
    EXPECT_LT(time, kNoHitTime);
    // Only a hit earlier than the time given counts.
    const ShotInstance* again = nullptr;
    float earlier = -1.0f;
    EXPECT_FALSE(target.checkHit(shooter, again, earlier));

    // The time limit is back at kNoHitTime and the clock has not moved since the hit, so the
    // shooter's pause alone is what makes the difference.
    shooter.setPause(true);
    const ShotInstance* paused = nullptr;
    float none = kNoHitTime;
    EXPECT_FALSE(target.checkHit(shooter, paused, none));
    EXPECT_EQ(paused, nullptr);
}

// Both tanks are checked against the same wave for 20 steps, 0.4 of game time. The neighbour, 8
// units off, shows that the wave does reach that far and can hit at all, without which the missing
// self hit would prove nothing.
TEST_F(UserTankShotsTest, ATanksOwnShockWaveSparesIt) {
    makeWorld();
    ProbeTank& tank = spawn();
    ProbeTank neighbour(2, "neighbour", "");
    neighbour.restart({8.0f, 0.0f, 0.0f}, 0.0f);
    tank.setFlag(Flags::ShockWave);
    ASSERT_TRUE(tank.fire());

    bool neighbourHit = false;
    bool selfHit = false;
    for (int i = 0; i < 20; ++i) {
        clock += 0.02f;
        tank.updateAt(clock);
        neighbour.updateAt(clock);
        const ShotInstance* shot = nullptr;
        float time = kNoHitTime;
        neighbourHit = neighbourHit || neighbour.checkHit(tank, shot, time);
        // The neighbour's check may have lowered the time to its own hit. Left like that, it could
        // hide a later hit on the tank itself.
        time = kNoHitTime;
        selfHit = selfHit || tank.checkHit(tank, shot, time);
    }
    EXPECT_TRUE(neighbourHit);
    EXPECT_FALSE(selfHit);
}

TEST_F(UserTankShotsTest, APausedTankStandsKeepsItsShotsAndDropsItsFlagOncePerPause) {
    setRule(GameVariables::PauseDropTime, "0.05");
    ProbeTank& tank = spawn();
    listen();
    ASSERT_TRUE(tank.fire());
    // Speed is asked for before the pause and no step runs in between, so the tank must not move
    // at all while paused. The request outlives the pause: the one step at the end moves the tank
    // along x.
    tank.requestSpeed(1.0f);
    tank.setPause(true);
    // Repeating the state the tank is already in must send nothing. Four calls in this test
    // therefore leave two Pause messages, {1} and then {0}.
    tank.setPause(true);
    EXPECT_TRUE(tank.isPaused());

    // Paused for longer than a reload: still at the start, with the shot in its slot.
    run(4.0f);
    EXPECT_EQ(tank.getPosition(), Vec3(0.0f, 0.0f, 0.0f));
    // The 4.0 just run is more than the 3.5 a shot lasts, so the slot would be empty by now if the
    // shot aged during the pause.
    EXPECT_NE(tank.getShot(0), nullptr);
    EXPECT_FALSE(tank.fire());

    // A tank driving on beside it, as a robot does, keeps its own clock.
    ProbeTank robot(2, "robot", "");
    robot.restart({50.0f, 0.0f, 0.0f}, 0.0f);
    for (int i = 0; i < 2; ++i) {
        // Each round lets 80 ms of real time go by, more than the 0.05 s of PauseDropTime, while
        // the game clock moves by 0.02 only. The second round gives a repeated drop the chance to
        // show.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        clock += 0.02f;
        robot.updateAt(clock);
        tank.updateAt(clock);
    }
    tank.setPause(false);
    tank.setPause(false);
    EXPECT_FALSE(tank.isPaused());

    const auto frames = received();
    EXPECT_EQ(count(frames, MessageCode::DropFlag), 1);
    ASSERT_EQ(count(frames, MessageCode::Pause), 2);
    std::vector<std::vector<std::uint8_t>> pauses;
    for (const Frame& frame : frames)
        if (frame.code == toWire(MessageCode::Pause)) pauses.push_back(frame.payload);
    EXPECT_EQ(pauses, (std::vector<std::vector<std::uint8_t>>{{1}, {0}}));

    step();
    EXPECT_GT(tank.getPosition().x, 0.0f);
}

// The two limits work side by side, and reaching either one sends a single DropFlag. A good flag
// such as HighSpeed starts neither, so both read 0.
TEST_F(UserTankShotsTest, ABadFlagDropsAfterItsTimeOrItsWins) {
    makeWorld({.style = style(GameStyle::BadFlagDrop), .flagDropTime = 1.0f, .flagDropWins = 2});
    ProbeTank& tank = spawn();
    listen();

    tank.setFlag(Flags::HighSpeed);
    EXPECT_EQ(tank.flagDropTimeLeft(), 0.0f);
    EXPECT_EQ(tank.flagDropWinsLeft(), 0);

    tank.setFlag(Flags::Obesity);
    EXPECT_EQ(tank.flagDropTimeLeft(), 1.0f);
    EXPECT_EQ(tank.flagDropWinsLeft(), 2);
    run(0.5f);
    EXPECT_NEAR(tank.flagDropTimeLeft(), 0.5f, 1e-4f);
    EXPECT_EQ(count(received(50), MessageCode::DropFlag), 0);
    // 0.5 and 0.6 make 1.1, past the limit of 1.0. The time left stops at 0 and does not go
    // negative.
    run(0.6f);
    EXPECT_EQ(tank.flagDropTimeLeft(), 0.0f);
    EXPECT_EQ(count(received(), MessageCode::DropFlag), 1);

    // Taking the flag again starts the count of wins afresh at 2. Only the first argument of
    // changeScore() counts towards it: the win takes it to 1 and the loss leaves it there.
    tank.setFlag(Flags::Obesity);
    tank.changeScore(1, 0, 0);
    tank.changeScore(0, 1, 0);
    EXPECT_EQ(tank.flagDropWinsLeft(), 1);
    EXPECT_EQ(count(received(50), MessageCode::DropFlag), 0);
    tank.changeScore(1, 0, 0);
    EXPECT_EQ(tank.flagDropWinsLeft(), 0);
    // A win after the count has reached 0 still adds to the score but sends no second drop.
    tank.changeScore(1, 0, 0);
    EXPECT_EQ(count(received(), MessageCode::DropFlag), 1);
    EXPECT_EQ(tank.getWins(), 3);
}

// The antidote must lie on the ground, within 370 of the centre on both axes, and a circle of the
// tank's radius around it must touch no obstacle, or the tank could not get to it.
TEST_F(UserTankShotsTest, TheAntidoteStandsClearOfBuildingsAndDropsTheFlagWhenReached) {
    const BoxBuilding building({0.0f, 0.0f, 0.0f}, 0.0f, 200.0f, 200.0f, 10.0f, false, false, false);
    makeWorld({.style = style(GameStyle::AntidoteFlags)},
              [&](WorldDecoder& decoder) { decoder.addBox(building); });
    ProbeTank& tank = spawn({300.0f, 300.0f, 0.0f});
    listen();
    tank.setFlag(Flags::Obesity);
    const Vec3* antidote = tank.antidotePosition();
    ASSERT_NE(antidote, nullptr);
    EXPECT_EQ(antidote->z, 0.0f);
    EXPECT_LE(std::fabs(antidote->x), 370.0f);
    EXPECT_LE(std::fabs(antidote->y), 370.0f);
    EXPECT_EQ(world->obstacleOverlappingCircle(*antidote, VariableCache::tankRadius), nullptr);

    tank.move(*antidote, 0.0f);
    step();
    // At least one, not exactly one: the tank may ask again while it stands on the antidote.
    EXPECT_GE(count(received(), MessageCode::DropFlag), 1);

    tank.setFlag(Flags::Null);
    EXPECT_EQ(tank.antidotePosition(), nullptr);
}

// The box leaves no clear spot, so the search has to give up instead of running on. The bad flag
// stays with the tank, and antidotePosition() gives null, which callers must expect even while a
// bad flag is held.
TEST_F(UserTankShotsTest, AWorldWithNoRoomForTheAntidoteGoesWithoutOne) {
    const BoxBuilding everywhere({0.0f, 0.0f, 0.0f}, 0.0f, 500.0f, 500.0f, 10.0f, false, false, false);
    makeWorld({.style = style(GameStyle::AntidoteFlags)},
              [&](WorldDecoder& decoder) { decoder.addBox(everywhere); });
    ProbeTank& tank = spawn({0.0f, 0.0f, 10.0f});
    tank.setFlag(Flags::Obesity);
    EXPECT_EQ(tank.antidotePosition(), nullptr);
    EXPECT_EQ(&tank.getFlag(), &Flags::Obesity);
}

} // namespace
} // namespace vorlak::test
