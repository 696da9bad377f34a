/*
 * Feeds server messages to a JoinedGame and checks what they change: the player table, scores,
 * flags, teams, server variables and the playing state. A test hands over a typed message with
 * receive, or writes the payload itself and passes the bytes to receiveRaw, which also allows
 * lists and truncated messages. Most tests first add players and spawn tanks, because kills,
 * captures and teleports act on tanks that are already there. playingState(), robotCrew() and the
 * VariableDatabase are reached through global functions, so tests that put robots or a server link
 * there take them out again at the end.
 */
#include "JoinedGameFixture.h"

#include "network/ServerLink.h"
#include "support/ReportCollector.h"
#include "support/ScriptedServer.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/ServerMessageHandlers.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlak {
namespace {

using test::JoinedGame;
constexpr std::uint8_t kMe = JoinedGame::kMyId;

// Checks both directions of the mapping between chat ids and teams, then the three ways of finding
// a player: by id, by slot and by whether this client drives the tank.
TEST(ServerMessagesTest, TeamChannelIdsAndPlayerLookups) {
    struct Case {
        int id;
        TeamId team;
    };
    // The team ids run from 244 to 250, so 243 and 251 probe just outside each end. 253 belongs to
    // the world-weapon player and must not pass for a team.
    for (const Case& c : {Case{243, TeamId::NoTeam}, Case{244, TeamId::RabbitTeam},
                          Case{249, TeamId::RedTeam}, Case{250, TeamId::RogueTeam}, Case{251, TeamId::NoTeam},
                          Case{253, TeamId::NoTeam}, Case{-1, TeamId::NoTeam}})
        EXPECT_EQ(messageIdToTeam(c.id), c.team) << c.id;
    EXPECT_EQ(teamToMessageId(TeamId::RedTeam), 249);
    EXPECT_EQ(teamToMessageId(TeamId::RabbitTeam), 244);
    // NoTeam has an id of its own in this direction, 255, which lies outside the team range.
    EXPECT_EQ(teamToMessageId(TeamId::NoTeam), 255);

    JoinedGame game;
    game.add(4);
    EXPECT_EQ(findPlayerById(kMe), &game.me());
    EXPECT_EQ(findPlayerById(253), &game.world().worldWeaponPlayer());
    ASSERT_NE(findPlayerById(4), nullptr);
    EXPECT_EQ(findPlayerById(4)->getId(), 4);
    // 0 and 3 are empty slots below the used one, 5 and 9 lie past it and 10 is outside the table.
    // 252, 254 and 255 surround the world-weapon id, and -1 and 1000 do not fit a byte, so a
    // lookup that narrowed the id first could hit a wrong slot.
    for (int nobody : {-1, 0, 3, 5, 9, 10, 252, 254, 255, 1000})
        EXPECT_EQ(findPlayerById(nobody), nullptr) << nobody;
    // Slots are not quite ids: -2 stands for the user, who has no entry in the table, and -1 for
    // nobody. Adding id 4 makes the count 5, so slot 5 is the first one past the end.
    EXPECT_EQ(playerAtSlot(-2), &game.me());
    EXPECT_EQ(playerAtSlot(-1), nullptr);
    EXPECT_EQ(playerAtSlot(5), nullptr) << "past the used slots";
    // Player 4 exists but is driven from elsewhere, so this lookup yields null where
    // findPlayerById finds him.
    EXPECT_EQ(lookupControlledTank(kMe), &game.me());
    EXPECT_EQ(lookupControlledTank(4), nullptr);
}

TEST(ServerMessagesTest, AddPlayerFillsItsSlotOnceAndOnlyInsideTheTable) {
    JoinedGame game;
    test::ReportCollector reports;
    // The call sign carries terminal colour sequences. They have to be gone from the stored name,
    // which leaves "redname".
    game.add(3, TeamId::BlueTeam, "\033[31mred\033[0mname");
    Player* added = findPlayerById(3);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(dynamic_cast<NetPlayer*>(added), nullptr);
    EXPECT_STREQ(added->getCallSign(), "redname");
    EXPECT_EQ(added->getTeam(), TeamId::BlueTeam);
    // The count is the highest used slot plus one, not the number of players: id 3 alone gives 4.
    EXPECT_EQ(game.world().playerSlotCount(), 4);

    // A player who joins with a score already made brings it along in the AddPlayer message, so
    // nobody has to wait for a Score message to see it.
    auto scored = JoinedGame::player(1);
    scored.wins = 5;
    scored.losses = 2;
    scored.teamKills = 1;
    game.receive(scored);
    EXPECT_EQ(findPlayerById(1)->getWins(), 5);
    EXPECT_EQ(findPlayerById(1)->getLosses(), 2);
    EXPECT_EQ(findPlayerById(1)->getTeamKills(), 1);
    EXPECT_EQ(game.world().playerSlotCount(), 4) << "a lower slot keeps the count";

    // Slot 3 is taken, so the second message is reported and the first player stays. Replacing him
    // would leave any pointer to him dangling.
    game.add(3, TeamId::RedTeam, "usurper");
    EXPECT_EQ(reports.count("Server error when adding player, player already added"), 1u);
    EXPECT_STREQ(findPlayerById(3)->getCallSign(), "redname");

    game.add(kMe);
    EXPECT_EQ(findPlayerById(kMe), &game.me()) << "the user's own id adds nobody";
    // The slot itself exists, hence the dereference, but it holds no player. The user's tank lives
    // outside the table.
    EXPECT_FALSE(*game.world().getPlayerSlot(kMe));

    // Ids 0 to 9 fit this world's table, so 10 is the first one refused. The refusal must not
    // raise the count either.
    game.add(10);
    EXPECT_EQ(reports.count("Invalid player identification (10)"), 1u);
    EXPECT_EQ(game.world().playerSlotCount(), 4);

    // A message too short for its layout is dropped whole.
    std::array<std::uint8_t, 171> bytes{};
    WireWriter out(bytes);
    // The message is written whole and then cut to 100 bytes. Id 6 is free and within the table,
    // so the length is the one reason to refuse it.
    JoinedGame::player(6).write(out);
    game.receiveRaw(MessageCode::AddPlayer, std::span<const std::uint8_t>(bytes).first(100));
    EXPECT_EQ(findPlayerById(6), nullptr);
    EXPECT_EQ(game.world().playerSlotCount(), 4);
}

TEST(ServerMessagesTest, WorldWeaponIdIsNoTanksSlot) {
    // With room for 255 players, 253 passes a plain range check. The id has to be refused for its
    // own sake, or a tank would share it with the world-weapon player.
    JoinedGame game([](WorldDecoder& decoder) { decoder.setMaxPlayers(255); });
    test::ReportCollector reports;
    game.add(253);
    EXPECT_EQ(reports.count("Invalid player identification (253)"), 1u);
    EXPECT_EQ(findPlayerById(253), &game.world().worldWeaponPlayer());
    // findPlayerById answers 253 with the world-weapon player, so it cannot show whether a tank
    // slipped into the slot. The slot is therefore read directly.
    EXPECT_FALSE(*game.world().getPlayerSlot(253));

    // Neither a leave nor a score touches the world-weapon player or the count.
    game.receive(toClient::RemovePlayer{253});
    EXPECT_EQ(findPlayerById(253), &game.world().worldWeaponPlayer());
    // The sevens differ from the starting score of 0, so a score applied by mistake would show.
    const toClient::ScoreEntry entry{253, 7, 7, 7};
    std::array<std::uint8_t, 64> bytes;
    WireWriter out(bytes);
    toClient::Score::write(out, std::span(&entry, 1));
    game.receiveRaw(MessageCode::Score, out.written());
    EXPECT_EQ(game.world().worldWeaponPlayer().getWins(), 0);
}

// Covers how the slot count follows a leave, and that the user's tank drops its references to a
// player who has gone.
TEST(ServerMessagesTest, RemovePlayerShrinksTheCountPastEmptySlotsAndForgetsTheTank) {
    JoinedGame game;
    for (std::uint8_t id : {1, 3, 5}) game.add(id);
    // Slots 0, 2 and 4 stay empty, which gives the shrinking below some gaps to cross.
    ASSERT_EQ(game.world().playerSlotCount(), 6);

    game.receive(toClient::RemovePlayer{5});
    EXPECT_EQ(findPlayerById(5), nullptr);
    EXPECT_EQ(game.world().playerSlotCount(), 4) << "past the empty slot 4, down to 3";
    game.receive(toClient::RemovePlayer{1});
    EXPECT_EQ(game.world().playerSlotCount(), 4) << "a middle slot keeps the count";

    Player* leaving = findPlayerById(3);
    // The user's tank now refers to player 3 in three ways. Each has to be cleared when he leaves,
    // or it would point at a player who no longer exists.
    game.me().chooseRecipient(leaving);
    game.me().rememberNemesis(leaving);
    game.me().setTarget(leaving);
    // None of these ids names a player in the table: the user, an empty slot past the count, and
    // the world weapon. A leave for them must not move the count.
    for (std::uint8_t nobody : {kMe, std::uint8_t{7}, std::uint8_t{253}}) {
        game.receive(toClient::RemovePlayer{nobody});
        EXPECT_EQ(game.world().playerSlotCount(), 4) << int(nobody);
    }
    // Slot 1 was emptied earlier without changing the count, so the walk down from slot 3 now
    // meets nothing and ends at 0.
    game.receive(toClient::RemovePlayer{3});
    EXPECT_EQ(game.world().playerSlotCount(), 0) << "every slot empty: the count stops at 0";
    EXPECT_EQ(game.me().getRecipient(), nullptr);
    EXPECT_EQ(game.me().getNemesis(), nullptr);
    EXPECT_EQ(game.me().getTarget(), nullptr);
    // With the count already at 0, a further leave must not take it below.
    game.receive(toClient::RemovePlayer{0});
    EXPECT_EQ(game.world().playerSlotCount(), 0);
}

TEST(ServerMessagesTest, ScoresBecomeTheServersForRemotePlayersOnly) {
    JoinedGame game;
    game.add(3);
    // Each entry holds the id, wins, losses and team kills. The user's entry is ignored because
    // that score is kept on this side, and id 8 has no player.
    const std::array<toClient::ScoreEntry, 3> entries{{{3, 4, 2, 1}, {kMe, 9, 9, 9}, {8, 1, 1, 1}}};
    std::array<std::uint8_t, 64> bytes;
    // The same message arrives twice. Scores replace the old values and are not added to them, so
    // the wins stay 4 and do not become 8.
    for (int twice = 0; twice < 2; ++twice) {
        WireWriter out(bytes);
        toClient::Score::write(out, entries);
        game.receiveRaw(MessageCode::Score, out.written());
        const Player& player = *findPlayerById(3);
        EXPECT_EQ(player.getWins(), 4);
        EXPECT_EQ(player.getLosses(), 2);
        EXPECT_EQ(player.getTeamKills(), 1);
    }
    EXPECT_EQ(game.me().getWins(), 0);
    EXPECT_EQ(game.me().getLosses(), 0);
}

TEST(ServerMessagesTest, PlayerUpdatesTakeOnlyNewerStates) {
    JoinedGame game;
    game.add(3);
    Player& player = *findPlayerById(3);
    // Sends a state for player 3 in which the x coordinate marks the message, so the position
    // tells which update was taken last.
    auto update = [&](std::int32_t order, std::uint16_t status, float x) {
        PlayerUpdate message;
        message.playerId = 3;
        message.state.order = order;
        message.state.status = static_cast<std::int16_t>(status);
        message.state.position = Vec3(x, 0.0f, 0.0f);
        game.receive(message);
    };
    update(5, PlayerStatus::Alive, 1.0f);
    EXPECT_EQ(player.getPosition().x, 1.0f);
    // Order 5 has been seen and 4 is older, so neither 2 nor 3 may reach the position.
    update(5, PlayerStatus::Alive, 2.0f);
    update(4, PlayerStatus::Alive, 3.0f);
    EXPECT_EQ(player.getPosition().x, 1.0f) << "an old or repeated state is dropped";
    // Both status bits are set here. Exploding outweighs Alive, so the tank counts as not alive
    // while it blows up.
    update(6, PlayerStatus::Alive | PlayerStatus::Exploding, 4.0f);
    EXPECT_EQ(player.getPosition().x, 4.0f);
    EXPECT_TRUE(player.isExploding());
    EXPECT_FALSE(player.isAlive());

    // The user's own id is never updated from outside.
    PlayerUpdate mine;
    mine.playerId = kMe;
    // A high order, so that age gives no reason to drop the message and the id has to be what
    // stops it.
    mine.state.order = 100;
    mine.state.position = Vec3(50.0f, 0.0f, 0.0f);
    game.receive(mine);
    EXPECT_NE(game.me().getPosition().x, 50.0f);
}

// The server may set variables that are rules of the game, but not the user's own settings, even
// if it sends them in the same message.
TEST(ServerMessagesTest, ServerVariablesAreGameRulesOnly) {
    JoinedGame game;
    auto& variables = VariableDatabase::instance();
    // Gives the user a value and a persistence mark to lose, so an overwrite by the server would
    // show in either.
    variables.set("directory", "mine", AccessLevel::User);
    variables.setPersistent("directory", true);
    // A leading underscore is needed but not enough: "directory" and "password" lack it, while
    // "_window", "_multisample" and "_texturereplace" have it and are refused all the same. The
    // refused entries must not keep "_tankSpeed" from being taken.
    const std::array<toClient::Variable, 6> sent{{{"_tankSpeed", "33"},
                                                  {"directory", "/elsewhere"},
                                                  {"_window", "1"},
                                                  {"_multisample", "1"},
                                                  {"_texturereplace", "x"},
                                                  {"password", "x"}}};
    std::array<std::uint8_t, 512> bytes;
    WireWriter out(bytes);
    ASSERT_TRUE(toClient::SetVariables::write(out, sent));
    // Cleared first, so that isSet below can tell whether the message set it.
    variables.unset("_window", AccessLevel::Program);
    game.receiveRaw(MessageCode::SetVariables, out.written());

    EXPECT_EQ(variables.get("_tankSpeed"), "33");
    // The accepted variable takes the server's access level, which is why the user's attempt to
    // set 99 below has no effect.
    EXPECT_EQ(variables.getPermission("_tankSpeed"), AccessLevel::Server);
    EXPECT_FALSE(variables.isPersistent("_tankSpeed"));
    variables.set("_tankSpeed", "99", AccessLevel::User);
    EXPECT_EQ(variables.get("_tankSpeed"), "33") << "locked against the user";

    EXPECT_EQ(variables.get("directory"), "mine");
    EXPECT_TRUE(variables.isPersistent("directory"));
    EXPECT_FALSE(variables.isSet("_window"));
    EXPECT_FALSE(variables.isSet("password"));
    for (std::string_view name : {"_window", "_multisample", "_texturereplace", "directory", "", "tankSpeed"})
        EXPECT_FALSE(acceptsServerVariable(name)) << name;
    EXPECT_TRUE(acceptsServerVariable("_shotSpeed"));
}

TEST(ServerMessagesTest, AliveRestartsTheUsersTankAndIgnoresNowhere) {
    JoinedGame game;
    game.add(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN in the position, then an infinity beside a good position: either one makes the whole
    // message void, and the first spawn is still awaited.
    game.receive(toClient::Alive{kMe, Vec3(nan, 0.0f, 0.0f), 0.0f});
    game.receive(toClient::Alive{kMe, Vec3(0.0f, 0.0f, 0.0f), std::numeric_limits<float>::infinity()});
    EXPECT_FALSE(game.me().isAlive());
    EXPECT_TRUE(playingState().awaitingFirstSpawn);

    // A pending request to spawn is answered by the Alive message and must be cleared with it.
    game.me().setSpawnRequested(true);
    game.spawn(kMe, Vec3(5.0f, 6.0f, 0.0f));
    EXPECT_TRUE(game.me().isAlive());
    EXPECT_EQ(game.me().getPosition(), Vec3(5.0f, 6.0f, 0.0f));
    EXPECT_FALSE(playingState().awaitingFirstSpawn);
    EXPECT_FALSE(game.me().isSpawnRequested());

    game.spawn(3, Vec3(-5.0f, 6.0f, 0.0f));
    EXPECT_TRUE(findPlayerById(3)->isAlive());
    // An Alive message for an unknown id creates no player; AddPlayer does that.
    game.spawn(8);
    EXPECT_EQ(findPlayerById(8), nullptr);
}

// Runs one kill of player 3 by the user under different teams and game styles and compares the
// user's score.
TEST(ServerMessagesTest, KillsScoreByWhoKilledWhom) {
    struct Case {
        const char* what;
        TeamId mine;
        TeamId theirs;
        bool rabbitChase;
        bool iAmRabbit;
        int wins, losses, teamKills;
    };
    // An enemy brings a win; a teammate brings a loss and a team kill. Rogues are enemies of each
    // other, except in a rabbit chase, where they hunt together. The rabbit may shoot anyone, even
    // then.
    for (const Case& c : {
             Case{"an enemy", TeamId::RedTeam, TeamId::BlueTeam, false, false, 1, 0, 0},
             Case{"a teammate", TeamId::RedTeam, TeamId::RedTeam, false, false, 0, 1, 1},
             Case{"a fellow rogue", TeamId::RogueTeam, TeamId::RogueTeam, false, false, 1, 0, 0},
             Case{"a rogue in a rabbit chase", TeamId::RogueTeam, TeamId::RogueTeam, true, false, 0, 1, 1},
             Case{"anyone, as the rabbit", TeamId::RogueTeam, TeamId::RogueTeam, true, true, 1, 0, 0},
         }) {
        // The style is set while the world is decoded, so it is in place before any player joins
        // or spawns.
        JoinedGame game([&](WorldDecoder& decoder) {
            if (c.rabbitChase) decoder.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase));
        });
        game.me().changeTeam(c.mine);
        game.add(3, c.theirs);
        game.spawn(kMe);
        game.spawn(3);
        // Set after changeTeam and the spawns, because those settle localIsRabbit from the user's
        // team, as ANewRabbitChangesEveryonesTeam relies on.
        playingState().localIsRabbit = c.iAmRabbit;
        // The victim comes first and the killer second.
        game.receive(toClient::Killed{3, kMe, 1, -1});
        Player& victim = *findPlayerById(3);
        EXPECT_EQ(game.me().getWins(), c.wins) << c.what;
        EXPECT_EQ(game.me().getLosses(), c.losses) << c.what;
        EXPECT_EQ(game.me().getTeamKills(), c.teamKills) << c.what;
        // The local score is kept on the other player and counts the user's kills of him. It rises
        // even for a teammate, where the user's own wins stay 0.
        EXPECT_EQ(victim.getLocalWins(), 1) << c.what;
        EXPECT_EQ(game.me().getNemesis(), &victim) << c.what;
        EXPECT_TRUE(victim.isExploding()) << c.what;
        EXPECT_TRUE(game.me().isAlive()) << c.what;
    }
}

TEST(ServerMessagesTest, TheUsersDeathCountsAgainstTheUser) {
    JoinedGame game;
    game.add(3, TeamId::BlueTeam);
    game.spawn(kMe);
    game.spawn(3);
    // The same message with the roles swapped: the user gets the loss, and the killer's entry
    // records it as a local loss to him.
    game.receive(toClient::Killed{kMe, 3, 1, -1});
    EXPECT_FALSE(game.me().isAlive());
    EXPECT_EQ(game.me().getLosses(), 1);
    EXPECT_EQ(findPlayerById(3)->getLocalLosses(), 1);
    EXPECT_EQ(game.me().getNemesis(), findPlayerById(3));

    // A second verdict on a tank already dead, and kills naming nobody, change nothing.
    game.receive(toClient::Killed{kMe, 3, 1, -1});
    EXPECT_EQ(game.me().getLosses(), 1);
    // The tank has to live again, since a verdict on a dead tank is dropped.
    game.spawn(kMe);
    // Player 9 is nobody, yet the user's death still counts: the losses go from 1 to 2.
    game.receive(toClient::Killed{kMe, 9, 1, 77});
    EXPECT_EQ(game.me().getLosses(), 2);
    // No check follows these two. Unknown players and the world weapon as victim simply have to be
    // handled without a crash.
    game.receive(toClient::Killed{9, 8, 1, 77});
    game.receive(toClient::Killed{253, kMe, 1, 77});
}

TEST(ServerMessagesTest, ARobotsOwnScoreCountsAmongTheScoresToLead) {
    JoinedGame game;
    game.add(3, TeamId::BlueTeam);
    Robot entry;
    entry.tank = std::make_unique<BotPlayer>(4, "me00", nullptr, "me@here");
    // Taken before the entry moves into the crew. The move hands over the pointer and leaves the
    // tank where it is, so the reference stays good until the crew is cleared.
    BotPlayer& robot = *entry.tank;
    robotCrew().robots.push_back(std::move(entry));
    robot.restart({0.0f, 0.0f, 0.0f}, 0.0f);
    game.spawn(kMe);
    // The robot has no copy in the table yet: only its own score says that it won.
    game.receive(toClient::Killed{kMe, 4, 1, -1});
    EXPECT_EQ(robot.getWins(), 1);
    // The 1 matches the robot's single win, although the table holds no player 4 to read it from.
    EXPECT_EQ(otherTankScores(), (std::vector<int>{0, 1}));
    // The crew outlives the test, so the robot is removed here. From this line on the reference
    // above is dead.
    robotCrew().robots.clear();
}

// A self-kill matches the rule for same-team kills by team alone. Without a special case a rogue
// would gain a win, and a red tank would take a second loss and a team kill.
TEST(ServerMessagesTest, ATankKilledByItsOwnShotTakesTheLossAlone) {
    for (const TeamId team : {TeamId::RogueTeam, TeamId::RedTeam}) {
        SCOPED_TRACE(teamName(team));
        JoinedGame game;
        game.me().changeTeam(team);
        Robot entry;
        entry.tank = std::make_unique<BotPlayer>(4, "me00", nullptr, "me@here");
        BotPlayer& robot = *entry.tank;
        robotCrew().robots.push_back(std::move(entry));
        // The robot's copy in the table, as the server announces it.
        toClient::AddPlayer copy = JoinedGame::player(4, team, "me00");
        copy.playerType = kComputerPlayer;
        game.receive(copy);
        game.spawn(kMe);
        // One message for id 4 reaches both the copy in the table and the robot itself, as the
        // next check confirms.
        game.spawn(4);
        ASSERT_TRUE(robot.isAlive());

        // Ricochets: each tank's shot killed itself.
        game.receive(toClient::Killed{4, 4, 1, -1});
        game.receive(toClient::Killed{kMe, kMe, 1, -1});
        // A robot and the user are both UserPlayers, so the same checks serve for both.
        const UserPlayer* const tanks[] = {&robot, &game.me()};
        for (const UserPlayer* tank : tanks) {
            SCOPED_TRACE(tank->getCallSign());
            EXPECT_FALSE(tank->isAlive());
            EXPECT_EQ(tank->getWins(), 0);
            EXPECT_EQ(tank->getLosses(), 1);
            EXPECT_EQ(tank->getTeamKills(), 0);
        }
        robotCrew().robots.clear();
    }
}

TEST(ServerMessagesTest, FlagsTeamsAndFacesOutsideTheWorldChangeNothing) {
    JoinedGame game;
    game.add(3);
    FlagRecord flag;
    flag.kind = &Flags::HighSpeed;
    flag.status = FlagStatus::OnGround;
    flag.position = Vec3(1.0f, 2.0f, 0.0f);

    // The good entry comes before the one with index 99. The bad one is skipped and does not undo
    // or block the other, and flag 0 stays as it was.
    const std::array<toClient::FlagUpdateEntry, 2> updates{{{1, flag}, {99, flag}}};
    std::array<std::uint8_t, 256> bytes;
    WireWriter fu(bytes);
    toClient::FlagUpdate::write(fu, updates);
    game.receiveRaw(MessageCode::FlagUpdate, fu.written());
    EXPECT_EQ(game.world().getFlag(1)->kind, &Flags::HighSpeed);
    EXPECT_EQ(game.world().getFlag(0)->kind, &Flags::Null);

    TeamRecord record{3, 4, 5};
    // Two of the three records name no team of the table, and the one for the green team still
    // arrives.
    const std::array<toClient::TeamUpdateEntry, 3> teams{
        {{TeamId::GreenTeam, record}, {teamFromNumber(9), record}, {TeamId::NoTeam, record}}};
    WireWriter tu(bytes);
    toClient::TeamUpdate::write(tu, teams);
    game.receiveRaw(MessageCode::TeamUpdate, tu.written());
    EXPECT_EQ(*game.world().getTeamRecord(TeamId::GreenTeam), record);

    // Index 2 is outside this world's flags, so the player gets nothing although the message
    // carries a complete flag. Index 1 then works.
    game.receive(toClient::GrabFlag{3, 2, flag});
    EXPECT_EQ(&findPlayerById(3)->getFlag(), &Flags::Null);
    game.receive(toClient::GrabFlag{3, 1, flag});
    EXPECT_EQ(&findPlayerById(3)->getFlag(), &Flags::HighSpeed);
    game.receive(toClient::CaptureFlag{3, 40, TeamId::RedTeam});
    // First the flag index is wrong, then the giver is unknown. In both cases the user gets
    // nothing, and player 3 still has the flag to give in the valid transfer below.
    game.receive(toClient::TransferFlag{3, kMe, 7, flag});
    EXPECT_EQ(&game.me().getFlag(), &Flags::Null);
    game.receive(toClient::TransferFlag{9, kMe, 1, flag});
    EXPECT_EQ(&game.me().getFlag(), &Flags::Null);
    game.receive(toClient::TransferFlag{3, kMe, 1, flag});
    EXPECT_EQ(&game.me().getFlag(), &Flags::HighSpeed);
    EXPECT_EQ(&findPlayerById(3)->getFlag(), &Flags::Null);

    game.spawn(3);
    // The tank was spawned first, so being dead is not what keeps it from teleporting.
    game.receive(toClient::Teleport{3, 0, 5});
    EXPECT_FALSE(findPlayerById(3)->isTeleporting()) << "this world has no teleporter";
}

TEST(ServerMessagesTest, AFlagGrabbedOffTheGroundIsDroppedAtOnceAndPingsAreEchoed) {
    test::ScriptedServer server;
    auto link = std::make_unique<ServerLink>(server.address(), server.port());
    ASSERT_TRUE(server.waitForClient());
    JoinedGame game;
    // The handlers answer through the link in the playing state, so the scripted server can read
    // what the client sends.
    playingState().serverLink = std::move(link);
    FlagRecord flag;
    flag.kind = &Flags::HighSpeed;
    flag.status = FlagStatus::OnTank;
    flag.owner = kMe;

    // Not spawned: neither on the ground nor on a building.
    game.receive(toClient::GrabFlag{kMe, 0, flag});
    auto sent = server.receiveFrame(2000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code, toWire(MessageCode::DropFlag));

    game.spawn(kMe);
    game.receive(toClient::GrabFlag{kMe, 1, flag});
    EXPECT_EQ(&game.me().getFlag(), &Flags::HighSpeed);
    // The ping also serves as a probe. Frames arrive in order, so a DropFlag sent for the grab
    // would come out before this echo.
    game.receive(LagPing{{0x12, 0x34}});
    sent = server.receiveFrame(2000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code, toWire(MessageCode::LagPing)) << "no drop from the ground";
    EXPECT_EQ(sent->payload, (std::vector<std::uint8_t>{0x12, 0x34}));
    // Closes the link while the server it talks to still exists.
    playingState().serverLink.reset();
}

TEST(ServerMessagesTest, ANewRabbitChangesEveryonesTeam) {
    JoinedGame game([](WorldDecoder& decoder) {
        decoder.setGameStyle(static_cast<std::uint16_t>(GameStyle::RabbitChase));
    });
    // Player 3 starts as a rabbit and so does the user, so the change has to reach remote players
    // and the user's own tank alike.
    game.add(3, TeamId::RabbitTeam);
    game.add(4, TeamId::ObserverTeam);
    game.add(5, TeamId::RogueTeam);
    game.me().changeTeam(TeamId::RabbitTeam);
    game.spawn(kMe);
    ASSERT_TRUE(playingState().localIsRabbit);

    // Every former rabbit becomes a rogue, player 5 becomes the rabbit and is marked as hunted,
    // and observers take no part.
    game.receive(toClient::NewRabbit{5});
    EXPECT_EQ(findPlayerById(5)->getTeam(), TeamId::RabbitTeam);
    EXPECT_TRUE(findPlayerById(5)->isHunted());
    EXPECT_EQ(findPlayerById(3)->getTeam(), TeamId::RogueTeam);
    EXPECT_EQ(findPlayerById(4)->getTeam(), TeamId::ObserverTeam) << "observers stay";
    EXPECT_EQ(game.me().getTeam(), TeamId::RogueTeam);
    EXPECT_FALSE(playingState().localIsRabbit);

    // Handing the role to the user must also clear the hunted mark on player 5.
    game.receive(toClient::NewRabbit{kMe});
    EXPECT_EQ(game.me().getTeam(), TeamId::RabbitTeam);
    EXPECT_TRUE(playingState().localIsRabbit);
    EXPECT_EQ(findPlayerById(5)->getTeam(), TeamId::RogueTeam);
    EXPECT_FALSE(findPlayerById(5)->isHunted());
}

TEST(ServerMessagesTest, ACapturedFlagBlowsUpItsTeamWithoutALoss) {
    JoinedGame game([](WorldDecoder& decoder) {
        decoder.setGameStyle(static_cast<std::uint16_t>(GameStyle::TeamFlags));
    });
    game.add(3, TeamId::BlueTeam);
    game.me().changeTeam(TeamId::RedTeam);
    game.spawn(kMe);
    game.spawn(3);
    FlagRecord red;
    red.kind = &Flags::RedTeam;
    red.status = FlagStatus::OnTank;
    red.owner = 3;
    // The grab tells the world what flag 0 is and who carries it; the capture below names it by
    // index alone.
    game.receive(toClient::GrabFlag{3, 0, red});
    ASSERT_EQ(&findPlayerById(3)->getFlag(), &Flags::RedTeam);

    // The message names the blue team, but red tanks blow up: the kind of the captured flag
    // decides who dies. Unlike a kill, this death adds no loss.
    game.receive(toClient::CaptureFlag{3, 0, TeamId::BlueTeam});
    EXPECT_EQ(&findPlayerById(3)->getFlag(), &Flags::Null);
    EXPECT_FALSE(game.me().isAlive()) << "the red team's tanks blow up";
    EXPECT_EQ(game.me().getLosses(), 0);
    EXPECT_TRUE(findPlayerById(3)->isAlive());
}

TEST(ServerMessagesTest, GameEndsAndForcedDisconnects) {
    JoinedGame game;
    test::ReportCollector reports;
    game.spawn(kMe);
    game.receive(toClient::TimeUpdate{30});
    EXPECT_FALSE(playingState().gameOver);
    // Time left of 30 changes nothing, while 0 ends the game and destroys the user's tank.
    game.receive(toClient::TimeUpdate{0});
    EXPECT_TRUE(playingState().gameOver);
    EXPECT_FALSE(game.me().isAlive());

    game.receiveRaw(MessageCode::SuperKill, {});
    EXPECT_TRUE(playingState().serverError);
    EXPECT_EQ(reports.count("Server forced a disconnect"), 1u);
}

} // namespace
} // namespace vorlak
