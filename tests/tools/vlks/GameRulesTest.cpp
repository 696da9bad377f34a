// The rules of a game without sockets: entering, robots, kills and scores, flags, the rabbit,
// chat and the end of a game.

#include "RulesFixture.h"

#include "world/WorldDecoder.h"

#include <gmock/gmock.h>

namespace vorlak::vlks::test {
namespace {

using ::testing::ElementsAre;

// Default options already mean free for all, with no limit that ends the game.
ServerOptions freeForAll() { return ServerOptions{}; }

ServerOptions captureTheFlag() {
    ServerOptions options;
    options.style = PlayStyle::CaptureTheFlag;
    return options;
}

ServerOptions rabbitChase() {
    ServerOptions options;
    options.style = PlayStyle::RabbitChase;
    return options;
}

TEST_F(RulesTest, EnteringSendsTheOpeningMessagesAndEndsWithTheOwnAddPlayer) {
    start(freeForAll());
    const auto a = enter("alpha");
    ASSERT_TRUE(a);
    // Taking messages removes them from the outbox, so later checks on this player see what came
    // afterwards.
    const auto opening = outbox.take(*a);
    std::vector<MessageCode> codes;
    for (const auto& m : opening) codes.push_back(m.code);
    // The answer, then team records, flags and the variables, and the player's own entry last.
    ASSERT_THAT(codes, ElementsAre(MessageCode::Accept, MessageCode::TeamUpdate, MessageCode::FlagUpdate,
                                   MessageCode::SetVariables, MessageCode::AddPlayer));
    // Index 3 is known to be the variables because the order was asserted just above.
    const auto variables = toClient::SetVariables::read(opening[3].reader());
    ASSERT_TRUE(variables);
    bool shotRadius = false;
    // The results are joined with or, so the variable may stand anywhere in the list.
    variables->forEach(
        [&](const toClient::Variable& v) { shotRadius |= v.name == "_shotRadius" && v.value == "0.5"; });
    EXPECT_TRUE(shotRadius);

    const auto b = enter("bravo");
    ASSERT_TRUE(b);
    std::vector<std::uint8_t> added;
    for (const auto& m : outbox.take(*b))
        if (m.code == MessageCode::AddPlayer)
            added.push_back(toClient::AddPlayer::read(m.reader())->playerId);
    EXPECT_THAT(added, ElementsAre(*a, *b)) << "the others first, the player's own last";
    // Players already in the game learn of a newcomer from the same message that the newcomer gets
    // about itself.
    const auto news = outbox.last(*a, MessageCode::AddPlayer);
    ASSERT_TRUE(news);
    EXPECT_EQ(toClient::AddPlayer::read(news->reader())->callsign, "bravo");
}

TEST_F(RulesTest, TeamsAreChosenOrRefusedByTheStyle) {
    // An empty joined team means that the entry must be refused, with refusal as the reason on the
    // wire; otherwise refusal is unused.
    struct Case {
        const char* what;
        ServerOptions options;
        TeamId wanted;
        std::optional<TeamId> joined;
        std::uint16_t refusal;
    };
    ServerOptions noPurple = captureTheFlag();
    const std::vector<Case> cases{
        {"free for all, automatic", freeForAll(), TeamId::AutomaticTeam, TeamId::RogueTeam, 0},
        {"free for all, blue", freeForAll(), TeamId::BlueTeam, TeamId::BlueTeam, 0},
        {"free for all, the rabbit's team", freeForAll(), TeamId::RabbitTeam, std::nullopt, 4},
        {"capture the flag, automatic", captureTheFlag(), TeamId::AutomaticTeam, TeamId::RedTeam, 0},
        {"capture the flag, observer", captureTheFlag(), TeamId::ObserverTeam, TeamId::ObserverTeam, 0},
        {"rabbit chase, red", rabbitChase(), TeamId::RedTeam, std::nullopt, 4},
        {"rabbit chase, rogue", rabbitChase(), TeamId::RogueTeam, TeamId::RogueTeam, 0},
        {"a team number out of range", freeForAll(), teamFromNumber(9), std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new game, so earlier players do not affect the automatic choice of
        // team.
        start(c.options);
        const auto id = enter("someone", c.wanted);
        if (c.joined) {
            ASSERT_TRUE(id);
            EXPECT_EQ(rules->player(*id)->team, *c.joined);
        } else {
            EXPECT_FALSE(id);
            // A refused entry returns no id, but the first connection of a new game has id 0, and
            // the answer is found there.
            const auto reject = outbox.last(0, MessageCode::Reject);
            ASSERT_TRUE(reject);
            EXPECT_EQ(toClient::Reject::read(reject->reader())->reason, c.refusal);
        }
    }

    // A world without a purple base has no purple team.
    WorldLayout layout = makeRandomWorld({true, false});
    // A team without any base obstacle cannot be joined in this style, even though the options are
    // the same as in the cases above.
    std::erase_if(layout.obstacles, [](const LayoutObstacle& o) { return o.team == TeamId::PurpleTeam; });
    start(noPurple, layout);
    EXPECT_FALSE(enter("violet", TeamId::PurpleTeam));
    // Automatic players fill the smallest team with a base.
    std::vector<TeamId> teams;
    for (const char* name : {"a", "b", "c", "d"}) teams.push_back(rules->player(*enter(name))->team);
    // Equal teams are filled in order, so a, b and c join red, green and blue. Purple is passed
    // over for want of a base, which sends d back to red. The refused violet counts for no team.
    EXPECT_THAT(teams, ElementsAre(TeamId::RedTeam, TeamId::GreenTeam, TeamId::BlueTeam, TeamId::RedTeam));
}

TEST_F(RulesTest, AnEntryWithoutCallsignOrAfterTheGameEndedIsRefused) {
    ServerOptions options = freeForAll();
    // With a limit of 1 a single kill ends the game.
    options.maxPlayerScore = 1;
    options.quitAfterGame = true;
    start(options);
    EXPECT_FALSE(enter(""));
    const auto a = enter("a"), b = enter("b");
    spawn(*a);
    spawn(*b);
    kill(*b, *a);
    ASSERT_TRUE(rules->isGameOver());
    EXPECT_FALSE(enter("late"));
    // Refused connections use up ids too: the nameless one had 0, a and b have 1 and 2, so the
    // late one is 3. Its reason, 5, tells a finished game apart from the other refusals.
    EXPECT_EQ(toClient::Reject::read(outbox.last(3, MessageCode::Reject)->reader())->reason, 5);
}

TEST_F(RulesTest, RobotsHearOnlyTheirAnswerAndTheirOwnerSpeaksForThemFromTheSameHost) {
    start(freeForAll());
    const auto user = enter("user");
    const auto robot = enter("user00", TeamId::AutomaticTeam, kComputerPlayer);
    // The stranger is the one player placed on another host; the user and its robot share the
    // default one. That shared host is what lets the user speak for the robot.
    const auto stranger = enter("other", TeamId::AutomaticTeam, kTankPlayer, kHostB);
    ASSERT_TRUE(user && robot && stranger);
    // Reading the codes also empties that player's messages, which the later checks for silence
    // depend on.
    EXPECT_THAT(outbox.codes(*robot), ElementsAre(MessageCode::Accept));
    const auto robotAdded = outbox.last(*user, MessageCode::AddPlayer);
    ASSERT_TRUE(robotAdded);
    outbox.clear();

    PlayerUpdate update;
    update.playerId = *robot;
    update.state.order = 1;
    // The sender is the user but the update names the robot, and it is accepted because both come
    // from the same host.
    say(*user, update);
    EXPECT_THAT(outbox.codes(*stranger), ElementsAre(MessageCode::PlayerUpdate));
    EXPECT_TRUE(outbox.codes(*robot).empty()) << "a robot's link is drained unread";
    // Another host cannot move the robot.
    update.state.order = 2;
    // The order was raised to 2 first, so the update is not stale and the foreign host is left as
    // the reason to drop it.
    say(*stranger, update);
    EXPECT_TRUE(outbox.take(*user).empty());
    // Still the 1 from the owner's update: the dropped one changed no state either.
    EXPECT_EQ(rules->player(*robot)->state.order, 1);
    // Nor its own tank's state under another id, nor a stale state.
    update.playerId = *user;
    say(*stranger, update);
    // Order 0 is no newer than the state a player starts with, so the user's update is dropped
    // although it concerns its own tank.
    update.state.order = 0;
    say(*user, update);
    EXPECT_TRUE(outbox.take(*stranger).empty());
}

TEST_F(RulesTest, KillsScoreByTeam) {
    struct Case {
        const char* what;
        // Each case sets up its own game. A kill within a team costs the killer a loss and adds a
        // team kill instead of a win.
        ServerOptions options;
        TeamId killerTeam, victimTeam;
        int killerWins, killerLosses, killerTeamKills;
    };
    const std::vector<Case> cases{
        {"rogues in free for all are enemies", freeForAll(), TeamId::RogueTeam, TeamId::RogueTeam, 1, 0, 0},
        {"red kills blue", freeForAll(), TeamId::RedTeam, TeamId::BlueTeam, 1, 0, 0},
        {"red kills red", freeForAll(), TeamId::RedTeam, TeamId::RedTeam, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.options);
        // Teams are asked for by name here, so the automatic choice cannot disturb the pairing.
        const auto killer = enter("k", c.killerTeam), victim = enter("v", c.victimTeam);
        spawn(*killer);
        spawn(*victim);
        // Clears the messages of entering and spawning, so the ones found below come from the
        // kill.
        outbox.clear();
        // The helper takes the victim first and the killer second.
        kill(*victim, *killer);
        const ServerPlayer& k = *rules->player(*killer);
        EXPECT_EQ(k.wins, c.killerWins);
        EXPECT_EQ(k.losses, c.killerLosses);
        EXPECT_EQ(k.teamKills, c.killerTeamKills);
        EXPECT_EQ(rules->player(*victim)->losses, 1);
        EXPECT_FALSE(rules->player(*victim)->alive);
        // Everybody hears of the kill, the victim too, and the scores that follow it.
        const auto told = outbox.last(*victim, MessageCode::Killed);
        ASSERT_TRUE(told);
        const auto killed = toClient::Killed::read(told->reader());
        EXPECT_EQ(killed->victimId, *victim);
        EXPECT_EQ(killed->killerId, *killer);
        EXPECT_EQ(killed->shotId, 3);
        // The killer's link carries the new score as well, not just the notice of the kill.
        EXPECT_TRUE(outbox.last(*killer, MessageCode::Score));
        // A second report of the same death counts nothing.
        kill(*victim, *killer);
        // The victim is no longer alive, so a repeated report must leave its losses at 1.
        EXPECT_EQ(rules->player(*victim)->losses, 1);
    }
}

TEST_F(RulesTest, TheRabbitIsTheFirstToSpawnAndPassesOnWhenItDies) {
    start(rabbitChase());
    const auto a = enter("a"), b = enter("b"), c = enter("c");
    spawn(*a);
    // Entering does not make a rabbit: the role goes to the first tank that spawns, and its team
    // changes with it.
    EXPECT_EQ(rules->rabbit(), *a);
    EXPECT_EQ(rules->player(*a)->team, TeamId::RabbitTeam);
    spawn(*b);
    spawn(*c);
    // Hunters on one side: a hunter who shoots a hunter loses a point.
    kill(*c, *b);
    EXPECT_EQ(rules->player(*b)->teamKills, 1);
    // A dead tank cannot be counted as killed again, so each victim is spawned before it takes
    // part in the next kill.
    spawn(*c);
    kill(*b, *a);
    EXPECT_EQ(rules->player(*a)->wins, 1) << "the rabbit always scores";
    spawn(*b);
    // Earlier messages are cleared so that the rabbit news read below belongs to this change.
    outbox.clear();
    kill(*a, *b);
    // Now b has one win and two losses and c has one loss, so both stand at -1. The tie goes to b,
    // and a, the rabbit that just died, is passed over.
    EXPECT_EQ(rules->rabbit(), *b);
    EXPECT_EQ(rules->player(*b)->team, TeamId::RabbitTeam);
    // Hunters are kept on the rogue team, so the old rabbit becomes a rogue again.
    EXPECT_EQ(rules->player(*a)->team, TeamId::RogueTeam);
    const auto news = outbox.last(*c, MessageCode::NewRabbit);
    ASSERT_TRUE(news);
    EXPECT_EQ(toClient::NewRabbit::read(news->reader())->playerId, *b);
    // The rabbit may hand over; leaving hands over too.
    say(*b, toServer::NewRabbitRequest{});
    EXPECT_NE(rules->rabbit(), *b);
    // Which player follows is left open; the test needs the id so that it can disconnect whoever
    // it is.
    const int next = rules->rabbit();
    rules->disconnect(static_cast<std::uint8_t>(next));
    EXPECT_NE(rules->rabbit(), next);
    // Two players remain, so the role must have gone to one of them; a negative value would mean
    // that there is no rabbit.
    EXPECT_GE(rules->rabbit(), 0);
}

// In this style the rogue channel is a real team channel, whereas in free for all the same channel
// reaches nobody but its sender.
TEST_F(RulesTest, TheHuntersOfARabbitChaseHearTheirTeamChannel) {
    start(rabbitChase());
    const auto rabbit = enter("rabbit"), hunter = enter("hunter"), hunter2 = enter("hunter2");
    spawn(*rabbit);
    spawn(*hunter);
    spawn(*hunter2);
    // The player named rabbit spawned first and took the role, which leaves the other two as
    // hunters.
    ASSERT_EQ(rules->player(*hunter)->team, TeamId::RogueTeam);
    outbox.clear();
    say(*hunter, toServer::Message{teamChannelId(TeamId::RogueTeam), "flank it"});
    EXPECT_TRUE(outbox.last(*hunter, MessageCode::Message));
    EXPECT_TRUE(outbox.last(*hunter2, MessageCode::Message));
    // The rabbit has left the rogue team, so it must not hear the hunters' plans.
    EXPECT_FALSE(outbox.last(*rabbit, MessageCode::Message));
}

TEST_F(RulesTest, AShotRabbitPassesTheWhiteTankToTheBestScoreNotToItsKiller) {
    start(rabbitChase());
    const auto a = enter("a"), b = enter("b"), c = enter("c"), d = enter("d");
    spawn(*a);
    ASSERT_EQ(rules->rabbit(), *a);
    spawn(*b);
    // b sinks to -3 by shooting a fellow hunter three times.
    for (int i = 0; i < 3; ++i) kill(spawn(*d), *b);
    // The rabbit's death gives b a win, which takes it from -3 to -2. The victim d has died three
    // times and stands at -3.
    kill(*a, *b);
    EXPECT_EQ(rules->player(*b)->score(), -2);
    // With no wins or losses c has 0, the best score left. It is chosen although it has not
    // spawned yet, so being alive is not a condition for becoming the rabbit.
    EXPECT_EQ(rules->rabbit(), *c);
    EXPECT_EQ(rules->player(*c)->team, TeamId::RabbitTeam);
    EXPECT_EQ(rules->player(*b)->team, TeamId::RogueTeam);
}

TEST_F(RulesTest, AFlagIsCapturedOnTheCarriersBaseAndGoesHome) {
    ServerOptions options = captureTheFlag();
    // Two captures win the game. The first part of the test uses one of them, so the game must
    // still be running when blue carries off its own flag.
    options.maxTeamScore = 2;
    start(options);
    const auto red = enter("red", TeamId::RedTeam), blue = enter("blue", TeamId::BlueTeam);
    const auto blue2 = enter("blue2", TeamId::BlueTeam);
    spawn(*red);
    spawn(*blue);
    spawn(*blue2);
    // Team flags come first in the list, in the order red, green, blue, purple.
    const int blueFlag = 2;
    // Kept as a copy, since the flag's record changes while it is carried and the position is
    // compared after the capture.
    const Vec3 home = rules->flags()[blueFlag].position;
    ASSERT_EQ(rules->flags()[blueFlag].status, FlagStatus::OnGround);
    EXPECT_EQ(rules->flags()[3].status, FlagStatus::NoFlag) << "purple has no players, so no flag";

    say(*red, toServer::GrabFlag{blueFlag});
    EXPECT_EQ(rules->flags()[blueFlag].status, FlagStatus::OnTank);
    EXPECT_EQ(rules->flags()[blueFlag].owner, *red);
    // A flag already carried cannot be grabbed again.
    say(*blue, toServer::GrabFlag{blueFlag});
    // The refused grab leaves blue with -1, the value for carrying no flag.
    EXPECT_EQ(rules->player(*blue)->flag, -1);
    // Carried onto the wrong base it is no capture.
    say(*red, toServer::CaptureFlag{TeamId::BlueTeam});
    EXPECT_EQ(rules->player(*red)->flag, blueFlag);

    outbox.clear();
    say(*red, toServer::CaptureFlag{TeamId::RedTeam});
    EXPECT_EQ(rules->teamRecord(TeamId::RedTeam).won, 1);
    EXPECT_EQ(rules->teamRecord(TeamId::BlueTeam).lost, 1);
    // A capture takes the flag off the carrier and puts it back at once, on the ground at its
    // starting place, without a flight.
    EXPECT_EQ(rules->player(*red)->flag, -1);
    EXPECT_EQ(rules->flags()[blueFlag].status, FlagStatus::OnGround);
    EXPECT_EQ(rules->flags()[blueFlag].position, home);
    EXPECT_FALSE(rules->player(*blue)->alive) << "capturing destroys the captured team";
    EXPECT_FALSE(rules->player(*blue2)->alive);
    EXPECT_TRUE(rules->player(*red)->alive);
    // The match ignores order and other messages, so the test does not fix what else a destroyed
    // team is told.
    EXPECT_THAT(outbox.codes(*blue),
                ::testing::IsSupersetOf(
                    {MessageCode::CaptureFlag, MessageCode::FlagUpdate, MessageCode::TeamUpdate}));

    // Taking one's own flag onto an enemy base counts only against one's own team.
    spawn(*blue);
    say(*blue, toServer::GrabFlag{blueFlag});
    say(*blue, toServer::CaptureFlag{TeamId::RedTeam});
    EXPECT_EQ(rules->teamRecord(TeamId::BlueTeam).lost, 2);
    // Red gains nothing here, so it is still one capture short of the limit.
    EXPECT_EQ(rules->teamRecord(TeamId::RedTeam).won, 1);

    // The second capture reaches the team score limit.
    spawn(*blue);
    say(*red, toServer::GrabFlag{blueFlag});
    say(*red, toServer::CaptureFlag{TeamId::RedTeam});
    EXPECT_TRUE(rules->isGameOver());
    const auto over = outbox.last(*blue, MessageCode::ScoreOver);
    ASSERT_TRUE(over);
    // This is red's team number in the message, not a count of captures.
    EXPECT_EQ(toClient::ScoreOver::read(over->reader())->team, 1);
}

TEST_F(RulesTest, DroppedFlagsFlyLandAndSpentOnesAreReplaced) {
    ServerOptions options = freeForAll();
    options.superFlags = SuperFlagChoice::All;
    // The kinds are drawn at random. Two dozen flags make it very likely that both good and bad
    // ones occur, and the two asserts below stop the test if they do not.
    options.superFlagCount = 24;
    start(options);
    const auto a = enter("a");
    spawn(*a);
    rules->tick(1.0);
    int good = -1, bad = -1;
    // The conditional picks which variable to assign, so each ends up with the last flag of its
    // quality.
    for (std::size_t i = 0; i < rules->flags().size(); ++i)
        (rules->flags()[i].kind->quality == FlagQuality::Bad ? bad : good) = static_cast<int>(i);
    ASSERT_GE(good, 0);
    ASSERT_GE(bad, 0);

    say(*a, toServer::GrabFlag{static_cast<std::uint16_t>(good)});
    say(*a, toServer::DropFlag{Vec3(0.0f, 0.0f, 0.0f)});
    // A reference, not a copy, so it shows the changes made by the ticks that follow.
    const FlagRecord& flying = rules->flags()[static_cast<std::size_t>(good)];
    EXPECT_EQ(flying.status, FlagStatus::InAir);
    EXPECT_GT(flying.flightEnd, 0.0f);
    // The drop happened with the clock at 1.0 and flightEnd counts seconds from there. The extra
    // hundredth puts the tick just past the landing.
    rules->tick(1.0 + flying.flightEnd + 0.01);
    EXPECT_EQ(flying.status, FlagStatus::OnGround);

    // A bad flag is gone after one possession and comes back later as a new flag elsewhere.
    say(*a, toServer::GrabFlag{static_cast<std::uint16_t>(bad)});
    // The same drop from the same place ends differently for a bad flag: it is leaving the world
    // instead of flying to a new spot.
    say(*a, toServer::DropFlag{Vec3(0.0f, 0.0f, 0.0f)});
    const FlagRecord& leaving = rules->flags()[static_cast<std::size_t>(bad)];
    EXPECT_EQ(leaving.status, FlagStatus::Going);
    // The states follow one another as Going, NoFlag, Coming and OnGround. The ticks are far
    // enough apart for each to end the state before it.
    rules->tick(10.0);
    EXPECT_EQ(leaving.status, FlagStatus::NoFlag);
    // Cleared so that the update found next is the one that announces the returning flag.
    outbox.clear();
    rules->tick(20.0);
    EXPECT_EQ(leaving.status, FlagStatus::Coming);
    EXPECT_TRUE(outbox.last(*a, MessageCode::FlagUpdate));
    rules->tick(30.0);
    EXPECT_EQ(leaving.status, FlagStatus::OnGround);
}

TEST_F(RulesTest, ATankRobbedByAThiefHandsItsFlagOverAndOnlyItsOwnHostSaysSo) {
    ServerOptions options = freeForAll();
    options.superFlags = SuperFlagChoice::GoodOnly;
    options.superFlagCount = 3;
    start(options);
    // The carrier plays from another host, while the thief and its robot share one. The test turns
    // on who may report a robbery for whom.
    const auto carrier = enter("carrier", TeamId::AutomaticTeam, kTankPlayer, kHostB);
    const auto thief = enter("thief");
    const auto robot = enter("thief00", TeamId::AutomaticTeam, kComputerPlayer);
    spawn(*carrier);
    spawn(*thief);
    spawn(*robot);
    // Three flags for three tanks: each takes the one with its own index, so a moved flag can be
    // told by its number.
    say(*carrier, toServer::GrabFlag{0});
    say(*thief, toServer::GrabFlag{1});
    say(*robot, toServer::GrabFlag{2});
    // The thief's host cannot say that another host's tank was robbed.
    say(*thief, toServer::TransferFlag{*carrier, *thief});
    EXPECT_EQ(rules->player(*carrier)->flag, 0);
    // The carrier's own report moves the flag; the thief's flag gives way to it.
    outbox.clear();
    say(*carrier, toServer::TransferFlag{*carrier, *thief});
    EXPECT_EQ(rules->player(*carrier)->flag, -1);
    EXPECT_EQ(rules->player(*thief)->flag, 0);
    EXPECT_EQ(rules->flags()[0].owner, *thief);
    // A tank holds one flag at a time, so the thief's former flag must leave it when the stolen
    // one arrives.
    EXPECT_NE(rules->flags()[1].status, FlagStatus::OnTank);
    // The order counts: the thief's old flag is dropped before the new one is transferred, so a
    // client does not see one tank with two flags.
    EXPECT_EQ(outbox.codes(*carrier),
              (std::vector<MessageCode>{MessageCode::DropFlag, MessageCode::TransferFlag}));
    // A robot robbed is reported on its owner's link.
    say(*thief, toServer::TransferFlag{*robot, *carrier});
    EXPECT_EQ(rules->player(*robot)->flag, -1);
    EXPECT_EQ(rules->player(*carrier)->flag, 2);
}

TEST_F(RulesTest, TeleportsAreRelayedForFacesThatExist) {
    ServerOptions options = freeForAll();
    options.teleporters = true;
    start(options);
    const auto a = enter("a"), b = enter("b");
    // Drops the messages of entering, so that the next ones b receives can be counted exactly.
    outbox.clear();
    say(*a, toServer::Teleport{3, 14});
    const auto told = outbox.take(*b);
    ASSERT_EQ(told.size(), 1u);
    const auto teleport = toClient::Teleport::read(told[0].reader());
    EXPECT_EQ(teleport->playerId, *a);
    EXPECT_EQ(teleport->faceEntered, 3);
    EXPECT_EQ(teleport->faceLeft, 14);
    // The message is passed to the others and not sent back to the player who teleported.
    EXPECT_TRUE(outbox.take(*a).empty());
    say(*a, toServer::Teleport{3, 16});
    EXPECT_TRUE(outbox.take(*b).empty()) << "eight teleporters have faces 0 to 15";
}

TEST_F(RulesTest, TheGameEndsByTimeOrScoreAndStartsAgainUnlessItWasTheOnlyOne) {
    ServerOptions timed = freeForAll();
    timed.timeLimit = 60;
    start(timed);
    // The clock already shows 100 when the first player enters, so a limit counted from the start
    // of the server would have run out too early.
    rules->tick(100.0);
    const auto a = enter("a");
    rules->tick(130.0);
    const auto halfway = outbox.last(*a, MessageCode::TimeUpdate);
    ASSERT_TRUE(halfway);
    EXPECT_EQ(toClient::TimeUpdate::read(halfway->reader())->secondsLeft, 30)
        << "the clock starts at the first entry";
    // 100 at entry plus the limit of 60 gives 160, the exact moment at which the game must end.
    rules->tick(160.0);
    EXPECT_TRUE(rules->isGameOver());
    EXPECT_EQ(toClient::TimeUpdate::read(outbox.last(*a, MessageCode::TimeUpdate)->reader())->secondsLeft, 0);
    // The finished game stays over for the reset delay, and the tick at its end starts the next
    // one.
    rules->tick(160.0 + GameRules::kResetDelay);
    EXPECT_FALSE(rules->isGameOver()) << "a new game follows";

    ServerOptions once = freeForAll();
    once.maxPlayerScore = 2;
    once.quitAfterGame = true;
    start(once);
    const auto x = enter("x"), y = enter("y");
    // Two kills bring x to the score limit of 2. The victim has to spawn again in each round.
    for (int round = 0; round < 2; ++round) {
        spawn(*x);
        spawn(*y);
        kill(*y, *x);
    }
    ASSERT_TRUE(rules->isGameOver());
    const auto over = toClient::ScoreOver::read(outbox.last(*y, MessageCode::ScoreOver)->reader());
    EXPECT_EQ(over->playerId, *x);
    // The winner is a player, so the team field holds the value that says no team won.
    EXPECT_EQ(over->team, toClient::ScoreOver::kSinglePlayer);
    spawn(*x);
    // Nobody shot x in either round, so this also shows that its tank did not outlive the end of
    // the game.
    EXPECT_FALSE(rules->player(*x)->alive) << "nobody comes alive after the end";
    rules->disconnect(*x);
    // The end of the game is not enough: as long as y is still connected, the server has to go on.
    EXPECT_FALSE(rules->isFinished());
    rules->disconnect(*y);
    EXPECT_TRUE(rules->isFinished());

    // A game without an end is over for good when its players have gone, unless it starts again.
    for (const bool quit : {true, false}) {
        ServerOptions endless = freeForAll();
        endless.quitAfterGame = quit;
        start(endless);
        rules->tick(1.0);
        EXPECT_FALSE(rules->isFinished()) << "nobody has played yet";
        // Entering and leaving at once is enough to count as having played; no spawn is needed.
        rules->disconnect(*enter("solo"));
        rules->tick(2.0);
        EXPECT_EQ(rules->isFinished(), quit);
    }
}

TEST_F(RulesTest, ChatReachesItsTargetsAndCommandsGetOneLine) {
    start(freeForAll());
    const auto red = enter("red", TeamId::RedTeam), red2 = enter("red2", TeamId::RedTeam),
               blue = enter("blue", TeamId::BlueTeam);
    const auto rogue = enter("rogue", TeamId::RogueTeam), rogue2 = enter("rogue2", TeamId::RogueTeam);
    outbox.clear();
    say(*red, toServer::Message{teamChannelId(TeamId::RedTeam), "to red"});
    EXPECT_TRUE(outbox.last(*red, MessageCode::Message));
    EXPECT_TRUE(outbox.last(*red2, MessageCode::Message));
    EXPECT_FALSE(outbox.last(*blue, MessageCode::Message));
    outbox.clear();
    // Rogues have no teammates, not even other rogues.
    say(*rogue, toServer::Message{teamChannelId(TeamId::RogueTeam), "to rogues"});
    EXPECT_TRUE(outbox.last(*rogue, MessageCode::Message)) << "the sender sees its own line";
    EXPECT_FALSE(outbox.last(*rogue2, MessageCode::Message));
    // Looking up a message leaves it in the outbox, so the sender's own copy is still there and
    // must be the sole one.
    EXPECT_EQ(outbox.sent.size(), 1u);
    outbox.clear();
    say(*blue, toServer::Message{*red, "psst"});
    EXPECT_TRUE(outbox.last(*red, MessageCode::Message));
    EXPECT_TRUE(outbox.last(*blue, MessageCode::Message)) << "the sender sees its own line";
    EXPECT_FALSE(outbox.last(*red2, MessageCode::Message));
    outbox.clear();
    // Addressed to the server itself, so the text is taken as a command and no player receives it.
    say(*blue, toServer::Message{kServerPlayerId, "/kick red"});
    const auto reply = outbox.take(*blue);
    ASSERT_EQ(reply.size(), 1u);
    const auto line = toClient::Message::read(reply[0].reader());
    EXPECT_EQ(line->senderId, kServerPlayerId);
    EXPECT_EQ(line->text, "This server has no commands.");
    // Taking blue's reply emptied the outbox, which shows that red heard nothing of the command
    // aimed at it.
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(RulesTest, TheWorldIsOfferedByFlagsHashAndChunks) {
    ServerOptions options = captureTheFlag();
    options.superFlags = SuperFlagChoice::All;
    options.superFlagCount = 10;
    options.teleporters = true;
    start(options);
    // Connected but not entered: the world has to be available before a player joins the game.
    const auto id = rules->connect(kHostA);

    // A client that knows every kind gets an empty answer; one that knows none hears of each.
    std::array<std::uint8_t, 1024> buffer;
    WireWriter all(buffer);
    NegotiateFlags::writeAllKinds(all);
    rules->receive(*id, toWire(MessageCode::NegotiateFlags), all.written());
    // The empty payload claims to know no kinds at all.
    rules->receive(*id, toWire(MessageCode::NegotiateFlags), {});
    const auto answers = outbox.take(*id);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].payload.empty());
    // Each of the 38 unknown kinds takes two bytes, which makes 76.
    EXPECT_EQ(answers[1].payload.size(), 2u * 38u);

    say(*id, toServer::WorldHashRequest{});
    const auto hash = outbox.take(*id);
    // The first character of the hash tells a client what sort of map it is.
    EXPECT_EQ(toClient::WorldHash::read(hash[0].reader())->hash.front(), 't') << "a random map is temporary";

    std::vector<std::uint8_t> data;
    // Starts at 1 merely to enter the loop; from then on the server's own count of bytes left
    // decides when it ends.
    for (std::uint32_t remaining = 1; remaining != 0;) {
        // The offset asked for is the number of bytes received so far, so the chunks join without
        // gaps or overlaps whatever their size.
        say(*id, toServer::GetWorld{static_cast<std::uint32_t>(data.size())});
        const auto reply = outbox.take(*id);
        ASSERT_EQ(reply.size(), 1u);
        const auto chunk = toClient::WorldChunk::read(reply[0].reader());
        ASSERT_LE(reply[0].payload.size(), 1024u);
        data.insert(data.end(), chunk->chunk.begin(), chunk->chunk.end());
        remaining = chunk->remaining;
    }
    // The bytes are compared first, so that a decoding failure below points to the content and not
    // to the transfer.
    EXPECT_EQ(data, std::vector<std::uint8_t>(rules->worldData().begin(), rules->worldData().end()));
    WorldDecoder decoder;
    ASSERT_TRUE(decoder.decode(data));
    const auto world = decoder.takeWorld();
    EXPECT_EQ(world->getWalls().size(), 4u);
    EXPECT_EQ(world->getBases().size(), 4u);
    EXPECT_EQ(world->getTeleporters().size(), 8u);
    // The four team flags and the ten super flags together.
    EXPECT_EQ(world->getMaxFlags(), 14);
    EXPECT_TRUE(world->hasTeamFlags());
}

TEST_F(RulesTest, ShortOrEarlyMessagesChangeNothing) {
    start(freeForAll());
    // This connection has an id but has not entered, which separates it from the player a, whose
    // messages would be obeyed if they were complete.
    const auto outsider = rules->connect(kHostA);
    const auto a = enter("a");
    outbox.clear();
    // A player who has not entered cannot play.
    say(*outsider, toServer::SpawnRequest{});
    say(*outsider, toServer::Message{kAllPlayersId, "hello"});
    // Not even an answer goes out: the messages are ignored, not refused.
    EXPECT_TRUE(outbox.sent.empty());
    // Every code with a payload one byte long is too short and is dropped whole.
    const std::array<std::uint8_t, 1> scrap{0xEE};
    for (const auto code :
         {MessageCode::Enter, MessageCode::PlayerUpdate, MessageCode::ShotBegin, MessageCode::ShotEnd,
          MessageCode::GuidedMissile, MessageCode::Killed, MessageCode::GrabFlag, MessageCode::DropFlag,
          MessageCode::CaptureFlag, MessageCode::TransferFlag, MessageCode::Teleport, MessageCode::GetWorld,
          MessageCode::Message})
        rules->receive(*a, toWire(code), scrap);
    // A code that belongs to no message is dropped in the same way.
    rules->receive(*a, 0xFFFF, scrap);
    // No connection has the id 200, so the lookup must cope with a sender that does not exist.
    rules->receive(200, toWire(MessageCode::Alive), {});
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(RulesTest, EveryFlagKindLiesInTheGameAndComesBackAsItself) {
    for (const SuperFlagChoice choice : {SuperFlagChoice::GoodOnly, SuperFlagChoice::All}) {
        ServerOptions options = captureTheFlag();
        options.superFlags = choice;
        options.everyFlagKind = true;
        // These come on top of the one flag of each kind and do not replace any of them.
        options.superFlagCount = 2;
        // When every tank can jump, the jumping flag is left out, as the expected list below
        // shows.
        options.jumping = true;
        start(options);
        std::vector<const FlagKind*> expected;
        // Builds the expected set from the full table: no null kind, no team flags, no jumping
        // flag, and bad kinds just when all flags are allowed.
        for (const FlagKind* kind : allFlagKinds())
            if (kind != &Flags::Null && kind->team == TeamId::NoTeam && kind != &Flags::Jumping &&
                (choice == SuperFlagChoice::All || kind->quality != FlagQuality::Bad))
                expected.push_back(kind);
        // The team flags first, then one of each kind, then the random ones.
        ASSERT_EQ(rules->flags().size(), 4 + expected.size() + 2);
        std::vector<const FlagKind*> laid;
        for (std::size_t i = 4; i < 4 + expected.size(); ++i) laid.push_back(rules->flags()[i].kind);
        // Compared without regard to order, since what matters is that each kind is there exactly
        // once.
        EXPECT_THAT(laid, ::testing::UnorderedElementsAreArray(expected));
    }

    // A bad flag leaves after one possession and comes back later as the same kind.
    const auto bad = std::find_if(rules->flags().begin(), rules->flags().end(),
                                  [](const FlagRecord& f) { return f.kind->quality == FlagQuality::Bad; });
    ASSERT_NE(bad, rules->flags().end());
    const auto slot = static_cast<std::uint16_t>(bad - rules->flags().begin());
    // Remembered before the flag is used up, because its record passes through a state without a
    // flag.
    const FlagKind* kind = bad->kind;
    const auto a = enter("a");
    spawn(*a);
    say(*a, toServer::GrabFlag{slot});
    say(*a, toServer::DropFlag{Vec3(0.0f, 0.0f, 0.0f)});
    EXPECT_EQ(rules->flags()[slot].status, FlagStatus::Going);
    // Steps of one second, because the flag has to leave, stay away and return, and each change
    // happens in a tick.
    for (double t = 1.0; t < 40.0; t += 1.0) rules->tick(t);
    EXPECT_EQ(rules->flags()[slot].status, FlagStatus::OnGround);
    // The pointers are compared, as each kind is one shared object. A place reserved for a kind
    // must not be refilled with a random one.
    EXPECT_EQ(rules->flags()[slot].kind, kind);
}

TEST_F(RulesTest, TheTallyCountsWhatHappened) {
    ServerOptions options = freeForAll();
    options.superFlags = SuperFlagChoice::GoodOnly;
    options.superFlagCount = 2;
    options.teleporters = true;
    start(options);
    const auto a = enter("a");
    const auto robot = enter("a00", TeamId::AutomaticTeam, kComputerPlayer);
    spawn(*a);
    spawn(*robot);
    FireRecord shot;
    shot.shot.playerId = *a;
    // The robot's owner may send its position but not its shots: the shot named for the robot
    // counts when the robot's own link sends it.
    say(*a, ShotBegin{shot});
    shot.shot.playerId = *robot;
    say(*a, ShotBegin{shot}); // not the sender's own shot: not relayed, not counted
    say(*robot, ShotBegin{shot});
    say(*a, toServer::GrabFlag{0});
    say(*a, toServer::Teleport{0, 1});
    // Face 999 does not exist, so this teleport is neither relayed nor counted.
    say(*a, toServer::Teleport{999, 1});
    kill(*robot, *a);
    rules->disconnect(*robot);

    const GameTally& t = rules->tally();
    // Robots are counted apart from players, so a game with one of each shows 1 and 1.
    EXPECT_EQ(t.players, 1);
    EXPECT_EQ(t.robots, 1);
    EXPECT_EQ(t.left, 1);
    // Three shots were reported, and the one sent under another tank's id is left out.
    EXPECT_EQ(t.shots, 2);
    EXPECT_EQ(t.kills, 1);
    EXPECT_EQ(t.flagsGrabbed, 1);
    EXPECT_EQ(t.teleports, 1);
    // The wording follows the numbers: 1 takes the singular, as in 1 kill, while 2 and 0 take the
    // plural or an unchanged word.
    EXPECT_EQ(describeTally(t),
              "1 player and 1 robot entered, 1 left; 2 shots, 1 kill, 1 flag grabbed (1 kind), "
              "0 captured, 1 teleport");
}

} // namespace
} // namespace vorlak::vlks::test
