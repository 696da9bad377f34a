// Shots that hit a robot: a Thief's takes its flag on the user's link and leaves it alive, any
// other kills it and is reported on the robot's own link.

#include "SurroundingsFixture.h"

#include "GlTestWindow.h"
#include "network/Messages.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/shots/ShotInstance.h"

#include <gtest/gtest.h>

namespace vorlak::test {
namespace {

constexpr std::uint8_t kShooterId = 4;
constexpr std::uint8_t kRobotId = 6;
constexpr std::uint16_t kShotId = 0x0100;

class RobotHitTest : public SurroundingsTest {
protected:
    void SetUp() override {
        // Shots draw with pictures from the texture library, which needs a GL context.
        if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display";
        SurroundingsTest::SetUp();
    }

    void TearDown() override {
        robotCrew().robots.clear();
        robotServer.reset();
        SurroundingsTest::TearDown();
    }

    /// A robot of this program at the world's middle, on its own link, spawned at the frame time.
    BotPlayer& spawnRobot() {
        robotCrew().robots.clear();
        robotServer = std::make_unique<ScriptedServer>();
        Robot entry;
        entry.link = std::make_unique<ServerLink>(robotServer->address(), robotServer->port());
        EXPECT_TRUE(robotServer->waitForClient());
        entry.tank = std::make_unique<BotPlayer>(kRobotId, "me00", entry.link.get(), "");
        BotPlayer& robot = *entry.tank;
        robotCrew().robots.push_back(std::move(entry));
        robot.changeTeam(TeamId::RedTeam);
        robot.restart(Vec3(0.0f), 0.0f);
        return robot;
    }

    /// A shot from 45 units west of the robot flying east at it, fired at frame time 100; the
    /// robot, spawned at 100, steps to 100.5.
    ShotInstance& fireAtRobot(BotPlayer& robot, const FlagKind& flag) {
        FireRecord record;
        record.shot.playerId = kShooterId;
        record.shot.shotId = kShotId;
        record.shot.position = Vec3(-45.0f, 0.0f, 1.57f);
        record.shot.velocity = Vec3(100.0f, 0.0f, 0.0f);
        record.shot.team = TeamId::GreenTeam;
        record.flag = &flag;
        record.lifetime = 3.5f;
        setFrameTime(100.0);
        auto& shooter = static_cast<NetPlayer&>(**world->getPlayerSlot(kShooterId));
        shooter.addShot(record);
        // A beam lives a fraction of a second; a bolt needs the half second to arrive.
        shooter.updateShots(&flag == &Flags::Thief ? 0.05f : 0.5f);
        setFrameTime(100.5);
        robot.update();
        return *shooter.getShot(kShotId);
    }

    static std::vector<int> codesOf(ScriptedServer& at) {
        std::vector<int> codes;
        while (auto frame = at.receiveFrame(300)) codes.push_back(frame->code);
        return codes;
    }

    std::unique_ptr<ScriptedServer> robotServer;
};

TEST_F(RobotHitTest, AThiefTakesTheFlagOnTheUsersLinkAndLeavesTheRobotAlive) {
    struct Case {
        const char* name;
        const FlagKind* carried;
        const FlagKind* shot;
        bool survives;
        std::vector<int> onUserLink;
        std::vector<int> onRobotLink;
    };
    const std::vector<Case> cases{
        {"a thief and a flag",
         &Flags::HighSpeed,
         &Flags::Thief,
         true,
         {toWire(MessageCode::TransferFlag)},
         {}},
        {"a thief and no flag", &Flags::Null, &Flags::Thief, true, {}, {}},
        {"a plain shot",
         &Flags::Null,
         &Flags::Null,
         false,
         {},
         {toWire(MessageCode::ShotEnd), toWire(MessageCode::Killed)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFrameTime(100.0);
        makeWorld();
        addRemote(kShooterId, Vec3(-50.0f, 0.0f, 0.0f));
        spawnUser(Vec3(200.0f, 200.0f, 0.0f));
        BotPlayer& robot = spawnRobot();
        robot.setFlag(*c.carried);
        ShotInstance& shot = fireAtRobot(robot, *c.shot);
        ASSERT_FALSE(shot.isExpired());

        checkRobotEvents(robot);
        EXPECT_EQ(robot.isAlive(), c.survives);
        EXPECT_TRUE(shot.isExpired()) << "the shooter's shot ends here";
        // A thief's robot keeps its flag until the server moves it.
        EXPECT_EQ(&robot.getFlag(), c.carried);
        const auto userFrames = received(300);
        std::vector<int> userCodes;
        for (const Frame& frame : userFrames) userCodes.push_back(frame.code);
        EXPECT_EQ(userCodes, c.onUserLink);
        if (!userFrames.empty()) {
            const auto transfer = toServer::TransferFlag::read(WireReader(userFrames[0].payload));
            ASSERT_TRUE(transfer);
            EXPECT_EQ(transfer->fromId, kRobotId);
            EXPECT_EQ(transfer->toId, kShooterId);
        }
        EXPECT_EQ(codesOf(*robotServer), c.onRobotLink);
    }
}

} // namespace
} // namespace vorlak::test
