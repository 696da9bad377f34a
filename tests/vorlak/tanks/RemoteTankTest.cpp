// Remote tanks and the world-weapon player: shots by slot, the firing point a fire record tells,
// and ending a shot by slot and salt.

#include "PlayerTestSupport.h"

#include "GlTestWindow.h"

#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

using test::CurrentWorld;
using test::rule;

// Feeds hand-built fire records to a NetPlayer and a WorldWeaponPlayer and checks what each keeps
// of them. A shot id holds its slot in the low byte and a salt in the high byte, so 0x0103 is salt
// 1 in slot 3. addShot files a record under its slot, and getShot, updateShots, finishShot and
// addShotsToScene then work on that slot. The fixture's current world gives a tank its five slots,
// and the frame clock starts at 50 so that dead reckoning has a known base.
FireRecord fireRecord(std::uint8_t playerId, std::uint16_t shotId, const Vec3& position,
                      const FlagKind& flag = Flags::Null) {
    FireRecord record;
    record.shot.playerId = playerId;
    record.shot.shotId = shotId;
    record.shot.position = position;
    record.shot.velocity = Vec3(100.0f, 0.0f, 0.0f);
    record.shot.team = TeamId::RedTeam;
    record.flag = &flag;
    record.lifetime = 3.5f;
    return record;
}

class RemoteTankTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so no test goes on with the rules or the
    // clock unset.
    void SetUp() override {
        // Shots draw with pictures from the texture library, which needs a GL context.
        if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display";
        test::resetGameRules();
        test::setFrameTime(50.0);
    }

    // Built before SetUp and destroyed after the test body, so the world stays current for as long
    // as a test's own tank or weapon exists.
    CurrentWorld world; // five shots per player
};

TEST_F(RemoteTankTest, NewerShotTakesItsSlot) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    EXPECT_EQ(tank.getMaxShots(), 5);
    tank.addShot(fireRecord(1, 0x0103, Vec3(10.0f, 0.0f, 2.0f)));
    ShotInstance* first = tank.getShot(3);
    ASSERT_NE(first, nullptr);
    tank.addShot(fireRecord(1, 0x0203, Vec3(20.0f, 0.0f, 2.0f)));
    ASSERT_NE(tank.getShot(3), nullptr);
    EXPECT_EQ(tank.getShot(3)->getShotId(), 0x0203);
    // Lookup ignores the salt: the old id 0x0103 finds the newer shot 0x0203, since both end in
    // slot 3.
    EXPECT_EQ(tank.getShot(0x0103), tank.getShot(3));
    for (int slot : {0, 1, 2, 4, 5, -1}) EXPECT_EQ(tank.getShot(slot), nullptr) << slot;

    // A slot the tank does not have: the record is dropped and the tank stays where it was.
    tank.move(Vec3(1.0f, 1.0f, 0.0f), 0.0f);
    // Slot 7 is past the last slot, 4. Had the record been taken, the tank would have jumped
    // towards x = 90.
    tank.addShot(fireRecord(1, 0x0107, Vec3(90.0f, 0.0f, 0.0f)));
    EXPECT_EQ(tank.getShot(7), nullptr);
    EXPECT_EQ(tank.getPosition(), Vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(RemoteTankTest, TankIsPutWhereItFired) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    tank.move(Vec3(0.0f), 0.0f);
    tank.setVelocity(Vec3(3.0f, 0.0f, 0.0f));
    tank.setStatus(PlayerStatus::Alive);

    struct Case {
        const FlagKind* flag;
        float factor;
    };
    // The flag scales only the forward reach of the muzzle; its height is the same for each case.
    for (const Case& c :
         {Case{&Flags::Null, 1.0f}, Case{&Flags::Obesity, rule("_obeseFactor")},
          Case{&Flags::Tiny, rule("_tinyFactor")}, Case{&Flags::Thief, rule("_thiefTinyFactor")}}) {
        // The record tells where the muzzle was, so the tank belongs behind and below that point.
        // Each record places the tank afresh, so the cases do not add up.
        tank.addShot(fireRecord(1, 0x0100, Vec3(50.0f, 10.0f, 4.0f), *c.flag));
        EXPECT_FLOAT_EQ(tank.getPosition().x, 50.0f - rule("_muzzleFront") * c.factor) << c.flag->name;
        EXPECT_FLOAT_EQ(tank.getPosition().y, 10.0f) << c.flag->name;
        EXPECT_FLOAT_EQ(tank.getPosition().z, 4.0f - rule("_muzzleHeight")) << c.flag->name;
    }

    // A shock wave starts at the tank itself, so no muzzle offset is taken off.
    tank.addShot(fireRecord(1, 0x0201, Vec3(50.0f, 10.0f, 4.0f), Flags::ShockWave));
    EXPECT_EQ(tank.getPosition(), Vec3(50.0f, 10.0f, 4.0f));

    // Dead reckoning goes on from there with the velocity the tank had.
    test::setFrameTime(51.0);
    // One second at 3 units a second from x = 50 gives 53; firing did not disturb the velocity set
    // at the start.
    tank.applyPrediction();
    EXPECT_NEAR(tank.getPosition().x, 53.0f, 1e-4f);
}

TEST_F(RemoteTankTest, ShotEndsOnlyBySlotAndSalt) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    tank.addShot(fireRecord(1, 0x0502, Vec3(10.0f, 20.0f, 2.0f)));
    // The reference stays good through the calls below because an ended shot is not removed from
    // its slot.
    ShotInstance& shot = *tank.getShot(2);
    Vec3 where(0.0f);
    EXPECT_FALSE(tank.finishShot(-1, false, where));
    EXPECT_FALSE(tank.finishShot(0x0602, false, where)); // a later shot's salt
    EXPECT_FALSE(tank.finishShot(0x0503, false, where)); // an empty slot
    EXPECT_FALSE(tank.finishShot(0x05ff, false, where)); // beyond the slots
    EXPECT_FALSE(shot.isExpired());

    // The top bit of the id's high byte is not part of the salt.
    EXPECT_TRUE(tank.finishShot(0x8502, true, where));
    EXPECT_TRUE(shot.isExpired());
    // The shot was never updated, so it ends where it was fired; the zero start value shows that
    // finishShot filled this in.
    EXPECT_EQ(where, Vec3(10.0f, 20.0f, 2.0f));
    // Slot and salt match, but the shot has already ended, so a repeated end is refused.
    EXPECT_FALSE(tank.finishShot(0x0502, false, where));

    // Ending a shot keeps it in its slot, expired, until a newer one comes.
    EXPECT_EQ(tank.getShot(2), &shot);
}

TEST_F(RemoteTankTest, ShotsMoveEveryFrame) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    WorldWeaponPlayer weapon;
    tank.addShot(fireRecord(1, 0x0100, Vec3(0.0f, 0.0f, 2.0f)));
    weapon.addShot(fireRecord(253, 0x0100, Vec3(0.0f, 0.0f, 2.0f)));
    tank.updateShots(0.25f);
    weapon.updateShots(0.25f);
    EXPECT_FLOAT_EQ(tank.getShot(0)->getCurrentTime() - tank.getShot(0)->getStartTime(), 0.25f);
    EXPECT_FLOAT_EQ(weapon.getShot(0)->getCurrentTime() - weapon.getShot(0)->getStartTime(), 0.25f);
}

TEST_F(RemoteTankTest, OnlyFlyingShotsAreDrawn) {
    NetPlayer tank(1, TeamId::RedTeam, "tank", "", PlayerType::TankPlayer);
    tank.addShot(fireRecord(1, 0x0100, Vec3(0.0f, 0.0f, 2.0f)));
    tank.addShot(fireRecord(1, 0x0101, Vec3(0.0f, 10.0f, 2.0f)));
    test::RecordingSceneIndex scene;
    tank.addShotsToScene(scene, false);
    // How many nodes a shot inserts is left open. Both shots are of the same kind, so one of them
    // accounts for half.
    const std::size_t bothShots = scene.moving.size();
    EXPECT_GT(bothShots, 0u);

    Vec3 where(0.0f);
    ASSERT_TRUE(tank.finishShot(0x0101, false, where));
    scene.clearMoving();
    tank.addShotsToScene(scene, false);
    EXPECT_EQ(scene.moving.size(), bothShots / 2);
    // A shot that is merely expiring is left out of the scene too, not just one that has ended.
    tank.getShot(0)->setExpiring();
    scene.clearMoving();
    tank.addShotsToScene(scene, false);
    EXPECT_TRUE(scene.moving.empty());
}

TEST_F(RemoteTankTest, WorldWeaponListGrowsToTheHighestSlot) {
    WorldWeaponPlayer weapon;
    EXPECT_EQ(weapon.getMaxShots(), 0);
    EXPECT_EQ(weapon.getShot(0), nullptr);
    // Slot 5 needs a list of six; the slots below it exist but stay empty.
    weapon.addShot(fireRecord(253, 0x0105, Vec3(0.0f, 0.0f, 2.0f)));
    EXPECT_EQ(weapon.getMaxShots(), 6);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(weapon.getShot(slot), nullptr) << slot;
    ASSERT_NE(weapon.getShot(5), nullptr);
    EXPECT_EQ(weapon.getShot(6), nullptr);
    EXPECT_EQ(weapon.getShot(0x0105), weapon.getShot(5));

    weapon.addShot(fireRecord(253, 0x0202, Vec3(0.0f, 0.0f, 2.0f)));
    EXPECT_EQ(weapon.getMaxShots(), 6);
    // The low byte 0xff is slot 255, the highest an id can name, so 256 is the longest list.
    weapon.addShot(fireRecord(253, 0x02ff, Vec3(0.0f, 0.0f, 2.0f)));
    EXPECT_EQ(weapon.getMaxShots(), 256);

    Vec3 where(0.0f);
    EXPECT_FALSE(weapon.finishShot(0x0205, false, where));
    // The shot put in before the list grew from 6 to 256 is still found under its slot and salt.
    EXPECT_TRUE(weapon.finishShot(0x0105, false, where));
}

} // namespace
} // namespace vorlak
