// The user's tank against its surroundings: flags picked up and captured, tanks that run it over,
// the blow-up with each reason, what the user is told, and whom the tank sees ahead.

#include "SurroundingsFixture.h"

#include "network/Messages.h"
#include "world/GameStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlak {
namespace {

using test::Frame;
using test::kUserId;
using test::setFrameTime;
using test::SurroundingsTest;

// Sets up small scenes around the user's tank and runs checkLocalTankEvents, blowUpTank,
// blowUpMessage and findSpottedPlayer on them. Results are read from the tank's own state and from
// the frames that travel over the server link to the scripted server, where received() collects
// them. Flags are written straight into the world's records, without any server message. A test
// that needs a particular world calls makeWorld first: it discards the previous tank and world,
// and with them every reference taken from them. The frame clock, the playing state and the grab
// throttle are shared, so the times and the order of calls matter.
void putFlag(GameWorld& world, int index, const FlagKind& kind, FlagStatus status, const Vec3& position) {
    FlagRecord& flag = *world.getFlag(index);
    flag.kind = &kind;
    flag.status = status;
    flag.position = position;
}

TEST_F(SurroundingsTest, FlagsInReachAreAskedForFiveTimesASecondAtMost) {
    GameWorld& w = makeWorld([](WorldDecoder& d) { d.setMaxFlags(6); });
    // In reach means closer than the tank's radius plus the flag's (4.32 + 2.5) and level with it.
    putFlag(w, 0, Flags::Null, FlagStatus::OnGround, Vec3(1.0f, 0.0f, 0.0f));
    // Near enough and level, but still in the air, so it is not asked for.
    putFlag(w, 1, Flags::HighSpeed, FlagStatus::InAir, Vec3(1.0f, 0.0f, 0.0f));
    putFlag(w, 2, Flags::Shield, FlagStatus::OnGround, Vec3(5.0f, 0.0f, 0.0f));
    // A height difference of 0.1 is already too much, while the 0.05 of flag 5 still counts as
    // level.
    putFlag(w, 3, Flags::Laser, FlagStatus::OnGround, Vec3(1.0f, 0.0f, 0.1f));
    // 7 units away is just outside the reach of 6.82; flag 2, at 5 units, is inside.
    putFlag(w, 4, Flags::Tiny, FlagStatus::OnGround, Vec3(0.0f, 7.0f, 0.0f));
    putFlag(w, 5, Flags::Jumping, FlagStatus::OnGround, Vec3(-2.0f, -2.0f, 0.05f));
    spawnUser();

    // The throttle outlives a test; these times are later than any an earlier test used.
    for (double time : {1000.0, 1000.1, 1000.19, 1000.21, 1000.3, 1000.5}) {
        // Requests go out at 1000.0, 1000.21 and 1000.5. The times between come 0.1, 0.19 and 0.09
        // seconds after the last request, short of the 0.2 that must pass.
        setFrameTime(time);
        checkLocalTankEvents();
    }
    std::vector<int> asked;
    for (const Frame& frame : only(received(), MessageCode::GrabFlag)) asked.push_back(readUInt16(frame));
    // Three times: every flag in reach each time.
    EXPECT_EQ(asked, (std::vector<int>{2, 5, 2, 5, 2, 5}));
}

TEST_F(SurroundingsTest, CarriedFlagIsNeverAskedForAgain) {
    GameWorld& w = makeWorld([](WorldDecoder& d) { d.setMaxFlags(1); });
    putFlag(w, 0, Flags::Shield, FlagStatus::OnGround, Vec3(1.0f, 0.0f, 0.0f));
    UserPlayer& tank = spawnUser();
    tank.setFlag(Flags::HighSpeed);
    // Well past the times of the test above, so that the throttle is open and silence can only
    // come from the carried flag.
    setFrameTime(2000.0);
    checkLocalTankEvents();
    // Nor by a paused tank, nor by one that is not alive.
    tank.setFlag(Flags::Null);
    // The carried flag is gone by now, which leaves the pause as the reason for not asking.
    tank.setPause(true);
    setFrameTime(2001.0);
    checkLocalTankEvents();
    EXPECT_TRUE(only(received(), MessageCode::GrabFlag).empty());
}

TEST_F(SurroundingsTest, TeamFlagIsCapturedOnTheRightBase) {
    makeWorld([](WorldDecoder& d) {
        // The world needs the team flag style and both bases before the tank is spawned, as
        // makeWorld would discard a tank made earlier.
        d.setGameStyle(static_cast<std::uint16_t>(GameStyle::TeamFlags));
        d.addTeamBase(TeamId::RedTeam, Vec3(100.0f, 0.0f, 0.0f), 0.0f, 10.0f, 10.0f, 0.0f);
        d.addTeamBase(TeamId::GreenTeam, Vec3(-100.0f, 0.0f, 0.0f), 0.0f, 10.0f, 10.0f, 0.0f);
    });
    UserPlayer& tank = spawnUser(Vec3(0.0f), TeamId::RedTeam);
    const Vec3 redBase(100.0f, 0.0f, 0.0f);
    const Vec3 greenBase(-100.0f, 0.0f, 0.0f);
    struct Case {
        const FlagKind* flag;
        Vec3 position;
    };
    for (const Case& c : {
             Case{&Flags::RedTeam, greenBase},   // the own flag taken to the enemy: they win it
             Case{&Flags::GreenTeam, redBase},   // the enemy's flag brought home
             Case{&Flags::RedTeam, redBase},     // the own flag at home: nothing
             Case{&Flags::GreenTeam, greenBase}, // the enemy's flag at its home: nothing
             Case{&Flags::BlueTeam, Vec3(0.0f)}, // on no base: nothing
             Case{&Flags::GreenTeam, Vec3(103.0f, 2.0f, 0.0f)},
         }) {
        tank.setFlag(*c.flag);
        tank.move(c.position, 0.0f);
        // The clock stands still through the loop and yet three captures go out, so captures are
        // not held back by the throttle on grabbing.
        checkLocalTankEvents();
    }
    std::vector<int> captured;
    for (const Frame& frame : only(received(), MessageCode::CaptureFlag))
        captured.push_back(readUInt16(frame));
    // The message names the team whose base the tank is on, not the flag's team: the red flag on
    // the green base sends 2, and the green flag on the red base sends 1. The last case is 3 and 2
    // units off the red base's centre and still counts as on it.
    EXPECT_EQ(captured, (std::vector<int>{2, 1, 1}));
}

TEST_F(SurroundingsTest, SteamrollerAndTanksAboveABurrowRunItOver) {
    struct Case {
        const char* what;
        const FlagKind* otherFlag;
        std::uint16_t otherStatus;
        float otherZ;
        const FlagKind* userFlag;
        float userZ;
        bool userZoned;
        bool runOver;
    };
    const std::uint16_t alive = PlayerStatus::Alive;
    // The rows differ from the ones that run the user over in a flag, a status or a height. In the
    // row with a remote PhantomZone the FlagActive bit is not set; carrying the flag is enough
    // there to spare the burrowed user.
    const Case cases[] = {
        {"steamroller", &Flags::Steamroller, alive, 0.0f, &Flags::Null, 0.0f, false, true},
        {"plain tank", &Flags::Null, alive, 0.0f, &Flags::Null, 0.0f, false, false},
        {"above a burrow", &Flags::Null, alive, 0.0f, &Flags::Burrow, -1.0f, false, true},
        {"zoned, above a burrow", &Flags::PhantomZone, alive, 0.0f, &Flags::Burrow, -1.0f, false, false},
        {"dead, above a burrow", &Flags::Null, 0, 0.0f, &Flags::Burrow, -1.0f, false, false},
        {"paused steamroller", &Flags::Steamroller, alive | PlayerStatus::Paused, 0.0f, &Flags::Null, 0.0f,
         false, false},
        {"burrowed steamroller", &Flags::Steamroller, alive, -0.5f, &Flags::Null, 0.0f, false, false},
        {"steamroller, user zoned", &Flags::Steamroller, alive, 0.0f, &Flags::PhantomZone, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        // A tank that was run over stays exploding, so each case needs a new world and a new tank.
        makeWorld();
        UserPlayer& tank = spawnUser();
        tank.setFlag(*c.userFlag);
        tank.move(Vec3(0.0f, 0.0f, c.userZ), 0.0f);
        // For the user's tank, being zoned is the flag together with this status bit.
        if (c.userZoned) tank.setStatus(tank.getStatus() | PlayerStatus::FlagActive);
        // Both radii 4.32, 3 units apart: 3 < 2 x 4.32 + 4.32.
        NetPlayer& other = addRemote(4, Vec3(3.0f, 0.0f, c.otherZ), TeamId::GreenTeam, c.otherStatus);
        other.setFlag(*c.otherFlag);
        checkLocalTankEvents();
        EXPECT_EQ(tank.isExploding(), c.runOver) << c.what;
        // The longer wait gives an expected report time to arrive; the shorter one keeps the cases
        // that expect silence quick.
        const auto kills = only(received(c.runOver ? 500 : 100), MessageCode::Killed);
        ASSERT_EQ(kills.size(), c.runOver ? 1u : 0u) << c.what;
        if (c.runOver) {
            const Kill kill = readKill(kills[0]);
            EXPECT_EQ(kill.killer, 4) << c.what;
            EXPECT_EQ(kill.reason, 2) << c.what;
            // No shot was involved, which the report tells as -1; readKill reads the id as signed
            // so that it comes out that way.
            EXPECT_EQ(kill.shotId, -1) << c.what;
        }
    }
}

TEST_F(SurroundingsTest, RunOverReachDoublesTheHeightDifference) {
    makeWorld();
    UserPlayer& tank = spawnUser();
    // 12 units away horizontally is within 2 x 4.32 + 4.32 = 12.96; 0.6 higher doubles to 1.2,
    // which makes it 12.06; 2.5 higher makes it 13.
    NetPlayer& other = addRemote(4, Vec3(12.0f, 0.0f, 2.5f));
    other.setFlag(Flags::Steamroller);
    // The miss has to come first, since the hit ends the tank. Without the doubling, 2.5 higher
    // would give about 12.26, which is within reach, so this step is the one that shows it.
    checkLocalTankEvents();
    EXPECT_TRUE(tank.isAlive());
    other.move(Vec3(12.0f, 0.0f, 0.6f), 0.0f);
    checkLocalTankEvents();
    EXPECT_TRUE(tank.isExploding());
}

TEST_F(SurroundingsTest, BlowUpByReason) {
    struct Case {
        const char* what;
        int reason;
        bool sendsKill;
        int losses;
    };
    // Two reasons stand out: a capture sends no kill report and costs no loss, and a blow-up
    // without a reason costs a loss but is not reported.
    const Case cases[] = {
        {"shot", 1, true, 1},     {"run over", 2, true, 1},      {"captured", 3, false, 0},
        {"genocide", 4, true, 1}, {"self destruct", 5, true, 1}, {"no reason", 0, false, 1},
    };
    for (const Case& c : cases) {
        makeWorld();
        // Puts the killer into the player table, far enough away not to matter otherwise.
        addRemote(4, Vec3(50.0f, 0.0f, 0.0f));
        UserPlayer& tank = spawnUser();
        // A self destruct is reported with the user as its own killer.
        const int killer = c.reason == 5 ? kUserId : 4;
        // False does not mean that the tank survived: the result is true only when a shield
        // absorbed the shot. The state of the tank is checked separately for that reason.
        EXPECT_FALSE(blowUpTank(tank, BlowUpReason{static_cast<std::uint16_t>(c.reason)}, killer, nullptr))
            << c.what;
        EXPECT_TRUE(tank.isExploding()) << c.what;
        EXPECT_EQ(tank.getLosses(), c.losses) << c.what;
        const auto kills = only(received(c.sendsKill ? 500 : 100), MessageCode::Killed);
        ASSERT_EQ(kills.size(), c.sendsKill ? 1u : 0u) << c.what;
        if (c.sendsKill) {
            const Kill kill = readKill(kills[0]);
            EXPECT_EQ(kill.killer, killer) << c.what;
            EXPECT_EQ(kill.reason, c.reason) << c.what;
        }
        // A second blow-up of a tank that is no longer alive does nothing.
        EXPECT_FALSE(blowUpTank(tank, BlowUpReason::GotShot, 4, nullptr));
        // After a capture this is still 0, although being shot would have cost a live tank a loss.
        EXPECT_EQ(tank.getLosses(), c.losses) << c.what;
    }
}

TEST_F(SurroundingsTest, BlowUpDropsTheFlagFirstAndRestoresTheVolume) {
    makeWorld();
    // A place away from the origin, so that the position in the drop message cannot pass by being
    // zero.
    UserPlayer& tank = spawnUser(Vec3(7.0f, 8.0f, 0.0f));
    tank.setFlag(Flags::HighSpeed);
    // Any value but -1 stands for a volume waiting to be restored; the blow-up must set it back to
    // -1.
    playingState().savedVolume = 5;
    blowUpTank(tank, BlowUpReason::GotRunOver, 4, nullptr);
    // The tank has given up the flag as soon as the call returns, without waiting for an answer
    // from the server.
    EXPECT_EQ(&tank.getFlag(), &Flags::Null);
    EXPECT_EQ(playingState().savedVolume, -1);

    const auto frames = received(500);
    // The drop must reach the server before the kill, and nothing else may be sent.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].code, toWire(MessageCode::DropFlag));
    const auto dropped = toServer::DropFlag::read(WireReader(frames[0].payload));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->position, Vec3(7.0f, 8.0f, 0.0f));
    EXPECT_EQ(frames[1].code, toWire(MessageCode::Killed));
}

TEST_F(SurroundingsTest, ObserverIsNeverBlownUp) {
    makeWorld();
    UserPlayer& tank = spawnUser(Vec3(0.0f), TeamId::ObserverTeam);
    // A self destruct would cost any other tank a loss and send a report. Since a real blow-up
    // also returns false, the checks below are what show that nothing happened.
    EXPECT_FALSE(blowUpTank(tank, BlowUpReason::SelfDestruct, kUserId, nullptr));
    EXPECT_TRUE(tank.isAlive());
    EXPECT_EQ(tank.getLosses(), 0);
    EXPECT_TRUE(received(100).empty());
}

TEST_F(SurroundingsTest, UserIsToldWhoDidIt) {
    makeWorld();
    UserPlayer& user = spawnUser(Vec3(0.0f), TeamId::RedTeam);
    const NetPlayer& enemy = addRemote(4, Vec3(0.0f), TeamId::GreenTeam, PlayerStatus::Alive, "Bob");
    const NetPlayer& mate = addRemote(5, Vec3(0.0f), TeamId::RedTeam, PlayerStatus::Alive, "Al");
    const NetPlayer& rabbit = addRemote(6, Vec3(0.0f), TeamId::RabbitTeam, PlayerStatus::Alive, "Hop");
    struct Case {
        BlowUpReason reason;
        const Player* killer;
        const char* text;
    };
    // No shot is passed, so the team named is the killer's present one. Without a killer the text
    // ends after "by", and the reason None gives no text at all.
    for (const Case& c : {
             Case{BlowUpReason::GotShot, &enemy, "Got shot by Bob (Green Team)"},
             Case{BlowUpReason::GotShot, &mate, "Got shot by teammate Al"},
             Case{BlowUpReason::GotShot, &user, "Shot myself"},
             Case{BlowUpReason::GotShot, nullptr, "Got shot by"},
             Case{BlowUpReason::GotRunOver, &enemy, "Got flattened by Bob (Green Team)"},
             Case{BlowUpReason::GotCaptured, &enemy, "Team flag was captured by Bob (Green Team)"},
             Case{BlowUpReason::GenocideEffect, &mate, "Teammate hit with Genocide by teammate Al"},
             Case{BlowUpReason::SelfDestruct, &user, "Tank Self Destructed"},
             Case{BlowUpReason::None, &enemy, ""},
             Case{BlowUpReason::GotShot, &rabbit, "Got shot by Hop (Rabbit)"},
         })
        EXPECT_EQ(blowUpMessage(user, c.reason, c.killer, nullptr), c.text);

    // Rogues are nobody's teammates; in a rabbit chase everybody but the rabbit is a hunter.
    user.changeTeam(TeamId::RogueTeam);
    // User and killer are on the same team here, yet the killer is named with the team rather than
    // as a teammate.
    const NetPlayer& rogue = addRemote(7, Vec3(0.0f), TeamId::RogueTeam, PlayerStatus::Alive, "Rex");
    EXPECT_EQ(blowUpMessage(user, BlowUpReason::GotShot, &rogue, nullptr), "Got shot by Rex (Rogue)");
    // This destroys the user's tank and the remote tanks above; none of their references may be
    // used from here on.
    makeWorld([](WorldDecoder& d) { d.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase)); });
    UserPlayer& hunted = spawnUser(Vec3(0.0f), TeamId::RabbitTeam);
    const NetPlayer& hunter = addRemote(4, Vec3(0.0f), TeamId::GreenTeam, PlayerStatus::Alive, "Bob");
    // Bob is on the green team, but the game style turns the label into Hunter.
    EXPECT_EQ(blowUpMessage(hunted, BlowUpReason::GotShot, &hunter, nullptr), "Got shot by Bob (Hunter)");
    // Spawning replaces the user's tank, so the reference to the hunted one is dead after this
    // line.
    UserPlayer& huntingUser = spawnUser(Vec3(0.0f), TeamId::GreenTeam);
    const NetPlayer& bunny = addRemote(6, Vec3(0.0f), TeamId::RabbitTeam, PlayerStatus::Alive, "Hop");
    EXPECT_EQ(blowUpMessage(huntingUser, BlowUpReason::GotShot, &bunny, nullptr), "Got shot by Hop (Rabbit)");
}

TEST_F(SurroundingsTest, SpottedTankIsTheNearestInSight) {
    makeWorld();
    // Azimuth 0 faces along +x, which is what makes the tanks below ahead, behind or aside.
    UserPlayer& user = spawnUser(Vec3(0.0f), TeamId::RedTeam, 0.0f);
    NetPlayer& near = addRemote(2, Vec3(20.0f, 0.0f, 0.0f));
    NetPlayer& far = addRemote(3, Vec3(40.0f, 1.0f, 0.0f));
    addRemote(4, Vec3(-5.0f, 0.0f, 0.0f));  // behind
    addRemote(5, Vec3(10.0f, 10.0f, 0.0f)); // too far to the side
    // The tanks behind and to the side are closer, at 5 and about 14 units against 20, so distance
    // counts only among those within the angle of sight.
    EXPECT_EQ(findSpottedPlayer(user), &near);

    // Stealth hides the nearest tank and the next one in line is taken; a user with Seer sees
    // through it.
    near.setFlag(Flags::Stealth);
    EXPECT_EQ(findSpottedPlayer(user), &far);
    user.setFlag(Flags::Seer);
    EXPECT_EQ(findSpottedPlayer(user), &near);

    near.setStatus(0);
    user.setFlag(Flags::Null);
    far.setStatus(0);
    // Tanks that are not alive are passed over. The two left alive are behind and at 45 degrees,
    // so nobody is found.
    EXPECT_EQ(findSpottedPlayer(user), nullptr);
}

TEST_F(SurroundingsTest, GuidedMissileLooksForATankToLockOnTo) {
    makeWorld();
    UserPlayer& user = spawnUser(Vec3(0.0f), TeamId::RedTeam, 0.0f);
    // Straight ahead but far, then nearer but between the lock-on and the targeting angle.
    NetPlayer& ahead = addRemote(2, Vec3(60.0f, 0.0f, 0.0f));
    // About 11 degrees off the axis and some 31 units away: near enough to the middle to be
    // targeted, too far off for a lock-on.
    NetPlayer& aside = addRemote(3, Vec3(30.0f, 6.0f, 0.0f));
    EXPECT_EQ(findSpottedPlayer(user), &aside);
    user.setFlag(Flags::GuidedMissile);
    // With the missile, a tank within the narrow lock-on angle wins over a nearer one outside it.
    EXPECT_EQ(findSpottedPlayer(user), &ahead);
    // A paused tank cannot be locked on to.
    ahead.setStatus(PlayerStatus::Alive | PlayerStatus::Paused);
    // With nobody left to lock on to, the search falls back to the ordinary targeting angle
    // instead of finding no one.
    EXPECT_EQ(findSpottedPlayer(user), &aside);
}

} // namespace
} // namespace vorlak
