// A kill by a Genocide shot takes the victim's whole team: the dispatcher blows up the user's tank
// when it shares the victim's team. The shot must be in flight on the killer's tank, and shots
// fetch their pictures from the texture library, which wants a GL context: the test window gives one.

#include "GlTestWindow.h"
#include "JoinedGameFixture.h"

#include "network/WireRecords.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

using test::JoinedGame;
// The user's id comes from the fixture; the other two are remote tanks, and their ids must differ
// from it.
constexpr std::uint8_t kMe = JoinedGame::kMyId;
constexpr std::uint8_t kVictim = 3;
constexpr std::uint8_t kKiller = 4;
constexpr std::uint16_t kShotId = 0x0102; // salt 1, slot 2

// Every shot carries the same id, so the death message can name it, and the flag is the only thing
// about the shot that varies between the cases.
ShotBegin shotFrom(std::uint8_t playerId, TeamId team, const FlagKind& flag) {
    ShotBegin message;
    message.shot.shot.playerId = playerId;
    message.shot.shot.shotId = kShotId;
    message.shot.shot.position = Vec3(0.0f, 0.0f, 2.0f);
    message.shot.shot.velocity = Vec3(100.0f, 0.0f, 0.0f);
    message.shot.shot.team = team;
    message.shot.flag = &flag;
    message.shot.lifetime = 3.5f;
    return message;
}

TEST(GenocideTest, AKillByGenocideBlowsUpTheVictimsTeamMates) {
    if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display";
    struct Case {
        const char* what;
        TeamId mine;
        TeamId victims;
        const FlagKind* flag;
        // Signed, so that -1 can say that the death names no shot. 0x0103 has the same salt as the
        // real shot but slot 3, where the killer has nothing.
        std::int16_t shotId;
        bool rabbitChase;
        bool blownUp;
    };
    const Case cases[] = {
        {"a team mate killed by Genocide", TeamId::RedTeam, TeamId::RedTeam, &Flags::Genocide, kShotId, false,
         true},
        {"a plain shot", TeamId::RedTeam, TeamId::RedTeam, &Flags::Null, kShotId, false, false},
        {"another team's tank", TeamId::RedTeam, TeamId::GreenTeam, &Flags::Genocide, kShotId, false, false},
        {"no shot named", TeamId::RedTeam, TeamId::RedTeam, &Flags::Genocide, -1, false, false},
        {"a shot the killer does not have", TeamId::RedTeam, TeamId::RedTeam, &Flags::Genocide, 0x0103, false,
         false},
        {"rogues are no team", TeamId::RogueTeam, TeamId::RogueTeam, &Flags::Genocide, kShotId, false, false},
        {"rogues are one in a rabbit chase", TeamId::RogueTeam, TeamId::RogueTeam, &Flags::Genocide, kShotId,
         true, true},
    };
    for (const Case& c : cases) {
        // A new game for each row keeps dead tanks and flying shots from reaching the next one.
        // The style is set while the world is decoded, before anyone joins a team.
        JoinedGame game([&](WorldDecoder& decoder) {
            if (c.rabbitChase) decoder.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase));
        });
        game.me().changeTeam(c.mine);
        game.add(kVictim, c.victims, "victim");
        game.add(kKiller, TeamId::BlueTeam, "killer");
        game.spawn(kMe);
        game.spawn(kVictim);
        game.spawn(kKiller);
        // The shot must be known before the death message arrives, because the message carries
        // only its id and the flag is found through the killer's shot.
        game.receive(shotFrom(kKiller, TeamId::BlueTeam, *c.flag));
        // Checked in every row, so a tank that survives does so because of the rule and not
        // because the shot was never there.
        ASSERT_NE(findPlayerById(kKiller)->getShot(kShotId), nullptr) << c.what;

        game.receive(toClient::Killed{kVictim, kKiller, 1, c.shotId});
        // The victim explodes whatever the shot was; only the user's tank depends on the row.
        EXPECT_TRUE(findPlayerById(kVictim)->isExploding()) << c.what;
        EXPECT_EQ(!game.me().isAlive(), c.blownUp) << c.what;
        // Alive and exploding are checked apart: a tank that is blown up must both stop being
        // alive and start its explosion.
        EXPECT_EQ(game.me().isExploding(), c.blownUp) << c.what;
    }
}

// Here the user is the victim, and the mate of the same team stays alive although the shot is a
// Genocide one. A remote tank dies on this client only when its own death message comes.
TEST(GenocideTest, TheUsersOwnDeathTakesNobodyElse) {
    if (!testing_support::openGlTestWindow()) GTEST_SKIP() << "no display";
    JoinedGame game;
    game.me().changeTeam(TeamId::RedTeam);
    game.add(kVictim, TeamId::RedTeam, "mate");
    game.add(kKiller, TeamId::BlueTeam, "killer");
    game.spawn(kMe);
    game.spawn(kVictim);
    game.receive(shotFrom(kKiller, TeamId::BlueTeam, Flags::Genocide));
    game.receive(toClient::Killed{kMe, kKiller, 1, kShotId});
    EXPECT_FALSE(game.me().isAlive());
    EXPECT_TRUE(findPlayerById(kVictim)->isAlive()) << "the server tells of the others' deaths";
}

} // namespace
} // namespace vorlak
