// The player base: the azimuth's wrap, the win ratio, dead reckoning in each of its modes, the
// staleness that decides when a tank driven here sends its state, the state record on the wire,
// and what a tank puts into a frame's scene.

#include "PlayerTestSupport.h"

#include "geometry/TankCrossingSceneNode.h"
#include "geometry/TankSceneNode.h"
#include "geometry/effects/SphereSceneNode.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"
#include "world/GameStyle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace vorlak {
namespace {

using test::CurrentWorld;
using test::RecordingSceneIndex;
using test::rule;
using test::setFrameTime;
using test::setRule;

// Drives tanks through a frame clock that the tests set by hand, and compares predictions, sent
// states and scene nodes with values worked out beforehand. The fixture puts rules and clock back
// before each test; tankAt then builds a tank whose base lies at the current time, and predictAt
// moves the clock on and asks where the tank is. The clock therefore has to be right before a tank
// is made, and a second tank made later starts from the later time. Predicting also changes the
// tank, so the number and order of predictions are part of a test.
constexpr float kPi = 3.14159265f;
constexpr std::uint16_t kAlive = PlayerStatus::Alive;

class PlayerTest : public ::testing::Test {
protected:
    // Rules and clock are shared by all tests, and some tests change them. The start at 100 is the
    // time that the later clock values are counted from.
    void SetUp() override {
        test::resetGameRules();
        setFrameTime(100.0);
    }

    /// A remote tank standing at the point with the heading, velocity, turn rate and status given,
    /// its prediction base taken at the current frame time.
    static std::unique_ptr<NetPlayer> tankAt(const Vec3& position, float azimuth, const Vec3& velocity,
                                             float turnRate, std::uint16_t status,
                                             TeamId team = TeamId::RedTeam) {
        auto tank = std::make_unique<NetPlayer>(1, team, "tank", "", PlayerType::TankPlayer);
        tank->move(position, azimuth);
        tank->setVelocity(velocity);
        tank->setAngularVelocity(turnRate);
        tank->setStatus(status);
        // Must come last: the base is taken from the position, heading, velocity, turn rate and
        // status set above. What a test changes afterwards is a departure from that base.
        tank->setPredictionBase();
        return tank;
    }

    // What getPrediction fills in through its references, together with its answer whether the
    // tank is still responding.
    struct Prediction {
        Vec3 position{0.0f, 0.0f, 0.0f};
        float azimuth = 0.0f;
        Vec3 velocity{0.0f, 0.0f, 0.0f};
        bool responding = false;
    };

    // Leaves the clock at the time asked for. The call is not a pure query: a fall and a reported
    // velocity build on the prediction before.
    static Prediction predictAt(Player& tank, double time) {
        setFrameTime(time);
        Prediction p;
        p.responding = tank.getPrediction(p.position, p.azimuth, p.velocity);
        return p;
    }
};

// Headings are kept from 0 up to, but not including, a full turn. -0.5 becomes 6.2831855 - 0.5 =
// 5.7831855, a full turn becomes 0, and -7 needs two turns added, giving about 5.566.
TEST_F(PlayerTest, AzimuthWrapsIntoOneTurn) {
    struct Case {
        float given;
        float stored;
    };
    const std::array cases{
        Case{-0.5f, 5.7831855f}, Case{7.0f, 7.0f - 6.2831855f},         Case{6.2831855f, 0.0f},
        Case{1.0f, 1.0f},        Case{-7.0f, 2.0f * 6.2831855f - 7.0f},
    };
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    for (const Case& c : cases) {
        tank.move(Vec3(1.0f, 2.0f, 3.0f), c.given);
        EXPECT_FLOAT_EQ(tank.getAzimuth(), c.stored) << c.given;
        // The forward vector comes from the heading and always lies flat.
        EXPECT_FLOAT_EQ(tank.getForward().x, std::cos(c.stored)) << c.given;
        EXPECT_FLOAT_EQ(tank.getForward().y, std::sin(c.stored)) << c.given;
        EXPECT_EQ(tank.getForward().z, 0.0f);
    }
}

// The expected values agree with wins / games * (1 - 0.5 / sqrt(games)). For 3 wins and 1 loss
// that is 0.75 * (1 - 0.25) = 0.5625, and a single win gives 1 * 0.5. No games at all count as an
// even 0.5.
TEST_F(PlayerTest, WinRatioWeighsTheNumberOfGames) {
    EXPECT_FLOAT_EQ(weightedWinRatio(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(weightedWinRatio(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(weightedWinRatio(3, 1), 0.5625f);
    EXPECT_FLOAT_EQ(weightedWinRatio(0, 4), 0.0f);

    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    // The arguments are wins, losses and team kills. The score is 3 - 1 = 2, and the ratio 0.5625
    // is reported as 56 percent.
    tank.changeScore(3, 1, 2);
    EXPECT_EQ(tank.getWinRatioPercent(), 56);
    EXPECT_EQ(tank.getScore(), 2);
    EXPECT_EQ(tank.getTeamKills(), 2);
    // Scores come from the server and may be anything: a negative count of games has no ratio.
    tank.changeScore(-10, 0, 0);
    EXPECT_EQ(tank.getWinRatioPercent(), 0);
}

// Overlong names are cut to 31 and 127 characters, not refused. The world weapon is a player
// without any scene nodes, so code that handles players in general has to expect null from the
// three node getters.
TEST_F(PlayerTest, IdentityIsBoundedAndTheWorldWeaponHasNoNodes) {
    const std::string longName(40, 'c');
    const std::string longMail(200, 'm');
    NetPlayer tank(7, TeamId::BlueTeam, longName, longMail, PlayerType::ComputerPlayer);
    EXPECT_EQ(std::string(tank.getCallSign()), std::string(31, 'c'));
    EXPECT_EQ(std::string(tank.getEmailAddress()), std::string(127, 'm'));
    EXPECT_EQ(tank.getPlayerType(), PlayerType::ComputerPlayer);
    EXPECT_EQ(&tank.getFlag(), &Flags::Null);
    EXPECT_NE(tank.getTankNode(), nullptr);
    EXPECT_NE(tank.getCrossingNode(), nullptr);
    EXPECT_NE(tank.getPausedSphere(), nullptr);

    WorldWeaponPlayer weapon;
    EXPECT_EQ(weapon.getId(), 253);
    EXPECT_EQ(weapon.getTeam(), TeamId::RogueTeam);
    EXPECT_EQ(std::string(weapon.getCallSign()), "world weapon");
    EXPECT_EQ(weapon.getPlayerType(), PlayerType::ComputerPlayer);
    EXPECT_EQ(weapon.getTankNode(), nullptr);
    EXPECT_EQ(weapon.getCrossingNode(), nullptr);
    EXPECT_EQ(weapon.getPausedSphere(), nullptr);
    RecordingSceneIndex scene;
    // Alive, so that the lack of nodes and not a dead status is what keeps it out of the scene.
    // Neither of the two calls below may touch a missing node.
    weapon.setStatus(kAlive);
    weapon.addPlayerToScene(scene, TeamId::RogueTeam, true);
    weapon.setBodyHidden(true);
    EXPECT_TRUE(scene.moving.empty());
}

// The flag scales the radius and the distance from the tank's centre to the muzzle by the same
// factor, while the muzzle's height stays as it is. Narrow leaves both unchanged.
TEST_F(PlayerTest, SizesAndMuzzleFollowTheFlag) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    // Facing north from x = 10, the muzzle's distance shows up in y alone. The cosine of this
    // heading is not exactly zero, hence the tolerance on x.
    tank.move(Vec3(10.0f, 0.0f, 0.0f), kPi / 2.0f);
    const float radius = VariableCache::tankRadius;
    struct Case {
        const FlagKind* flag;
        float factor;
    };
    for (const Case& c : {Case{&Flags::Null, 1.0f}, Case{&Flags::Obesity, rule("_obeseFactor")},
                          Case{&Flags::Tiny, rule("_tinyFactor")},
                          Case{&Flags::Thief, rule("_thiefTinyFactor")}, Case{&Flags::Narrow, 1.0f}}) {
        tank.setFlag(*c.flag);
        EXPECT_FLOAT_EQ(tank.getRadius(), radius * c.factor) << c.flag->name;
        const Vec3 muzzle = tank.getMuzzle();
        EXPECT_NEAR(muzzle.x, 10.0f, 1e-5f) << c.flag->name;
        EXPECT_FLOAT_EQ(muzzle.y, rule("_muzzleFront") * c.factor) << c.flag->name;
        EXPECT_FLOAT_EQ(muzzle.z, rule("_muzzleHeight")) << c.flag->name;
    }
}

// Rogues are enemies even of each other, while tanks of one coloured team are not. In a rabbit
// chase rogues stop being enemies among themselves.
TEST_F(PlayerTest, EnemiesByTeamAndRogues) {
    const auto rogue = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RogueTeam);
    const auto otherRogue = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RogueTeam);
    const auto red = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RedTeam);
    const auto otherRed = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RedTeam);
    const auto green = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::GreenTeam);
    EXPECT_TRUE(rogue->isEnemy(*otherRogue));
    EXPECT_FALSE(red->isEnemy(*otherRed));
    EXPECT_TRUE(red->isEnemy(*green));
    EXPECT_TRUE(rogue->isEnemy(*red));

    // The tanks made above are asked again under another game style, so the answer depends on the
    // world at the time of the call and not on anything stored in the tank.
    CurrentWorld rabbitChase(
        [](WorldDecoder& d) { d.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase)); });
    EXPECT_FALSE(rogue->isEnemy(*otherRogue));
    EXPECT_TRUE(rogue->isEnemy(*red));
}

TEST_F(PlayerTest, BackingTankIsPredictedAlongItsTravel) {
    // Facing east, moving west: the base speed is negative and the travel direction points west.
    const auto tank = tankAt(Vec3(0.0f), 0.0f, Vec3(-10.0f, 0.0f, 0.0f), 0.0f, kAlive);
    const Prediction p = predictAt(*tank, 101.0);
    EXPECT_NEAR(p.position.x, -10.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.x, -10.0f, 1e-4f);
    // The tank backs up; its heading is not turned round to match the travel.
    EXPECT_FLOAT_EQ(p.azimuth, 0.0f);
    EXPECT_TRUE(p.responding);
}

// Speed 10 at 1 rad/s gives a circle of radius 10 / 1 = 10 round the point (0, 10). After pi / 2
// seconds the tank is at (10, 10), and after pi seconds at (0, 20).
TEST_F(PlayerTest, TurningTankIsPredictedAlongAnArc) {
    const auto tank = tankAt(Vec3(0.0f), 0.0f, Vec3(10.0f, 0.0f, 0.0f), 1.0f, kAlive);
    const Prediction half = predictAt(*tank, 100.0 + kPi / 2.0);
    EXPECT_NEAR(half.position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(half.position.y, 10.0f, 1e-3f);
    // The velocity is that of the heading at the previous prediction (here the base).
    EXPECT_NEAR(half.velocity.x, 10.0f, 1e-4f);
    EXPECT_NEAR(half.velocity.y, 0.0f, 1e-4f);

    const Prediction p = predictAt(*tank, 100.0 + kPi);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 20.0f, 1e-3f);
    EXPECT_NEAR(p.azimuth, kPi, 1e-5f);
    // The prediction before left the heading at pi / 2, so the velocity points north although the
    // azimuth has already reached pi.
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, 10.0f, 1e-3f);
}

// In 3 seconds the speed of 7 and the turn rate of 2 would have moved and turned the tank, yet
// position and heading stay at the base. The velocity is still reported as it was.
TEST_F(PlayerTest, PausedTankStaysAtItsBase) {
    const auto tank =
        tankAt(Vec3(3.0f, 4.0f, 5.0f), 1.0f, Vec3(0.0f, 7.0f, 0.0f), 2.0f, kAlive | PlayerStatus::Paused);
    const Prediction p = predictAt(*tank, 103.0);
    EXPECT_EQ(p.position, Vec3(3.0f, 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(p.azimuth, 1.0f);
    EXPECT_NEAR(p.velocity.y, 7.0f, 1e-5f);
}

// Each step first changes the velocity by 9.8 * dt and then moves by the new velocity. Two steps
// of 0.1 s reach -0.98 and -1.96, so the fall is 0.098 + 0.196 = 0.294.
TEST_F(PlayerTest, FallIsIntegratedBetweenPredictions) {
    const auto tank = tankAt(Vec3(0.0f, 0.0f, 10.0f), 0.0f, Vec3(0.0f), 0.5f, kAlive | PlayerStatus::Falling);
    // The result is dropped, but the call is needed: it is the first of the two steps and leaves
    // its velocity and height for the next.
    predictAt(*tank, 100.1);
    const Prediction p = predictAt(*tank, 100.2);
    EXPECT_NEAR(p.velocity.z, -1.96f, 1e-4f);
    EXPECT_NEAR(p.position.z, 10.0f - 0.294f, 1e-4f);
    // A living tank keeps turning in the air.
    EXPECT_NEAR(p.azimuth, 0.1f, 1e-5f);

    // Predicted once, over the same time, it has fallen less: the height depends on how often.
    setFrameTime(100.0);
    // A single step of 0.2 s moves the whole time at the final velocity: 1.96 * 0.2 = 0.392.
    const auto once = tankAt(Vec3(0.0f, 0.0f, 10.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive | PlayerStatus::Falling);
    EXPECT_NEAR(predictAt(*once, 100.2).position.z, 10.0f - 0.392f, 1e-4f);
}

// In half a second the downward velocity grows from 10 to 14.9 and would carry the tank 7.45 down
// from a height of 1. It is stopped at the floor instead and its vertical velocity is cleared,
// while the drift north still gives 5 * 0.5 = 2.5.
TEST_F(PlayerTest, RemoteFallLandsAndContinuesOnTheGround) {
    // Facing east but drifting north while it falls.
    const auto tank =
        tankAt(Vec3(0.0f, 0.0f, 1.0f), 0.0f, Vec3(0.0f, 5.0f, -10.0f), 0.0f, kAlive | PlayerStatus::Falling);
    setFrameTime(100.5);
    tank->applyPrediction();
    EXPECT_EQ(tank->getPosition().z, 0.0f);
    EXPECT_EQ(tank->getVelocity().z, 0.0f);
    EXPECT_NEAR(tank->getPosition().y, 2.5f, 1e-4f);

    // From now on the ground mode applies, along the heading.
    setFrameTime(101.0);
    tank->applyPrediction();
    // The ground mode reckons from the base taken at 100, not from the landing point. A full
    // second at speed 5 along the heading gives x = 5, and the 2.5 drifted north are gone again.
    EXPECT_NEAR(tank->getPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(tank->getPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(tank->getPosition().z, 0.0f);
    EXPECT_EQ(tank->getVelocity().z, 0.0f);

    // With Burrow the floor is the burrow's depth.
    const auto burrower =
        tankAt(Vec3(0.0f, 0.0f, 0.0f), 0.0f, Vec3(0.0f, 0.0f, -10.0f), 0.0f, kAlive | PlayerStatus::Falling);
    // Given after the base was taken: the floor depends on the flag held when the prediction is
    // applied.
    burrower->setFlag(Flags::Burrow);
    setFrameTime(101.5);
    burrower->applyPrediction();
    EXPECT_FLOAT_EQ(burrower->getPosition().z, rule("_burrowDepth"));
}

// The limit lies at 5 seconds after the base, so 4.9 is still responding and 5.1 is not. The mark
// is renewed by applyPrediction, which is why each change of the clock is followed by that call.
TEST_F(PlayerTest, SilentTankIsNotRespondingWhileAlive) {
    const auto tank = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    setFrameTime(104.9);
    tank->applyPrediction();
    EXPECT_FALSE(tank->isNotResponding());
    setFrameTime(105.1);
    tank->applyPrediction();
    EXPECT_TRUE(tank->isNotResponding());

    const auto exploding = tankAt(Vec3(0.0f, 0.0f, 5.0f), 0.0f, Vec3(0.0f), 0.0f,
                                  PlayerStatus::Exploding | PlayerStatus::Falling, TeamId::RedTeam);
    setFrameTime(110.0);
    exploding->applyPrediction();
    EXPECT_FALSE(exploding->isNotResponding());

    // A dead tank is not moved at all.
    const auto dead = tankAt(Vec3(1.0f, 2.0f, 3.0f), 0.0f, Vec3(5.0f, 0.0f, 0.0f), 0.0f, 0);
    setFrameTime(111.0);
    dead->applyPrediction();
    EXPECT_EQ(dead->getPosition(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(PlayerTest, StalenessDecidesWhenAStateGoesOut) {
    // Dead, with a dead base: nothing to send.
    const auto dead = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, 0);
    // Fifty seconds pass, far more than the one second after which a living tank sends again.
    setFrameTime(150.0);
    EXPECT_FALSE(dead->isPredictionStale());

    // A change of the paused bit goes out at once, even inside the throttle interval.
    const auto pausing = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    // Set after tankAt took its base, so the paused bit now differs from the one in the base.
    pausing->setStatus(kAlive | PlayerStatus::Paused);
    setFrameTime(100.001);
    EXPECT_TRUE(pausing->isPredictionStale());

    // A living tank sends at least once a second.
    setFrameTime(100.0);
    const auto still = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    setFrameTime(100.5);
    EXPECT_FALSE(still->isPredictionStale());
    // The limit is inclusive: exactly one second after the base is already stale.
    setFrameTime(101.0);
    EXPECT_TRUE(still->isPredictionStale());

    // Off its prediction, but inside 1 / _updateThrottleRate: held back; without a throttle it goes.
    setFrameTime(100.0);
    const auto moved = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    // Moved after the base was taken, which leaves the tank one unit from where it is predicted.
    moved->move(Vec3(1.0f, 0.0f, 0.0f), 0.0f);
    // At a rate of 30 the interval is 1 / 30 = 0.033 s, so 0.02 s lies inside it and the 0.04 s
    // tried below lies outside.
    setFrameTime(100.02);
    EXPECT_FALSE(moved->isPredictionStale());
    // A rate of 0 means no interval at all, not an endless one.
    setRule("_updateThrottleRate", "0");
    EXPECT_TRUE(moved->isPredictionStale());
    // Back to 30, so that the last check passes because of the time elapsed and not for lack of a
    // throttle.
    setRule("_updateThrottleRate", "30");
    setFrameTime(100.04);
    EXPECT_TRUE(moved->isPredictionStale());
}

// The heading stored in the tank is wrapped and the predicted one is not, and the two are compared
// as they are. A tank that turns past 2 pi therefore sends one state early, even when it is
// exactly on course.
TEST_F(PlayerTest, StalenessComparesHeadingsUnwrapped) {
    // Turning at 1 rad/s, 0.05 s after the base: exactly where predicted.
    const auto turning = tankAt(Vec3(0.0f), 6.2f, Vec3(0.0f), 1.0f, kAlive);
    setFrameTime(100.05);
    turning->move(Vec3(0.0f), 6.25f);
    EXPECT_FALSE(turning->isPredictionStale());

    // The same turn across 2 pi: the stored heading wraps, the predicted one does not.
    setFrameTime(100.0);
    const auto crossing = tankAt(Vec3(0.0f), 6.26f, Vec3(0.0f), 1.0f, kAlive);
    setFrameTime(100.05);
    crossing->move(Vec3(0.0f), 6.31f);
    // The prediction says 6.26 + 0.05 = 6.31 while the tank holds 6.31 - 6.2831855 = 0.027, almost
    // a full turn apart.
    EXPECT_TRUE(crossing->isPredictionStale());
}

// Sender and receiver must reckon alike from one record. A record that ends too soon is dropped as
// a whole, so a tank is never left with half a state.
TEST_F(PlayerTest, StateRoundTripsAndShortRecordChangesNothing) {
    const auto sender = tankAt(Vec3(1.0f, 2.0f, 3.0f), 0.5f, Vec3(4.0f, 5.0f, 0.0f), 0.25f, kAlive);
    // Exactly one record long, so ok() after packing also shows that the record fits its stated
    // size.
    std::array<std::uint8_t, PlayerStateRecord::kWireSize> bytes{};
    WireWriter out(bytes);
    setFrameTime(100.5);
    sender->packState(out);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(sender->getStateOrder(), 1);
    // Packing took the sent state as the sender's own base.
    EXPECT_FALSE(sender->isPredictionStale());

    NetPlayer receiver(2, TeamId::RedTeam, "receiver", "", PlayerType::TankPlayer);
    // Read while the clock still stands at the time of packing. Both tanks thus have their base at
    // 100.5, and their predictions one second later can be compared for exact equality.
    WireReader in(bytes);
    receiver.unpackState(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(receiver.getState(), sender->getState());
    const Prediction fromSender = predictAt(*sender, 101.5);
    const Prediction fromReceiver = predictAt(receiver, 101.5);
    EXPECT_EQ(fromSender.position, fromReceiver.position);
    EXPECT_EQ(fromSender.azimuth, fromReceiver.azimuth);

    // Only the first 20 bytes are offered, so the reader runs out within the record and reports it
    // through ok().
    WireReader shortIn(std::span<const std::uint8_t>(bytes).first(20));
    NetPlayer untouched(3, TeamId::RedTeam, "untouched", "", PlayerType::TankPlayer);
    untouched.unpackState(shortIn);
    EXPECT_FALSE(shortIn.ok());
    // The order number and the position are as they were in a new tank, so nothing read before the
    // end was kept.
    EXPECT_EQ(untouched.getStateOrder(), 0);
    EXPECT_EQ(untouched.getPosition(), Vec3(0.0f));
}

// With a status of 0 neither call leaves a trace, which protects a dead tank from messages that
// arrive late.
TEST_F(PlayerTest, ExplodeAndTeleportOnlyWhileAlive) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    tank.setExplode(Timestamp(5.0));
    tank.setTeleport(Timestamp(5.0), 1, 2);
    EXPECT_EQ(tank.getStatus(), 0);

    tank.setStatus(kAlive | PlayerStatus::Paused);
    tank.setTeleport(Timestamp(6.0), 3, 4);
    EXPECT_TRUE(tank.isTeleporting());
    EXPECT_EQ(tank.getTeleportFrom(), 3);
    EXPECT_EQ(tank.getTeleportTo(), 4);
    tank.setExplode(Timestamp(7.0));
    // Exploding clears the alive and paused bits and adds falling, but leaves a teleport in
    // progress as it is.
    EXPECT_EQ(tank.getStatus(), PlayerStatus::Teleporting | PlayerStatus::Exploding | PlayerStatus::Falling);
    EXPECT_EQ(tank.getExplodeTime() - Timestamp(7.0), 0.0f);
}

TEST_F(PlayerTest, LivingTankIsDrawnBySizeWithBubbleWhenPausedOrSilent) {
    const auto tank = tankAt(Vec3(5.0f, 6.0f, 0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    RecordingSceneIndex scene;
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    // The tank keeps one node for its whole life, so this reference shows the effect of each later
    // addPlayerToScene.
    TankSceneNode& node = *tank->getTankNode();
    EXPECT_TRUE(scene.holds(&node));
    EXPECT_TRUE(scene.spheres.empty());
    EXPECT_EQ(node.getSize(), TankSize::Normal);
    EXPECT_FALSE(node.isClipping());
    EXPECT_EQ(node.getExplosionProgress(), 0.0f);
    const Vec3& red = teamTankColor(TeamId::RedTeam);
    EXPECT_EQ(node.getColor(), (std::array<float, 3>{red.x, red.y, red.z}));
    EXPECT_EQ(node.getAlpha(), 1.0f);

    struct Case {
        const FlagKind* flag;
        TankSize size;
    };
    // Thief has a size of its own and is not drawn as Tiny. A flag such as HighSpeed, which does
    // not change the size, brings the node back to normal after the ones before it.
    for (const Case& c : {Case{&Flags::Obesity, TankSize::Obese}, Case{&Flags::Tiny, TankSize::Tiny},
                          Case{&Flags::Narrow, TankSize::Narrow}, Case{&Flags::Thief, TankSize::Thief},
                          Case{&Flags::HighSpeed, TankSize::Normal}}) {
        tank->setFlag(*c.flag);
        scene.clearMoving();
        tank->addPlayerToScene(scene, TeamId::RedTeam, true);
        EXPECT_EQ(node.getSize(), c.size) << c.flag->name;
    }

    // Drawn as another team asks: a green look for a red tank.
    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::GreenTeam, true);
    const Vec3& green = teamTankColor(TeamId::GreenTeam);
    EXPECT_EQ(node.getColor(), (std::array<float, 3>{green.x, green.y, green.z}));
    // The team passed in decides the look only; the tank's own team stays what it was.
    EXPECT_EQ(tank->getTeam(), TeamId::RedTeam);

    tank->setStatus(kAlive | PlayerStatus::Paused);
    // The spheres have to be emptied along with the nodes, or the count of one in the last check
    // would include this bubble.
    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    ASSERT_EQ(scene.spheres.size(), 1u);
    EXPECT_EQ(scene.spheres[0], tank->getPausedSphere());
    // The bubble is half as wide again as the tank, black and half transparent.
    EXPECT_FLOAT_EQ(tank->getPausedSphere()->getRadius(), 1.5f * VariableCache::tankRadius);
    EXPECT_EQ(tank->getPausedSphere()->getColor(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.5f}));

    // Silent for longer than _notRespondingTime: the bubble too.
    tank->setStatus(kAlive);
    // Six seconds after the base and thus past the limit of five. The prediction must be applied
    // before drawing, since that is what marks the tank as silent.
    setFrameTime(106.0);
    tank->applyPrediction();
    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_EQ(scene.spheres.size(), 1u);
}

// The progress is the time since the explosion divided by 5 seconds: 2.5 / 5 = 0.5. It stops at 1,
// and the tank goes on being drawn for as long as it is above the ground.
TEST_F(PlayerTest, ExplodingTankShowsItsProgressUntilItReachesTheGround) {
    const auto tank = tankAt(Vec3(0.0f, 0.0f, 2.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    tank->setExplode(Timestamp(100.0));
    RecordingSceneIndex scene;
    setFrameTime(102.5);
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_TRUE(scene.holds(tank->getTankNode()));
    EXPECT_FLOAT_EQ(tank->getTankNode()->getExplosionProgress(), 0.5f);

    setFrameTime(120.0);
    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_FLOAT_EQ(tank->getTankNode()->getExplosionProgress(), 1.0f);

    // Reaching height 0 removes the exploding tank from the scene, not the end of its progress.
    tank->move(Vec3(0.0f), 0.0f);
    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_TRUE(scene.moving.empty());

    tank->setStatus(0);
    // Raised off the ground again, so that the missing alive and exploding bits are the only
    // reason left for not drawing it.
    tank->move(Vec3(0.0f, 0.0f, 2.0f), 0.0f);
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_TRUE(scene.moving.empty());
}

TEST_F(PlayerTest, BurrowedTankIsClippedAtTheGround) {
    const auto tank = tankAt(Vec3(0.0f, 0.0f, -1.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    tank->setFlag(Flags::Burrow);
    RecordingSceneIndex scene;
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    ASSERT_TRUE(tank->getTankNode()->isClipping());
    // The plane z = 0 with its normal pointing up, which hides the part below the ground.
    EXPECT_EQ(tank->getTankNode()->getClipPlane(), (std::array<double, 4>{0.0, 0.0, 1.0, 0.0}));

    tank->move(Vec3(0.0f), 0.0f);
    // Clipping is decided anew on each call: on the ground it is switched off again although the
    // flag is still carried.
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_FALSE(tank->getTankNode()->isClipping());
}

// The tank stands at the teleporter's own position, so its body reaches through the field. It is
// clipped there, and the crossing node takes the same plane.
TEST_F(PlayerTest, TankInATeleporterIsClippedAndFadedByItsField) {
    CurrentWorld world([](WorldDecoder& d) {
        d.addTeleporter(Teleporter(Vec3(0.0f), 0.0f, 1.0f, 10.0f, 10.0f, 1.0f, false, false));
    });
    const auto tank = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive | PlayerStatus::CrossingWall);
    RecordingSceneIndex scene;
    // With the last argument false the tank is still clipped, but the crossing node is not added.
    tank->addPlayerToScene(scene, TeamId::RedTeam, false);
    EXPECT_FALSE(scene.holds(tank->getCrossingNode()));
    ASSERT_TRUE(tank->getTankNode()->isClipping());

    scene.clearMoving();
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_TRUE(scene.holds(tank->getCrossingNode()));
    const auto& plane = tank->getCrossingNode()->getCrossingPlane();
    const auto& clip = tank->getTankNode()->getClipPlane();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(static_cast<float>(clip[i]), plane[i]);
    // The field's normal lies along x; which of its two sides it points to is left open.
    EXPECT_NEAR(std::fabs(plane[0]), 1.0f, 1e-5f);

    // Sets the alpha from the distance to the field. A proximity of 1 gives 1 - 0.75 = 0.25, and 0
    // leaves the tank opaque.
    tank->updateTankTransparency();
    EXPECT_GT(tank->teleporterProximity(), 0.0f);
    EXPECT_FLOAT_EQ(tank->getTankNode()->getAlpha(), 1.0f - 0.75f * tank->teleporterProximity());

    // The colour step keeps the fade.
    const float faded = tank->getTankNode()->getAlpha();
    scene.clearMoving();
    // Adding the tank to the scene also colours its node, and this must not put the alpha back to
    // 1.
    tank->addPlayerToScene(scene, TeamId::RedTeam, true);
    EXPECT_FLOAT_EQ(tank->getTankNode()->getAlpha(), faded);
    EXPECT_LT(faded, 1.0f);

    // Zoned, it is faint whatever is near.
    tank->setFlag(Flags::PhantomZone);
    tank->setStatus(kAlive | PlayerStatus::FlagActive);
    // The transparency step works out the alpha and the colour step keeps it, so they run in this
    // order.
    tank->updateTankTransparency();
    tank->updateTankColor(TeamId::RedTeam);
    EXPECT_FLOAT_EQ(tank->getTankNode()->getAlpha(), 0.25f);

    // Out of the zone and away from the field it is opaque again.
    tank->setFlag(Flags::Null);
    tank->setStatus(kAlive);
    tank->move(Vec3(100.0f, 100.0f, 0.0f), 0.0f);
    tank->updateTankTransparency();
    tank->updateTankColor(TeamId::RedTeam);
    EXPECT_FLOAT_EQ(tank->getTankNode()->getAlpha(), 1.0f);

    // A tank that never takes the transparency step, as the user's own, is opaque in the field
    // and half so while zoned.
    const auto own = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive);
    // Without updateTankTransparency the colour step chooses the alpha by itself, and the
    // teleporter at the same place has no effect on it.
    own->updateTankColor(TeamId::RedTeam);
    EXPECT_FLOAT_EQ(own->getTankNode()->getAlpha(), 1.0f);
    own->setFlag(Flags::PhantomZone);
    own->setStatus(kAlive | PlayerStatus::FlagActive);
    own->updateTankColor(TeamId::RedTeam);
    EXPECT_FLOAT_EQ(own->getTankNode()->getAlpha(), 0.5f);
}

// In a rabbit chase a hunter is drawn orange even when its own team's look is asked for.
TEST_F(PlayerTest, HuntersLookOrangeInARabbitChase) {
    CurrentWorld world(
        [](WorldDecoder& d) { d.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase)); });
    const auto hunter = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RedTeam);
    hunter->updateTankColor(TeamId::RedTeam);
    EXPECT_EQ(hunter->getTankNode()->getColor(), (std::array<float, 3>{1.0f, 0.5f, 0.0f}));
    // No colour step is asked for here: a new tank's node already carries the colour of its team.
    const auto rabbit = tankAt(Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f, kAlive, TeamId::RabbitTeam);
    const Vec3& white = teamTankColor(TeamId::RabbitTeam);
    EXPECT_EQ(rabbit->getTankNode()->getColor(), (std::array<float, 3>{white.x, white.y, white.z}));
}

} // namespace
} // namespace vorlak
