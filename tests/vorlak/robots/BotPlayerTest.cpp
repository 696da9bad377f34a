/*
 * Drives robots over a map of free ground and checks the way they plan, how they score and fire at
 * targets, and what they send over their links. The movement tests use the fixture's own robots
 * and clock: makeMap, then robot and target, then setTarget, which plans the way, then the steps.
 * The network tests put entries into the shared robot crew instead and let scripted servers play
 * the other end of each link. The crew and the playing state belong to the whole program, so a
 * test that changes them has to reset them itself.
 */
#include "RobotFixture.h"

#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/robots/Robots.h"

#include <limits>
#include <thread>

namespace vorlak::test {
namespace {

PathPoint flat(const Vec3& v) { return {v.x, v.y}; }

TEST_F(RobotTest, InOneRegionTheTargetPointComesTwiceAndTheRobotDrivesStraightAtIt) {
    makeMap();
    ProbeBot& bot = robot({0.0f, 0.0f, 0.0f});
    NetPlayer& prey = target({50.0f, 20.0f, 0.0f});
    bot.setTarget(&prey);
    ASSERT_EQ(bot.getWaypoints().size(), 2u);
    for (const PathPoint& w : bot.getWaypoints()) {
        EXPECT_FLOAT_EQ(w.x, 50.0f);
        EXPECT_FLOAT_EQ(w.y, 20.0f);
    }
    // It passes over the point: the last waypoint counts as reached within a tank's radius.
    float closest = 1e6f;
    // 400 steps of 0.02 s give the robot 8 s for a way of about 54 units.
    for (int i = 0; i < 400; ++i) {
        stepRobots();
        closest = std::min(closest, std::hypot(bot.getPosition().x - 50.0f, bot.getPosition().y - 20.0f));
    }
    EXPECT_LT(closest, 0.5f);
}

TEST_F(RobotTest, TheWayLeadsRoundABuildingAndTheRobotFollowsIt) {
    const BoxBuilding wall = box(0.0f, 0.0f, 0.4f, 10.0f, 60.0f);
    makeMap({wall});
    ProbeBot& bot = robot({-100.0f, 0.0f, 0.0f});
    NetPlayer& prey = target({100.0f, 10.0f, 0.0f});
    bot.setTarget(&prey);
    const auto& way = bot.getWaypoints();
    ASSERT_GE(way.size(), 2u);
    EXPECT_FLOAT_EQ(way.back().x, 100.0f);
    EXPECT_FLOAT_EQ(way.back().y, 10.0f);
    PathPoint from = flat(bot.getPosition());
    // Each leg starts where the one before ended, the first at the robot. The margin is 0.05 short
    // of the tank's radius, so that a leg running along the wall at just that distance does not
    // count as crossing it.
    for (const PathPoint& w : way) {
        EXPECT_FALSE(segmentCrosses(wall, from, w, VariableCache::tankRadius - 0.05f))
            << "to " << w.x << ", " << w.y;
        from = w;
    }
    // Ends once the index has passed the last waypoint. The limit of 3000 steps, or 60 s, keeps a
    // stuck robot from holding up the test for ever.
    for (int i = 0; i < 3000 && bot.getWaypointIndex() < static_cast<int>(way.size()); ++i) stepRobots();
    EXPECT_LE(std::hypot(bot.getPosition().x - 100.0f, bot.getPosition().y - 10.0f),
              VariableCache::tankRadius);
}

TEST_F(RobotTest, AnIslandGivesNoWayEvenAfterAnEarlierSearchFoundOne) {
    // A closed ring of boxes round (200, 200).
    makeMap({box(200.0f, 230.0f, 0.0f, 40.0f, 5.0f), box(200.0f, 170.0f, 0.0f, 40.0f, 5.0f),
             box(170.0f, 200.0f, 0.0f, 5.0f, 40.0f), box(230.0f, 200.0f, 0.0f, 5.0f, 40.0f)});
    ProbeBot& bot = robot({-100.0f, 0.0f, 0.0f});
    NetPlayer& reachable = target({200.0f, 300.0f, 0.0f});
    NetPlayer& island = target({200.0f, 200.0f, 0.0f});
    // A way is found first on purpose: the failed search that follows must clear it, or the robot
    // would go on along the old waypoints.
    bot.setTarget(&reachable);
    ASSERT_FALSE(bot.getWaypoints().empty());
    bot.setTarget(&island);
    EXPECT_EQ(bot.getTarget(), &island);
    EXPECT_TRUE(bot.getWaypoints().empty());
    // Without a way it neither drives nor fires.
    const Vec3 start = bot.getPosition();
    for (int i = 0; i < 50; ++i) stepRobots();
    EXPECT_FLOAT_EQ(bot.getPosition().x, start.x);
    EXPECT_FLOAT_EQ(bot.getFireWait(), 0.0f);
}

TEST_F(RobotTest, ATargetInsideABuildingIsPlannedToTheNearestFreeGround) {
    makeMap({box(0.0f, 0.0f, 0.0f, 20.0f, 20.0f)});
    ProbeBot& bot = robot({-100.0f, 3.0f, 0.0f});
    NetPlayer& prey = target({-15.0f, 3.0f, 0.0f});
    bot.setTarget(&prey);
    ASSERT_FALSE(bot.getWaypoints().empty());
    const PathPoint& last = bot.getWaypoints().back();
    // The target stands 5 units inside the wall at x = -20, so the way ends a tank's radius
    // outside that wall, near -24.32, with y unchanged.
    EXPECT_NEAR(last.x, -20.0f - VariableCache::tankRadius, 1e-3f);
    EXPECT_NEAR(last.y, 3.0f, 1e-3f);
}

TEST_F(RobotTest, WithoutRegionsOrWithAnAbsurdPositionThereIsNoWayAndNoBonus) {
    makeMap();
    ProbeBot& bot = robot({0.0f, 0.0f, 0.0f});
    NetPlayer& prey = target({80.0f, 0.0f, 0.0f});
    // 80 units cost 0.05. The score of 4 is made of 3 and a bonus of 1 for reachable ground, which
    // is lost without a region list, so 3.95 becomes 2.95.
    const float distanceCost = 80.0f * 0.5f / 800.0f;
    EXPECT_FLOAT_EQ(bot.getTargetPriority(prey), 4.0f - distanceCost) << "on reachable ground";

    BotPlayer::setRegionList(nullptr);
    bot.setTarget(&prey);
    EXPECT_TRUE(bot.getWaypoints().empty());
    EXPECT_FLOAT_EQ(bot.getTargetPriority(prey), 3.0f - distanceCost);

    // The list is put back so that the empty way below can come only from the position that is not
    // a number.
    BotPlayer::setRegionList(&robotRegions());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    prey.move({nan, nan, 0.0f}, 0.0f);
    bot.setTarget(&prey);
    EXPECT_TRUE(bot.getWaypoints().empty());
}

TEST_F(RobotTest, TargetsAreScoredByTeamPauseAndDistance) {
    makeMap({box(0.0f, 0.0f, 0.0f, 20.0f, 20.0f)});
    ProbeBot& bot = robot({-100.0f, 0.0f, 0.0f});
    bot.changeTeam(TeamId::RedTeam);
    EXPECT_FLOAT_EQ(bot.getTargetPriority(target({0.0f, 100.0f, 0.0f}, TeamId::RedTeam)), 0.0f);
    NetPlayer& paused = target({-100.0f, 100.0f, 0.0f}, TeamId::BlueTeam);
    paused.setStatus(PlayerStatus::Alive | PlayerStatus::Paused);
    // 100 units cost 0.0625, so the paused tank scores 1.9375, less than the 2.9375 of a live one
    // off reachable ground.
    EXPECT_FLOAT_EQ(bot.getTargetPriority(paused), 2.0f - 100.0f * 0.5f / 800.0f);
    // Inside the building: not on reachable ground.
    EXPECT_FLOAT_EQ(bot.getTargetPriority(target({0.0f, 0.0f, 0.0f}, TeamId::BlueTeam)),
                    3.0f - 100.0f * 0.5f / 800.0f);
}

TEST_F(RobotTest, AWaypointBehindIsFacedOnTheSpotBeforeTheRobotDrives) {
    makeMap();
    ProbeBot& bot = robot({0.0f, 0.0f, 0.0f}, 0.0f);
    NetPlayer& prey = target({-50.0f, 0.0f, 0.0f});
    bot.setTarget(&prey);
    stepRobots();
    EXPECT_FLOAT_EQ(bot.getDesiredSpeed(), 0.0f);
    EXPECT_NE(bot.getDesiredTurnRate(), 0.0f);
    // Starts at 1 for the step already made. At 0.785398 rad a second, about 0.0157 a step, the
    // half turn takes 4 s or some 200 steps; the check below allows 5 steps either way, and the
    // loop gives up at 1000.
    int turning = 1;
    while (bot.getDesiredSpeed() == 0.0f && turning < 1000) {
        EXPECT_LT(std::hypot(bot.getPosition().x, bot.getPosition().y), 0.01f);
        stepRobots();
        ++turning;
    }
    const float pi = 3.1415927f;
    EXPECT_NEAR(bot.getAzimuth(), pi, 0.011f);
    // A half turn at the tank's turn rate, to the frame.
    EXPECT_NEAR(turning * 0.02f, pi / 0.785398f, 0.1f);
    EXPECT_GT(bot.getDesiredSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(bot.getDesiredTurnRate(), 0.0f);
}

TEST_F(RobotTest, ABlownUpOrRespawnedRobotForgetsItsTarget) {
    makeMap();
    ProbeBot& bot = robot({0.0f, 0.0f, 0.0f});
    NetPlayer& prey = target({50.0f, 0.0f, 0.0f});
    bot.setTarget(&prey);
    bot.blowUp();
    EXPECT_EQ(bot.getTarget(), nullptr);
    EXPECT_TRUE(bot.getWaypoints().empty());
    // Set anew because blowUp has cleared it; otherwise restart would have nothing to forget.
    bot.setTarget(&prey);
    bot.restart({10.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(bot.getTarget(), nullptr);
    EXPECT_TRUE(bot.getWaypoints().empty());
}

TEST_F(RobotTest, ItFiresWhenTheTargetFillsItsSightsOrIsCloseAndThenWaits) {
    // _tankRadius 4.32 at 100 units: within 0.0432 rad of the heading.
    struct Case {
        Vec3 at;
        bool fires;
    };
    const float r = VariableCache::tankRadius;
    // 0.04 rad is inside 0.0432 and 0.045 outside. The third target is at a right angle to the
    // heading but 0.1 within the tank's radius, so closeness alone lets the robot fire; the fourth
    // is also at a right angle, and far away.
    for (const Case& c : {Case{{100.0f * std::cos(0.04f), 100.0f * std::sin(0.04f), 0.0f}, true},
                          Case{{100.0f * std::cos(0.045f), 100.0f * std::sin(0.045f), 0.0f}, false},
                          Case{{0.0f, -r + 0.1f, 0.0f}, true}, Case{{0.0f, 300.0f, 0.0f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        makeMap({}, {.maxShots = 2});
        robots.clear();
        ProbeBot& bot = robot({0.0f, 0.0f, 0.0f}, 0.0f);
        bot.setTarget(&target(c.at));
        bot.stepFrame(0.02f);
        EXPECT_EQ(bot.getShot(0) != nullptr, c.fires);
        EXPECT_FLOAT_EQ(bot.getFireWait(), c.fires ? 0.4f : 0.0f);
        if (!c.fires) continue;
        // The shot set a wait of 0.4 s. After 0.3 s there is still 0.1 left, and 0.15 s more runs
        // it out. The second shot needs a slot of its own, hence maxShots 2.
        bot.stepFrame(0.3f);
        EXPECT_EQ(bot.getShot(1), nullptr) << "still waiting";
        bot.stepFrame(0.15f);
        EXPECT_NE(bot.getShot(1), nullptr);
    }
}

TEST_F(RobotTest, DeadRobotsAskToSpawnOnceASecondOnTheirOwnLinkUntilTheGameIsOver) {
    makeMap();
    startNetworkForTests();
    ScriptedServer robotServer;
    Robot entry;
    entry.link = std::make_unique<ServerLink>(robotServer.address(), robotServer.port());
    ASSERT_TRUE(robotServer.waitForClient());
    // The entry owns both the link and the tank. The tank is given a plain pointer to the link and
    // takes its id from it, so the link has to be connected first.
    entry.tank = std::make_unique<BotPlayer>(entry.link->getId(), "bot00", entry.link.get(), "bot@home");
    robotCrew().robots.push_back(std::move(entry));
    // Reads the link until 200 ms pass without a frame, so a second call counts only what was sent
    // after the first.
    const auto spawnRequests = [&] {
        int n = 0;
        while (auto frame = robotServer.receiveFrame(200))
            n += frame->code == toWire(MessageCode::Alive) ? 1 : 0;
        return n;
    };
    // 3.5 s in steps of 0.1 s: requests fall due about once a second, and the half second over
    // keeps rounding in the sum from changing the count of 3.
    for (int i = 0; i < 35; ++i) runRobots(0.1f);
    EXPECT_EQ(spawnRequests(), 3);
    playingState().gameOver = true;
    for (int i = 0; i < 35; ++i) runRobots(0.1f);
    playingState().gameOver = false;
    EXPECT_EQ(spawnRequests(), 0);
    leaveRobots();
    EXPECT_TRUE(robotCrew().robots.empty());
    const auto goodbye = robotServer.receiveFrame(1000);
    ASSERT_TRUE(goodbye);
    EXPECT_EQ(goodbye->code, toWire(MessageCode::Exit));
}

TEST_F(RobotTest, ASteamrollerFlattensTheRobotButItsOwnCopyOnTheServerNever) {
    makeMap();
    world->makePlayerTable();
    startNetworkForTests();
    ScriptedServer robotServer;
    Robot entry;
    entry.link = std::make_unique<ServerLink>(robotServer.address(), robotServer.port());
    ASSERT_TRUE(robotServer.waitForClient());
    // The id of 1 matters: slot 1 of the player table gets the robot's own copy, and the matching
    // number is what sets it apart from other steamrollers.
    entry.tank = std::make_unique<ProbeBot>(1, "bot", entry.link.get(), "bot@home");
    // The reference stays good after the entry is moved into the crew, since moving a unique_ptr
    // does not move the tank it points to.
    ProbeBot& bot = static_cast<ProbeBot&>(*entry.tank);
    robotCrew().robots.push_back(std::move(entry));
    // The user's game is paused and muted: a robot's death leaves it so.
    playingState().savedVolume = 7;
    bot.restart({0.0f, 0.0f, 0.0f}, 0.0f);
    const auto place = [&](int slot, const Vec3& at) -> Player& {
        auto& entry = world->getPlayers()[static_cast<std::size_t>(slot)];
        entry = std::make_unique<NetPlayer>(static_cast<std::uint8_t>(slot), TeamId::RogueTeam, "copy", "",
                                            PlayerType::ComputerPlayer);
        entry->setStatus(PlayerStatus::Alive);
        entry->move(at, 0.0f);
        entry->setFlag(Flags::Steamroller);
        world->setPlayerCount(std::max(world->playerSlotCount(), slot + 1));
        return *entry;
    };
    ASSERT_GT(world->getPlayers().size(), 3u);
    stepRobots();
    place(1, bot.getPosition());
    place(2, {30.0f, 0.0f, 0.0f});
    checkRobotEvents(bot);
    EXPECT_TRUE(bot.isAlive()) << "its own copy, and one too far";
    place(3, {3.0f, 0.0f, 0.0f});
    checkRobotEvents(bot);
    EXPECT_FALSE(bot.isAlive());
    EXPECT_TRUE(bot.isExploding());
    EXPECT_EQ(playingState().savedVolume, 7);
    playingState().savedVolume = -1;

    // The kill goes out on the robot's own link, naming the steamroller.
    std::optional<Frame> kill;
    // Other frames may come before or after the kill, so the link is read until it has been silent
    // for half a second.
    while (auto frame = robotServer.receiveFrame(500))
        if (frame->code == toWire(MessageCode::Killed)) kill = std::move(frame);
    ASSERT_TRUE(kill);
    ASSERT_GE(kill->payload.size(), 3u);
    EXPECT_EQ(kill->payload[0], 3);
    EXPECT_EQ(kill->payload[2], 2) << "run over";
    // The crew outlives the test, so it is emptied while robotServer, the other end of its link,
    // still exists.
    robotCrew().robots.clear();
}

TEST_F(RobotTest, ARefusedRobotGivesItsSlotToTheLastLinkWhoseRobotTakesItsNumber) {
    makeMap();
    startNetworkForTests();
    // Three servers, one link each: the first refuses its robot, the others accept.
    std::vector<std::unique_ptr<ScriptedServer>> servers;
    for (std::uint8_t id : {20, 21, 22}) {
        servers.push_back(std::make_unique<ScriptedServer>(Greeting::standard(id)));
        Robot entry;
        entry.link = std::make_unique<ServerLink>(servers.back()->address(), servers.back()->port());
        ASSERT_TRUE(servers.back()->waitForClient());
        robotCrew().robots.push_back(std::move(entry));
    }
    std::vector<std::string> callsigns(3);
    std::vector<std::thread> answers;
    // createRobots runs on the test's own thread and needs its answers while it runs, so each
    // server answers from another thread. A thread writes only its own element of callsigns, so no
    // lock is needed, and the names are read after the joins.
    for (std::size_t i = 0; i < 3; ++i)
        answers.emplace_back([&, i] {
            const auto enter = servers[i]->receiveFrame(5000);
            // The callsign is read from byte 4 up to its zero byte. A frame that is too short or
            // of another kind ends the thread without an answer, and the name left empty fails the
            // checks below.
            if (!enter || enter->code != toWire(MessageCode::Enter) || enter->payload.size() < 36) return;
            callsigns[i] = reinterpret_cast<const char*>(enter->payload.data() + 4);
            if (i == 0) {
                const std::array<std::uint8_t, 2> teamFull{0, 4};
                servers[i]->sendFrame(toWire(MessageCode::Reject), teamFull);
            } else {
                servers[i]->sendFrame(toWire(MessageCode::Accept));
            }
        });
    createRobots("tester", "tester@home");
    for (auto& thread : answers) thread.join();

    // Id 20 is refused in slot 0, so the last link, id 22, moves into that slot and asks under the
    // same number. Id 21 keeps slot 1, and the crew ends as 22, 21.
    EXPECT_EQ(callsigns[0], "tester00");
    EXPECT_EQ(callsigns[2], "tester00") << "the last link took the refused one's slot";
    EXPECT_EQ(callsigns[1], "tester01");
    const auto& crew = robotCrew().robots;
    ASSERT_EQ(crew.size(), 2u);
    EXPECT_EQ(crew[0].tank->getId(), 22);
    EXPECT_EQ(crew[1].tank->getId(), 21);
    EXPECT_EQ(findRobot(21), crew[1].tank.get());
    EXPECT_EQ(findRobot(20), nullptr);
    EXPECT_EQ(BotPlayer::getRegionList(), &robotRegions());
    EXPECT_EQ(robotRegions().size(), 1u) << "the map of the joined world";
    leaveRobots();
}

TEST_F(RobotTest, ARobotsStateGoesOnTheUsersLinkAndToItsOwnCopyInThePlayerTable) {
    makeMap();
    world->makePlayerTable();
    startNetworkForTests();
    ScriptedServer userServer;
    playingState().serverLink = std::make_unique<ServerLink>(userServer.address(), userServer.port());
    ASSERT_TRUE(userServer.waitForClient());
    Robot entry;
    // The robot has no link of its own here, so its update can reach userServer only over the
    // user's link.
    entry.tank = std::make_unique<ProbeBot>(2, "bot", nullptr, "bot@home");
    BotPlayer& bot = *entry.tank;
    robotCrew().robots.push_back(std::move(entry));
    auto& slot = world->getPlayers()[2];
    slot = std::make_unique<NetPlayer>(2, TeamId::RogueTeam, "bot", "bot@home", PlayerType::ComputerPlayer);
    world->setPlayerCount(3);

    bot.restart({40.0f, -20.0f, 0.0f}, 1.0f);
    // One call sends the update and also sets the copy in slot 2. The copy was given neither a
    // status nor a place above, so what is read from it below comes from this call.
    sendRobotStates();
    const auto update = userServer.receiveFrame(1000);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->code, toWire(MessageCode::PlayerUpdate));
    EXPECT_EQ(update->payload[4], 2) << "the robot's id";
    EXPECT_TRUE(slot->isAlive());
    EXPECT_FLOAT_EQ(slot->getPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(slot->getPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(slot->getAzimuth(), 1.0f);
    sendRobotStates();
    EXPECT_FALSE(userServer.receiveFrame(200)) << "nothing new to tell";

    robotCrew().robots.clear();
    playingState().serverLink.reset();
}

TEST(RobotCallsignTest, TheUsersPartIsCutToLeaveRoomForTheNumber) {
    EXPECT_EQ(robotCallsign("tester", 0), "tester00");
    EXPECT_EQ(robotCallsign("tester", 42), "tester42");
    // The result stays at 31 characters: 29 of the name are kept and two digits follow, with 7
    // padded to 07.
    const std::string longName(31, 'x');
    const std::string callsign = robotCallsign(longName, 7);
    EXPECT_EQ(callsign.size(), 31u);
    EXPECT_EQ(callsign.substr(29), "07");
}

} // namespace
} // namespace vorlak::test
