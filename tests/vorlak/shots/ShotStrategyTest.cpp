// Shots in a game: the strategy each flag kind gives, a shot's life from flight to expiry, its
// reload, the updates it takes, the hit test against a driven tank, the beams that end at once,
// the guided missile's lock and turn with its "gm" update, the shock wave, and the radar picture.

#include "GlTestWindow.h"
#include "base/Timestamp.h"
#include "base/WireReader.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/SphereSceneNode.h"
#include "network/MessageCode.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/shots/GuidedMissileShotStrategy.h"
#include "vorlak/shots/SegmentShotStrategy.h"
#include "vorlak/shots/ShockWaveShotStrategy.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/WorldDecoder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <typeinfo>

namespace vorlak {
namespace {

using testing_support::openGlTestWindow;

// The default shooter of record() and the usual other tank. Both, and the kOtherId + 1 that some
// tests use for a third tank, stay below the ten player slots makeWorld() asks for.
constexpr std::uint8_t kShooterId = 3;
constexpr std::uint8_t kOtherId = 5;

// Writes through the const reference that getTick() returns, so the tests choose the time instead
// of reading a clock. The value stays until the next call; SetUp puts it back to 100 seconds, and
// the times given to drive() count on from there.
void setFrameTime(double seconds) { const_cast<Timestamp&>(Timestamp::getTick()) = Timestamp(seconds); }

// The refresh has to follow the set, so that code reading the cached values sees the new one as
// well as code that asks the database. A change lasts to the end of the test, since SetUp writes
// every default again.
void setRule(std::string_view name, std::string_view value) {
    VariableDatabase::instance().set(name, value, AccessLevel::Program);
    refreshVariableCache();
}

float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// A tank that the test drives: each step moves it along its velocity.
class DrivenTank final : public ControlledPlayer {
public:
    explicit DrivenTank(std::uint8_t id) : ControlledPlayer(id, "driven", "") {
        setStatus(PlayerStatus::Alive);
    }

    ShotInstance* getShot(int) const override { return nullptr; }
    bool finishShot(int, bool, Vec3&) override { return false; }
    void blowUp() override {}
    bool checkHit(const Player&, const ShotInstance*&, float&) const override { return false; }
    void stepFrame(float) override {}
    // Plain straight-line motion with the heading kept, so a test can work out by hand where the
    // tank ends. From (50, 10, 0) at velocity (0, -20, 0), half a second leads to (50, 0, 0).
    void stepMotion(float dt) override {
        const Vec3& p = getPosition();
        const Vec3& v = getVelocity();
        move(Vec3(p.x + v.x * dt, p.y + v.y * dt, p.z + v.z * dt), getAzimuth());
    }

    /// Stands at the point, then takes one step of dt seconds at the velocity.
    void drive(const Vec3& from, const Vec3& velocity, double frameTime) {
        // The starting point and the velocity must be in place before the update, which makes the
        // step. The third argument is a moment on the test's time scale, not a step length: 100.5
        // after the starting tick of 100 gives a step of 0.5 s.
        move(from, getAzimuth());
        setVelocity(velocity);
        updateAt(Timestamp(frameTime));
    }
};

class ShotStrategyTest : public ::testing::Test {
protected:
    // A skip here returns at once and the test body does not run, but TearDown still does. That is
    // harmless, as TearDown only clears two pointers and needs no world.
    void SetUp() override {
        // Shots fetch their pictures, and the texture library wants a context.
        if (!openGlTestWindow()) GTEST_SKIP() << "no display";
        // The static initialiser runs once per process, because the flag kinds, the defaults and
        // the cache are shared by all the tests. What a test may change afterwards is reset below,
        // each time.
        static const bool loaded = [] {
            buildFlagKinds();
            loadGameVariableDefaults();
            initVariableCache();
            return true;
        }();
        (void)loaded;
        // Undoes whatever setRule() changed in an earlier test, so the order of the tests does not
        // matter. One refresh after the loop is enough for the whole table.
        for (const auto& rule : kGameVariableDefaults)
            VariableDatabase::instance().set(rule.name, rule.value, AccessLevel::Program);
        refreshVariableCache();
        setFrameTime(100.0);
        makeWorld();
    }
    // A test's UserPlayer is a local of its body and is already destroyed here, and world_ goes
    // with the fixture soon after. Both global pointers would dangle into the next test if they
    // were left set.
    void TearDown() override {
        UserPlayer::setCurrent(nullptr);
        GameWorld::setCurrentWorld(nullptr);
    }

    /// A current world of the obstacles the shaping adds, with a player table.
    void makeWorld(const std::function<void(WorldDecoder&)>& shape = {}) {
        // The current world is only pointed at, while world_ owns it. The pointer is cleared
        // before reset() destroys the old world, then set to the new one. Tanks added with
        // addPlayer() live in the old world's table and go with it, so references to them end here
        // too.
        GameWorld::setCurrentWorld(nullptr);
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setMaxPlayers(10);
        decoder.setMaxShots(5);
        if (shape) shape(decoder);
        // The decoder was handed a GameWorld and gives it back through a base pointer, which is
        // why the cast down holds. release() passes the ownership on to world_.
        world_.reset(static_cast<GameWorld*>(decoder.takeWorld().release()));
        world_->makePlayerTable();
        GameWorld::setCurrentWorld(world_.get());
    }

    /// Puts a remote tank into the world's table, where the shots look their players up.
    DrivenTank& addPlayer(std::uint8_t id) {
        // The reference is taken before the pointer moves into the slot; moving a unique_ptr
        // leaves the tank at the same address, so it stays good for as long as the world does.
        auto tank = std::make_unique<DrivenTank>(id);
        DrivenTank& added = *tank;
        *world_->getPlayerSlot(id) = std::move(tank);
        // The count must be one past the highest id, for a search bounded by it to reach the slot:
        // id 5 needs a count of 6, with empty slots below. The maximum keeps a later, lower id
        // from shrinking it.
        world_->setPlayerCount(std::max(world_->playerSlotCount(), id + 1));
        return added;
    }

    // The numbers are chosen for easy sums: 100 units a second along x puts an undisturbed shot at
    // x = 100 t. In the shot id 0x0102 the low byte is slot 2 and the high byte tells apart
    // successive shots in that slot. The record keeps a pointer to the flag, so the flag must
    // outlive it.
    static FireRecord record(const FlagKind& flag, Vec3 velocity = Vec3(100.0f, 0.0f, 0.0f),
                             std::uint8_t shooter = kShooterId, std::uint16_t shotId = 0x0102) {
        FireRecord fired;
        fired.shot.playerId = shooter;
        fired.shot.shotId = shotId;
        fired.shot.position = Vec3(0.0f, 0.0f, 1.57f);
        fired.shot.velocity = velocity;
        fired.flag = &flag;
        fired.lifetime = 3.5f;
        return fired;
    }

    std::unique_ptr<GameWorld> world_;
};

template <typename Strategy>
Strategy* strategyOf(const ShotInstance& shot) {
    // Gives null when the shot has a strategy of another family. A base class may be asked for
    // too, as the beam test does to treat the laser and the thief alike.
    return dynamic_cast<Strategy*>(&shot.strategy());
}

TEST_F(ShotStrategyTest, EveryFlagKindGetsItsStrategy) {
    // Only the exceptions are listed; a flag kind not found here must get the standard strategy. A
    // new kind with a strategy of its own therefore fails the test until it is added. The keys are
    // addresses, so they match the very objects that allFlagKinds() returns.
    const std::map<const FlagKind*, const std::type_info*> special{
        {&Flags::RapidFire, &typeid(RapidFireShotStrategy)},
        {&Flags::MachineGun, &typeid(MachineGunShotStrategy)},
        {&Flags::GuidedMissile, &typeid(GuidedMissileShotStrategy)},
        {&Flags::Laser, &typeid(LaserShotStrategy)},
        {&Flags::Ricochet, &typeid(RicochetShotStrategy)},
        {&Flags::SuperBullet, &typeid(SuperBulletShotStrategy)},
        {&Flags::ShockWave, &typeid(ShockWaveShotStrategy)},
        {&Flags::Thief, &typeid(ThiefShotStrategy)},
    };
    for (const FlagKind* flag : allFlagKinds()) {
        const RemoteShotInstance shot(record(*flag));
        const auto found = special.find(flag);
        const std::type_info& expected =
            found != special.end() ? *found->second : typeid(StandardShotStrategy);
        // typeid of a reference to a polymorphic object names its exact dynamic class, so a
        // strategy derived from the expected one would not pass.
        EXPECT_EQ(typeid(shot.strategy()), expected) << flag->name;
    }
}

TEST_F(ShotStrategyTest, StrategiesChangeLifetimeSpeedAndRateOfTheirCopyOnly) {
    struct Case {
        const FlagKind* flag;
        std::string_view life, velocity, rate;
    };
    for (const Case& c : {Case{&Flags::RapidFire, GameVariables::RFireAdLife, GameVariables::RFireAdVel,
                               GameVariables::RFireAdRate},
                          Case{&Flags::MachineGun, GameVariables::MGunAdLife, GameVariables::MGunAdVel,
                               GameVariables::MGunAdRate},
                          Case{&Flags::Laser, GameVariables::LaserAdLife, GameVariables::LaserAdVel,
                               GameVariables::LaserAdRate},
                          Case{&Flags::Thief, GameVariables::ThiefAdLife, GameVariables::ThiefAdShotVel,
                               GameVariables::ThiefAdRate}}) {
        const FireRecord fired = record(*c.flag);
        const LocalShotInstance shot(fired);
        EXPECT_FLOAT_EQ(shot.fireRecord().lifetime, 3.5f * rule(c.life)) << c.flag->name;
        EXPECT_FLOAT_EQ(shot.getVelocity().x, 100.0f * rule(c.velocity)) << c.flag->name;
        // The rate divides: with a reload time of 3.5 s, a rate of 2 would leave 1.75 s between
        // shots. Lifetime and velocity are multiplied instead.
        EXPECT_FLOAT_EQ(shot.getReloadTime(), rule(GameVariables::ReloadTime) / rule(c.rate)) << c.flag->name;
        // The shot works on its own copy of the record, and the caller's must come out unchanged.
        EXPECT_FLOAT_EQ(fired.lifetime, 3.5f);
    }
    // This velocity has length 100. The missile keeps the direction but takes its speed from the
    // rule, so x remains 80 when the rule's value is 100 too.
    const LocalShotInstance missile(record(Flags::GuidedMissile, Vec3(80.0f, 60.0f, 0.0f)));
    EXPECT_FLOAT_EQ(missile.fireRecord().lifetime, 3.5f * rule(GameVariables::GMissileAdLife));
    EXPECT_NEAR(missile.getVelocity().x, 80.0f, 1e-4f); // the tank's own motion dropped: _shotSpeed
    const LocalShotInstance wave(record(Flags::ShockWave, Vec3(0.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(wave.fireRecord().lifetime, 3.5f * rule(GameVariables::ShockAdLife));
}

TEST_F(ShotStrategyTest, AShotIsExpiredOneStepAfterItsFlightEnds) {
    RemoteShotInstance shot(record(Flags::Null));
    shot.stepFrame(1.0f);
    EXPECT_NEAR(shot.getPosition().x, 100.0f, 1e-3f);
    EXPECT_FALSE(shot.isExpiring());

    // 1.0 + 2.5 is exactly 3.5 in binary floating point, so the boundary itself is tested and no
    // rounding blurs it. Reaching the lifetime marks the shot as expiring, and only the following
    // step makes it expired.
    shot.stepFrame(2.5f); // its lifetime used up exactly
    EXPECT_TRUE(shot.isExpiring());
    EXPECT_FALSE(shot.isExpired());
    shot.stepFrame(0.1f);
    EXPECT_TRUE(shot.isExpired());

    // An expired shot only counts time.
    const Vec3 at = shot.getPosition();
    shot.stepFrame(0.5f);
    // The steps add up to 1.0 + 2.5 + 0.1 + 0.5 = 4.1 s, though the position stopped changing
    // earlier.
    EXPECT_NEAR(shot.getCurrentTime() - shot.getStartTime(), 4.1f, 1e-5f);
    EXPECT_EQ(shot.getPosition(), at);
    Vec3 impact;
    DrivenTank tank(kOtherId);
    // The tank stands right on the shot, so nothing but the expired state can explain the miss.
    tank.drive(at, Vec3(0.0f, 0.0f, 0.0f), 100.5);
    EXPECT_EQ(shot.checkHit(tank, impact), kNoHitTime);
}

TEST_F(ShotStrategyTest, APausedTanksShotKeepsItsSlotLonger) {
    LocalShotInstance shot(record(Flags::Null));
    ASSERT_FLOAT_EQ(shot.getReloadTime(), 3.5f);
    // Ten frames extend the reload by 0.1 s each, from 3.5 to 4.5 s, while the shot ages as usual.
    // After 44 frames it is 4.4 s old and still holds its slot.
    for (int frame = 0; frame < 10; ++frame) {
        shot.extendReload(0.1f);
        shot.update(0.1f);
    }
    for (int frame = 10; frame < 44; ++frame) shot.update(0.1f);
    EXPECT_FALSE(shot.isReloaded()); // 4.4 s of flight
    // This step brings the age to 4.51 s, just past the 4.5 s needed. A plain 0.1 would land on
    // the limit and leave the result to rounding.
    shot.update(0.11f);
    EXPECT_TRUE(shot.isReloaded());
    EXPECT_NEAR(shot.fireRecord().shot.dt, 4.51f, 1e-4f); // a local shot's record ages with it
}

TEST_F(ShotStrategyTest, AnUpdateMovesOnlyItsOwnShotToFiniteState) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::uint16_t shotId;
        Vec3 position;
        Vec3 velocity;
        bool taken;
    };
    // An update is taken when the id matches apart from its top bit and both vectors are finite
    // with a velocity that is not zero. Each case breaks one of these conditions at most, and gets
    // a fresh shot so that nothing carries over.
    for (const Case& c : {Case{0x0102, Vec3(5, 6, 7), Vec3(0, 100, 0), true},
                          Case{0x8102, Vec3(5, 6, 7), Vec3(0, 100, 0), true},  // the top bit is no salt
                          Case{0x0202, Vec3(5, 6, 7), Vec3(0, 100, 0), false}, // a newer shot in slot 2
                          Case{0x0103, Vec3(5, 6, 7), Vec3(0, 100, 0), false},
                          Case{0x0102, Vec3(nan, 6, 7), Vec3(0, 100, 0), false},
                          Case{0x0102, Vec3(5, 6, 7), Vec3(0, nan, 0), false},
                          Case{0x0102, Vec3(5, 6, 7), Vec3(0, 0, 0), false}}) {
        RemoteShotInstance shot(record(Flags::Ricochet));
        const float reload = shot.getReloadTime();
        ShotUpdateRecord update = shot.fireRecord().shot;
        update.shotId = c.shotId;
        update.position = c.position;
        update.velocity = c.velocity;
        update.dt = 1.5f;
        shot.readUpdate(update, static_cast<std::uint16_t>(MessageCode::GuidedMissile), {});
        EXPECT_EQ(shot.getPosition() == c.position, c.taken) << std::hex << c.shotId;
        // For the case with a NaN position this is the check that counts, because NaN differs from
        // itself and the position comparison would be false even if the update had been taken.
        EXPECT_EQ(shot.fireRecord().shot.dt == 1.5f, c.taken) << std::hex << c.shotId;
        EXPECT_EQ(&shot.getFlag(), &Flags::Ricochet);
        EXPECT_FLOAT_EQ(shot.fireRecord().lifetime, 3.5f);
        EXPECT_FLOAT_EQ(shot.getReloadTime(), reload);
        // The update replaces the dt in the record but not the shot's own clock, so an accepted dt
        // of 1.5 leaves the age at zero.
        EXPECT_EQ(shot.getCurrentTime() - shot.getStartTime(), 0.0f);
    }
}

TEST_F(ShotStrategyTest, AShotHitsATankThatDroveIntoItsPath) {
    RemoteShotInstance shot(record(Flags::Null));
    DrivenTank standing(kOtherId), crossing(kOtherId + 1);
    standing.drive(Vec3(50.0f, 10.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.5);
    // Ends its step at (50, 0, 0), on the shot's line, while the standing tank stays 10 units to
    // the side. Both tanks are compared with the same half second of flight.
    crossing.drive(Vec3(50.0f, 10.0f, 0.0f), Vec3(0.0f, -20.0f, 0.0f), 100.5);
    shot.stepFrame(0.5f);

    Vec3 impact;
    EXPECT_EQ(shot.checkHit(standing, impact), kNoHitTime);
    const float t = shot.checkHit(crossing, impact);
    // At 0.46 s the shot is at x = 46 and the tank at y = 10 - 20 * 0.46 = 0.8, so the front of
    // the tank is struck before the shot reaches its centre at x = 50.
    EXPECT_NEAR(t, 0.46f, 0.02f);
    EXPECT_NEAR(impact.x, 100.0f * t, 1e-3f); // where the shot was then
    EXPECT_TRUE(shot.endsOnHit());

    // The Narrow flag makes a tank thin.
    crossing.setFlag(Flags::Narrow);
    crossing.drive(Vec3(50.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 101.0);
    RemoteShotInstance second(record(Flags::Null));
    second.stepFrame(0.5f);
    EXPECT_EQ(second.checkHit(crossing, impact), kNoHitTime); // 1 unit off, _shotRadius unset: 0.5
    // The shot is neither rebuilt nor stepped again, so the radius must be read at the time of the
    // hit test. At 1.5 it reaches the tank 1 unit away.
    setRule(GameVariables::ShotRadius, "1.5");
    EXPECT_LT(second.checkHit(crossing, impact), kNoHitTime);
}

TEST_F(ShotStrategyTest, ARicochetBouncesOffTheWorldsWall) {
    makeWorld([](WorldDecoder& decoder) {
        decoder.addWall(WallObstacle(Vec3(100.0f, 0.0f, 0.0f), 3.1415927f, 400.0f, 6.15f));
    });
    RemoteShotInstance shot(record(Flags::Ricochet));
    // The shot travels 150 units: 100 to the wall and 50 back, which leaves it at x = 50 with its
    // velocity reversed. The bounce happens inside a single long step.
    shot.stepFrame(1.5f);
    EXPECT_NEAR(shot.getPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(shot.getVelocity().x, -100.0f, 1e-3f);
    RemoteShotInstance plain(record(Flags::Null));
    plain.stepFrame(1.5f);
    // Only 1.5 s of its 3.5 s lifetime are used, so it is the wall that ends this shot.
    EXPECT_TRUE(plain.isExpiring());
}

TEST_F(ShotStrategyTest, BeamsStandWholeAndEndAtOnce) {
    for (const FlagKind* flag : {&Flags::Laser, &Flags::Thief}) {
        RemoteShotInstance beam(record(*flag));
        auto& strategy = *strategyOf<BeamShotStrategy>(beam);
        EXPECT_FALSE(beam.endsOnHit());

        // A tank that drives into the beam late in its life is hit: every piece is tested.
        beam.stepFrame(strategy.lifetime() * 0.9f);
        EXPECT_FALSE(beam.isExpiring());
        DrivenTank other(kOtherId);
        other.drive(Vec3(100.0f, 3.0f, 0.0f), Vec3(0.0f, -2.0f, 0.0f), 100.5);
        Vec3 impact;
        EXPECT_LT(beam.checkHit(other, impact), kNoHitTime) << flag->name;

        // Together the steps make 1.1 lifetimes. An ordinary shot would be expiring at this point
        // and need one more step.
        beam.stepFrame(strategy.lifetime() * 0.2f);
        EXPECT_TRUE(beam.isExpired()) << flag->name; // with no expiring step between
    }

    // A laser's first piece spares its shooter; a reflected one does not.
    makeWorld([](WorldDecoder& decoder) {
        decoder.addWall(WallObstacle(Vec3(100.0f, 0.0f, 0.0f), 3.1415927f, 400.0f, 6.15f));
        // The wall alone is not enough: this game style is what makes it throw the laser back.
        decoder.setGameStyle(static_cast<std::uint16_t>(GameStyle::Ricochet));
    });
    RemoteShotInstance laser(record(Flags::Laser));
    // The pieces are laid out when the shot is built, before any step, so the world must be
    // current by then. At least two are needed, or the check on the shooter below would prove
    // nothing.
    ASSERT_GE(strategyOf<LaserShotStrategy>(laser)->segments().size(), 2u);
    DrivenTank shooter(kShooterId), other(kOtherId);
    shooter.drive(Vec3(20.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.5);
    // Both tanks stand at the same place on the beam, so only the player id can make a difference
    // between them.
    other.drive(Vec3(20.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.5);
    Vec3 impact;
    EXPECT_LT(laser.checkHit(other, impact), kNoHitTime);
    EXPECT_LT(laser.checkHit(shooter, impact), kNoHitTime); // by the beam coming back
    // Without a wall the next laser has no reflected piece, and the shooter in its path is spared.
    // The earlier laser keeps the pieces it was built with.
    makeWorld();
    RemoteShotInstance straight(record(Flags::Laser));
    EXPECT_EQ(straight.checkHit(shooter, impact), kNoHitTime);
}

TEST_F(ShotStrategyTest, AnOwnMissileLocksOnTurnsAtItsRateAndTellsTheOthers) {
    UserPlayer user(kShooterId, "user", "");
    // The shot's player id equals the current user's, which makes the missile the user's own: it
    // follows the target chosen on this player.
    UserPlayer::setCurrent(&user);
    DrivenTank& target = addPlayer(kOtherId);
    target.drive(Vec3(-100.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.0); // straight behind
    user.setTarget(&target);

    LocalShotInstance own(record(Flags::GuidedMissile));
    auto& missile = *strategyOf<GuidedMissileShotStrategy>(own);
    // The lock is not taken at construction, although the user already has a target. The first
    // step takes it.
    EXPECT_EQ(missile.targetId(), GuidedMissileShotStrategy::kNoTarget);
    EXPECT_TRUE(missile.needsUpdate());

    own.stepFrame(0.1f);
    // The target calls for a half turn, far more than one step allows, so each step turns by the
    // full angular rate times dt.
    const float turn = 0.1f * rule(GameVariables::GMissileAng);
    EXPECT_EQ(missile.targetId(), kOtherId);
    EXPECT_NEAR(missile.azimuth(), -turn, 1e-6f); // an error of exactly pi turns it down
    EXPECT_NEAR(missile.elevation(), 0.0f, 1e-6f);
    own.stepFrame(0.1f);
    EXPECT_NEAR(missile.azimuth(), -2.0f * turn, 1e-6f);

    // Another player's copy, taking the "gm" its owner sends, flies the same way.
    ASSERT_TRUE(missile.needsUpdate());
    // The message holds the common shot record first and the missile's own part after it. unpack()
    // consumes the first, and rest() hands the remainder to the strategy.
    const auto message = missile.updateMessage(own.fireRecord());
    // The copy starts from the original fire record and has made no step, so its later agreement
    // with the owner's missile comes from the message alone.
    RemoteShotInstance copy(record(Flags::GuidedMissile, Vec3(100.0f, 0.0f, 0.0f), kShooterId));
    WireReader in(message);
    ShotUpdateRecord update;
    update.unpack(in);
    copy.readUpdate(update, static_cast<std::uint16_t>(MessageCode::GuidedMissile), in.rest());
    auto& remote = *strategyOf<GuidedMissileShotStrategy>(copy);
    EXPECT_EQ(remote.targetId(), kOtherId);
    EXPECT_FLOAT_EQ(remote.azimuth(), missile.azimuth());
    EXPECT_FLOAT_EQ(remote.elevation(), missile.elevation());
    EXPECT_EQ(copy.getPosition(), own.getPosition());

    // With no current user, both missiles must steer by the target id they hold and find the tank
    // in the world's table. That is why the target was made with addPlayer().
    UserPlayer::setCurrent(nullptr); // from here both are others' missiles
    own.stepFrame(0.1f);
    copy.stepFrame(0.1f);
    EXPECT_FLOAT_EQ(remote.azimuth(), missile.azimuth());
    EXPECT_EQ(copy.getPosition(), own.getPosition());

    // A target that takes Stealth is lost: the missile flies straight on.
    target.setFlag(Flags::Stealth);
    const float heading = missile.azimuth();
    own.stepFrame(0.1f);
    EXPECT_EQ(missile.targetId(), GuidedMissileShotStrategy::kNoTarget);
    // Losing the target is news as well: without another update the other players' copies would go
    // on turning toward it.
    EXPECT_TRUE(missile.needsUpdate());
    EXPECT_FLOAT_EQ(missile.azimuth(), heading);
}

TEST_F(ShotStrategyTest, AMissilesElevationUsesASinglePrecisionLength) {
    // Every client must steer a missile alike. For these vectors the single-precision length of
    // the horizontal part differs in its last bit from the library's hypot, which works in double.
    const auto elevationOf = [](const Vec3& d) { return std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)); };
    for (const Vec3& v : {Vec3(100.0f, 1.0f, 1.0f), Vec3(100.0f, 7.0f, 1.0f), Vec3(100.0f, 86.0f, 1.0f)}) {
        const RemoteShotInstance shot(record(Flags::GuidedMissile, v));
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The comparison is exact on purpose, so a difference in the last bit fails. The expected
        // value starts from the unit vector, as scaling the velocity first also rounds.
        EXPECT_EQ(strategyOf<GuidedMissileShotStrategy>(shot)->elevation(),
                  elevationOf(Vec3(v.x / speed, v.y / speed, v.z / speed)))
            << v.y;
    }

    // Turning fast enough to point straight at its target, it takes the same elevation.
    UserPlayer user(kShooterId, "user", "");
    UserPlayer::setCurrent(&user);
    // At 100 radians a second, a step of 0.1 s allows 10 radians, more than any turn needs, so one
    // step brings the missile fully onto its target.
    setRule(GameVariables::GMissileAng, "100");
    DrivenTank& target = addPlayer(kOtherId);
    target.drive(Vec3(99.9950027f, 0.99998343f, 20.0f), Vec3(0.0f, 0.0f, 0.0f), 100.0);
    user.setTarget(&target);
    LocalShotInstance own(record(Flags::GuidedMissile));
    own.stepFrame(0.1f);
    // The missile steers before it moves, so the aim is taken from the firing point and not from
    // where it is after the step. The height aimed at is the target's position plus the muzzle
    // height.
    const Vec3 from = record(Flags::GuidedMissile).shot.position;
    const Vec3& to = target.getPosition();
    EXPECT_EQ(
        strategyOf<GuidedMissileShotStrategy>(own)->elevation(),
        elevationOf(Vec3(to.x - from.x, to.y - from.y, to.z - from.z + rule(GameVariables::MuzzleHeight))));
}

TEST_F(ShotStrategyTest, AMissileEndsInTheGroundAndCannotHitItsShooterAtFirst) {
    UserPlayer user(kShooterId, "user", "");
    UserPlayer::setCurrent(&user);
    // Speed 100 for 0.1 s is 6 units forward and 8 down, from a height of 1.57. The missile is
    // stopped at height 0 instead of ending at -6.43.
    LocalShotInstance diving(record(Flags::GuidedMissile, Vec3(60.0f, 0.0f, -80.0f)));
    diving.stepFrame(0.1f); // 10 units down its path: below the ground
    EXPECT_TRUE(diving.isExpiring());
    EXPECT_NEAR(diving.getPosition().z, 0.0f, 1e-4f);
    diving.stepFrame(0.1f);
    EXPECT_TRUE(diving.isExpired());

    DrivenTank shooter(kShooterId), other(kOtherId);
    // The shooter and the other tank share one spot ahead of the missile, so the miss on the
    // shooter can come only from whose missile it is.
    shooter.drive(Vec3(8.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.05);
    other.drive(Vec3(8.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.05);
    LocalShotInstance missile(record(Flags::GuidedMissile));
    missile.stepFrame(0.05f);
    Vec3 impact;
    EXPECT_LT(missile.checkHit(other, impact), kNoHitTime);
    EXPECT_EQ(missile.checkHit(shooter, impact), kNoHitTime);
}

TEST_F(ShotStrategyTest, AShotThatCannotMoveOrGrowExpires) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const FlagKind* flag;
        Vec3 velocity;
        float lifetime;
    };
    // A shock wave stands still by nature, so its cases vary the lifetime: zero, NaN and negative.
    // For the other kinds it is the velocity that gives no direction to fly in.
    for (const Case& c :
         {Case{&Flags::Null, Vec3(0, 0, 0), 3.5f}, Case{&Flags::Ricochet, Vec3(nan, 0, 0), 3.5f},
          Case{&Flags::Laser, Vec3(0, 0, 0), 3.5f}, Case{&Flags::GuidedMissile, Vec3(0, 0, 0), 3.5f},
          Case{&Flags::GuidedMissile, Vec3(nan, 1, 0), 3.5f}, Case{&Flags::ShockWave, Vec3(0, 0, 0), 0.0f},
          Case{&Flags::ShockWave, Vec3(0, 0, 0), nan}, Case{&Flags::ShockWave, Vec3(0, 0, 0), -3.5f}}) {
        FireRecord fired = record(*c.flag, c.velocity);
        fired.lifetime = c.lifetime;
        RemoteShotInstance shot(fired);
        shot.stepFrame(0.1f);
        // Two steps allow for the kinds that pass through the expiring state before they are
        // expired.
        shot.stepFrame(0.1f);
        EXPECT_TRUE(shot.isExpired()) << c.flag->name;
        // A NaN velocity must not leak into the position even though the shot ends.
        EXPECT_TRUE(isFiniteVector(shot.getPosition())) << c.flag->name;
    }
}

TEST_F(ShotStrategyTest, AShockWaveGrowsFadesAndHitsWhatIsInside) {
    // The wave takes its colour from its shooter's team, so the shooter has to be in the world's
    // table for the red to be found.
    DrivenTank& shooter = addPlayer(kShooterId);
    shooter.changeTeam(TeamId::RedTeam);
    FireRecord fired = record(Flags::ShockWave, Vec3(0.0f, 0.0f, 0.0f));
    // With the centre at the origin, a tank's x is its distance from the wave.
    fired.shot.position = Vec3(0.0f, 0.0f, 0.0f);
    RemoteShotInstance wave(fired);
    auto& strategy = *strategyOf<ShockWaveShotStrategy>(wave);
    const float inner = rule(GameVariables::ShockInRadius), outer = rule(GameVariables::ShockOutRadius);
    const float life = wave.fireRecord().lifetime;
    EXPECT_FLOAT_EQ(strategy.radius(), inner);
    EXPECT_FLOAT_EQ(strategy.sphere().getColor()[3], 0.75f);

    wave.stepFrame(life / 2.0f);
    // The radius grows evenly, so half the life gives the mean of the inner and outer radius. By
    // then the opacity has dropped from 0.75 to 0.5.
    EXPECT_NEAR(strategy.radius(), (inner + outer) / 2.0f, 1e-3f);
    EXPECT_NEAR(strategy.sphere().getColor()[3], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(strategy.sphere().getColor()[0], teamRadarColor(TeamId::RedTeam).x);

    DrivenTank rim(kOtherId), beyond(kOtherId + 1);
    // A tank exactly on the radius counts as inside, and one 0.01 further out does not. The
    // distance is measured to the tank's position, not to its body.
    rim.drive(Vec3(strategy.radius(), 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.5);
    beyond.drive(Vec3(strategy.radius() + 0.01f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), 100.5);
    Vec3 impact;
    EXPECT_EQ(wave.checkHit(rim, impact), 0.5f);
    EXPECT_EQ(impact, rim.getPosition());
    EXPECT_EQ(wave.checkHit(beyond, impact), kNoHitTime);
    EXPECT_FALSE(wave.endsOnHit());

    // The extra millisecond keeps rounding of the two halves from leaving the wave just short of
    // its end.
    wave.stepFrame(life / 2.0f + 0.001f);
    EXPECT_TRUE(wave.isExpired()); // in the frame it reaches its outer radius
}

TEST_F(ShotStrategyTest, TheRadarDrawsATailAheadOfTheShotUntilItExpires) {
    setRule(GameVariables::ShotTailLength, "4");
    VariableCache::linedRadarShots = 2;
    VariableCache::sizedRadarShots = 0;
    FireRecord fired = record(Flags::Null);
    // The half units put the shot on the centre of pixel row 64, so the line does not fall between
    // two rows and be counted in neither or both.
    fired.shot.position = Vec3(20.5f, 64.5f, 1.57f);
    RemoteShotInstance shot(fired);

    const auto litInRow = [] {
        return testing_support::countPixels(
            0, 64, 128, 65, [](const testing_support::Pixel& p) { return !testing_support::isBlack(p); });
    };
    testing_support::startPixelFrame();
    glColor3f(1.0f, 1.0f, 1.0f);
    shot.drawOnRadar();
    EXPECT_NEAR(litInRow(), 8, 1);
    EXPECT_EQ(
        testing_support::countPixels(
            0, 0, 20, 128, [](const testing_support::Pixel& p) { return !testing_support::isBlack(p); }),
        0); // nothing behind it

    // The shot is otherwise unchanged, so the empty row in the new frame comes from its expiry.
    shot.setExpired();
    testing_support::startPixelFrame();
    shot.drawOnRadar();
    EXPECT_EQ(litInRow(), 0);
    // This was assigned directly and not through setRule(), so it is put back by hand for the
    // tests that follow.
    VariableCache::linedRadarShots = 0;
}

} // namespace
} // namespace vorlak
