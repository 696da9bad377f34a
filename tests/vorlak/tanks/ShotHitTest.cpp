// Shots that hit the user's tank: what is reported, who dies, what a Shield, a Thief, Cloaking and the
// Phantom Zone change, and which team the message gives the killer.

#include "SurroundingsFixture.h"

#include "GlTestWindow.h"
#include "network/Messages.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

using test::Frame;
using test::setFrameTime;

class ShotHitTest : public test::SurroundingsTest {
protected:
    void SetUp() override {
        // Shots draw with pictures from the texture library, which needs a GL context.
        if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display";
        SurroundingsTest::SetUp();
    }

    /// A fresh world with player 4 fifty units west of the user's tank, which comes alive at the
    /// origin at frame time 100.
    UserPlayer& spawnUserEastOfPlayer4() {
        makeWorld();
        addRemote(4, Vec3(-50.0f, 0.0f, 0.0f));
        setFrameTime(100.0);
        return spawnUser();
    }

    /// A shot from 45 units west of the user's tank, fired at frame time 100 and flying east at it,
    /// that crosses the tank in the next half second; the tank's step to 100.5 follows.
    ShotInstance& fireAtUser(std::uint8_t shooterId, std::uint16_t shotId, const FlagKind& flag,
                             TeamId team = TeamId::GreenTeam) {
        // A beam lives a fraction of a second; a bolt needs the half second to arrive.
        const float flight = &flag == &Flags::Thief || &flag == &Flags::Laser ? 0.05f : 0.5f;
        FireRecord record;
        record.shot.playerId = shooterId;
        record.shot.shotId = shotId;
        record.shot.position = Vec3(-45.0f, 0.0f, 1.57f);
        record.shot.velocity = Vec3(100.0f, 0.0f, 0.0f);
        record.shot.team = team;
        record.flag = &flag;
        record.lifetime = 3.5f;
        setFrameTime(100.0);
        ShotInstance* shot = nullptr;
        if (shooterId == kWorldWeaponId) {
            world->worldWeaponPlayer().addShot(record);
            world->worldWeaponPlayer().updateShots(flight);
            shot = world->worldWeaponPlayer().getShot(shotId);
        } else {
            auto& shooter = static_cast<NetPlayer&>(**world->getPlayerSlot(shooterId));
            shooter.addShot(record);
            shooter.updateShots(flight);
            shot = shooter.getShot(shotId);
        }
        setFrameTime(100.5);
        playingState().localTank->update();
        return *shot;
    }

    static std::vector<int> codes(const std::vector<Frame>& frames) {
        std::vector<int> list;
        for (const Frame& frame : frames) list.push_back(frame.code);
        return list;
    }
};

TEST_F(ShotHitTest, ShotKillsTheTankAndEndsThere) {
    for (const std::uint8_t shooterId : {std::uint8_t{4}, kWorldWeaponId}) {
        UserPlayer& tank = spawnUserEastOfPlayer4();
        ShotInstance& shot = fireAtUser(shooterId, 0x0301, Flags::Null);
        checkLocalTankEvents();
        EXPECT_TRUE(tank.isExploding()) << int(shooterId);
        EXPECT_EQ(tank.getLosses(), 1) << int(shooterId);
        EXPECT_TRUE(shot.isExpired()) << int(shooterId);

        const auto frames = received(500);
        ASSERT_EQ(codes(frames),
                  (std::vector<int>{toWire(MessageCode::ShotEnd), toWire(MessageCode::Killed)}))
            << int(shooterId);
        const auto ended = ShotEnd::read(WireReader(frames[0].payload));
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->shooterId, shooterId);
        EXPECT_EQ(ended->shotId, 0x0301);
        EXPECT_EQ(ended->reason, 1);
        const Kill kill = readKill(frames[1]);
        EXPECT_EQ(kill.killer, shooterId);
        EXPECT_EQ(kill.reason, 1);
        EXPECT_EQ(kill.shotId, 0x0301);
    }
}

TEST_F(ShotHitTest, ACloakedTankIsProofAgainstLasersAndAZonedOneAgainstAllButTwoKinds) {
    struct Case {
        const FlagKind* carried;
        bool active;
        const FlagKind* shot;
        bool dies;
    };
    for (const Case& c : {
             Case{&Flags::Null, false, &Flags::Laser, true},
             Case{&Flags::Cloaking, false, &Flags::Laser, false},
             Case{&Flags::Cloaking, false, &Flags::Null, true},
             Case{&Flags::PhantomZone, false, &Flags::Null, true},
             Case{&Flags::PhantomZone, true, &Flags::Null, false},
             Case{&Flags::PhantomZone, true, &Flags::Laser, false},
             Case{&Flags::PhantomZone, true, &Flags::SuperBullet, true},
         }) {
        UserPlayer& tank = spawnUserEastOfPlayer4();
        tank.setFlag(*c.carried);
        if (c.active) tank.setStatus(tank.getStatus() | PlayerStatus::FlagActive);
        fireAtUser(4, 0x0100, *c.shot);
        checkLocalTankEvents();
        EXPECT_EQ(tank.isExploding(), c.dies)
            << c.carried->name << (c.active ? " (zoned) " : " ") << c.shot->name;
    }
}

TEST_F(ShotHitTest, ShieldTakesTheShotAndIsLost) {
    UserPlayer& tank = spawnUserEastOfPlayer4();
    tank.setFlag(Flags::Shield);
    ShotInstance& shot = fireAtUser(4, 0x0100, Flags::Null);
    checkLocalTankEvents();
    EXPECT_TRUE(tank.isAlive());
    EXPECT_EQ(tank.getLosses(), 0);
    EXPECT_EQ(&tank.getFlag(), &Flags::Null);
    EXPECT_TRUE(shot.isExpired());
    EXPECT_EQ(codes(received(500)),
              (std::vector<int>{toWire(MessageCode::ShotEnd), toWire(MessageCode::DropFlag)}));

    // Asked directly, the blow-up says the shield absorbed it; without a shot it cannot have.
    tank.setFlag(Flags::Shield);
    EXPECT_TRUE(blowUpTank(tank, BlowUpReason::GotShot, 4, &shot));
    tank.setFlag(Flags::Shield);
    EXPECT_FALSE(blowUpTank(tank, BlowUpReason::GotShot, 4, nullptr));
    EXPECT_TRUE(tank.isAlive());
    // A Shield does not help against being run over.
    tank.setFlag(Flags::Shield);
    EXPECT_FALSE(blowUpTank(tank, BlowUpReason::GotRunOver, 4, nullptr));
    EXPECT_TRUE(tank.isExploding());
}

TEST_F(ShotHitTest, ThiefTakesTheFlagAndLeavesTheTank) {
    UserPlayer& tank = spawnUserEastOfPlayer4();
    tank.setFlag(Flags::HighSpeed);
    ShotInstance& shot = fireAtUser(4, 0x0100, Flags::Thief);
    ASSERT_FALSE(shot.isExpired());
    checkLocalTankEvents();
    EXPECT_TRUE(tank.isAlive());
    EXPECT_TRUE(shot.isExpired());
    const auto frames = received(500);
    ASSERT_EQ(codes(frames), (std::vector<int>{toWire(MessageCode::TransferFlag)}));
    const auto transfer = toServer::TransferFlag::read(WireReader(frames[0].payload));
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->fromId, test::kUserId);
    EXPECT_EQ(transfer->toId, 4);
}

TEST_F(ShotHitTest, KillerTeamIsTheShotsTeam) {
    makeWorld();
    NetPlayer& shooter =
        addRemote(4, Vec3(-50.0f, 0.0f, 0.0f), TeamId::GreenTeam, PlayerStatus::Alive, "Bob");
    UserPlayer& tank = spawnUser(Vec3(0.0f), TeamId::RedTeam);
    // Fired while the shooter was on the user's team.
    const ShotInstance& shot = fireAtUser(4, 0x0100, Flags::Null, TeamId::RedTeam);
    EXPECT_EQ(blowUpMessage(tank, BlowUpReason::GotShot, &shooter, &shot), "Got shot by teammate Bob");
    EXPECT_EQ(blowUpMessage(tank, BlowUpReason::GotShot, &shooter, nullptr), "Got shot by Bob (Green Team)");
}

} // namespace
} // namespace vorlak
