/*
 * Runs command lines through run() and compares the text it gives back, the state left in
 * playingState() and on the local tank, and the messages that received() collects. A test first
 * builds what its command needs, with spawnTank(), makeWorld() or addRemote(), and calls listen()
 * before it looks at messages. The tests go from registration and usage texts through the tank,
 * chat and clock commands to the observer camera and target choice, and end with panel lines and
 * the restart hint.
 */
#include "CommandFixture.h"

#include "vorlak/play/MessagePosting.h"

namespace vorlak::test {
namespace {

// Turns one style bit into the plain number that makeWorld() takes.
constexpr std::uint16_t style(GameStyle bit) { return static_cast<std::uint16_t>(bit); }

TEST_F(CommandTest, EveryCommandIsRegisteredWithItsHelp) {
    const std::pair<const char*, const char*> commands[] = {
        {"fire", "fire:  fire a shot"},
        {"jump", "jump:  make player jump"},
        {"drop", "drop:  drop the current flag"},
        {"identify", "identify:  identify/lock-on-to player in view"},
        {"restart", "restart:  restart playing"},
        {"destruct", "destruct:  self destruct"},
        {"pause", "pause:  pause/resume"},
        {"send", "send {all|team|nemesis|recipient}:  start composing a message"},
        {"screenshot", "screenshot:  take a screenshot"},
        {"time", "time {forward|backward}:  adjust the current time"},
        {"roam", "roam {rotate|translate|zoom|cycle} <args>:  roam around"},
        {"silence", "silence:  silence/unsilence a player"},
        {"servercommand", "servercommand:  quick admin"},
        {"scrollpanel", "scrollpanel {up|down}:  scroll message panel"},
        {"hunt", "hunt:  hunt a specific player"},
        {"autopilot", "autopilot:  set/unset autopilot bot code"},
        {"messagepanel", "messagespanel {all|chat|server|misc}:  set message tab"},
    };
    // Looking the help up by name covers both facts at once: that the command is registered and
    // that its text is right.
    for (const auto& [name, help] : commands) EXPECT_EQ(CommandTable::instance().getHelp(name), help) << name;
}

TEST_F(CommandTest, WrongArgumentsGiveTheUsageAndChangeNothing) {
    spawnTank();
    listen();
    // Roaming has to be on, since the roam command otherwise gives back no text, not even for
    // wrong arguments.
    playingState().roam.roaming = true;
    // The cases cover missing, unknown and surplus words. For roam the usage narrows with what was
    // understood: "roam fly" gives the general line, while "roam zoom" gives the one for zoom
    // alone.
    const std::pair<const char*, const char*> cases[] = {
        {"fire now", "usage: fire"},
        {"jump high", "usage: jump"},
        {"drop it", "usage: drop"},
        {"identify x", "usage: identify"},
        {"restart x", "usage: restart"},
        {"destruct x", "usage: destruct"},
        {"pause x", "usage: pause"},
        {"send", "usage: send {all|team|nemesis|recipient}"},
        {"send everyone", "usage: send {all|team|nemesis|recipient}"},
        {"send all team", "usage: send {all|team|nemesis|recipient}"},
        {"screenshot foo", "usage: screenshot"},
        {"time", "usage: time {forward|backward}"},
        {"time later", "usage: time {forward|backward}"},
        {"roam", "usage: roam {rotate|translate|zoom|cycle} <args>"},
        {"roam fly", "usage: roam {rotate|translate|zoom|cycle} <args>"},
        {"roam rotate", "usage: roam rotate {left|right|up|down|stop}"},
        {"roam translate", "usage: roam translate {left|right|forward|backward|up|down|stop}"},
        {"roam zoom", "usage: roam zoom {in|out|normal|stop}"},
        {"roam cycle type", "usage: roam cycle {type|subject} {forward|backward}"},
        {"roam cycle view forward", "usage: roam cycle {type|subject} {forward|backward}"},
        {"silence x", "usage: silence"},
        {"servercommand x", "usage: servercommand"},
        {"scrollpanel", "usage: scrollpanel {up|down}\n"},
        {"hunt x", "usage: hunt"},
        {"autopilot on", "usage: autopilot"},
        {"messagepanel", "usage: messagepanel {all|chat|server|misc}"},
        {"messagepanel scores", "usage: messagepanel {all|chat|server|misc}"},
    };
    // With the key up, a roam line would count as a release, so the lines are run as presses.
    playingState().keyDown = true;
    for (const auto& [line, usage] : cases) EXPECT_EQ(run(line), usage) << line;

    // Checked once after all the lines, so a single wrong line that took effect is enough to fail
    // here.
    const PlayingState& state = playingState();
    EXPECT_EQ(state.destructCountdown, 0.0f);
    EXPECT_EQ(state.pauseCountdown, 0.0f);
    EXPECT_EQ(state.clockAdjust, 0.0f);
    EXPECT_EQ(state.roam.view, RoamView::DrivingWith);
    EXPECT_FALSE(state.localTank->isAutoPilot());
    EXPECT_EQ(openTypedLine(), nullptr);
    EXPECT_TRUE(received().empty());
}

// These lines are all well formed. Without a local tank they give back an empty text, not a usage
// line, and start no countdown and open no chat line.
TEST_F(CommandTest, WithoutATankTheTankCommandsDoNothing) {
    makeWorld();
    for (const char* line :
         {"fire", "jump", "drop", "identify", "restart", "destruct", "pause", "send all", "send team",
          "send nemesis", "send recipient", "autopilot", "hunt", "silence", "servercommand"}) {
        EXPECT_EQ(run(line), "") << line;
    }
    EXPECT_EQ(playingState().destructCountdown, 0.0f);
    EXPECT_EQ(playingState().pauseCountdown, 0.0f);
    EXPECT_EQ(openTypedLine(), nullptr);
}

TEST_F(CommandTest, FireShootsNothingWithoutAFireKeyHeldOrForAnObserver) {
    UserPlayer& tank = spawnTank();
    listen();
    // Makes sure that the tank itself could shoot, so that only the two conditions below can hold
    // the shot back.
    ASSERT_EQ(tank.firingState(), FiringStatus::Ready);
    // The first attempt is a playing tank without a held key, the second an observer with one;
    // each lacks a single condition.
    run("fire");
    tank.changeTeam(TeamId::ObserverTeam);
    playingState().fireHeld = true;
    run("fire");
    EXPECT_EQ(count(received(), MessageCode::ShotBegin), 0);
    EXPECT_EQ(tank.getShot(0), nullptr);
}

TEST_F(CommandTest, DropSendsTheFlagAndTheTankForgetsIt) {
    UserPlayer& tank = spawnTank({10.0f, 20.0f, 0.0f});
    listen();
    tank.setFlag(Flags::HighSpeed);
    run("drop");
    const auto frames = received();
    ASSERT_EQ(count(frames, MessageCode::DropFlag), 1);
    EXPECT_EQ(frames[0].payload.size(), 12u);
    // Flag kinds are compared by address. The tank is back at the null flag right after the
    // command, with no answer from a server fed in.
    EXPECT_EQ(&tank.getFlag(), &Flags::Null);
}

TEST_F(CommandTest, DropKeepsAFlagThatMayNotBeDropped) {
    UserPlayer& tank = spawnTank();
    listen();
    struct Case {
        const FlagKind* flag;
        std::uint16_t extraStatus;
        const char* why;
    };
    // Each row has one obstacle of its own: the kind of flag, the pause, or the active zone.
    const Case cases[] = {
        {&Flags::Colorblindness, 0, "a sticky flag"},
        {&Flags::HighSpeed, PlayerStatus::Paused, "while paused"},
        {&Flags::PhantomZone, PlayerStatus::FlagActive, "while zoned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Guards the table: a row without an extra status is only meaningful if its flag is
        // sticky.
        ASSERT_TRUE(c.flag->isSticky() || c.extraStatus != 0);
        tank.setFlag(*c.flag);
        // The whole status is replaced, so the extra bit of one case does not linger in the next.
        tank.setStatus(PlayerStatus::Alive | c.extraStatus);
        run("drop");
        EXPECT_EQ(&tank.getFlag(), c.flag);
    }
    EXPECT_EQ(count(received(), MessageCode::DropFlag), 0);
}

// No frame runs between the two commands, so the second finds the countdown still at 5 and sets it
// to 0 instead of starting it anew.
TEST_F(CommandTest, DestructStartsTheCountdownAndASecondOneCancelsIt) {
    spawnTank();
    run("destruct");
    EXPECT_EQ(playingState().destructCountdown, 5.0f);
    run("destruct");
    EXPECT_EQ(playingState().destructCountdown, 0.0f);
}

TEST_F(CommandTest, PauseCountsDownOnTheGroundButNotInTheAir) {
    // The world must allow jumping before the tank is told to jump; the assertion on its location
    // below depends on it.
    makeWorld(style(GameStyle::Jumping));
    UserPlayer& tank = spawnTank();
    run("pause");
    EXPECT_EQ(playingState().pauseCountdown, 5.0f);
    run("pause");
    EXPECT_EQ(playingState().pauseCountdown, 0.0f);

    // The countdown is at 0 again by now, so a 0 after the next command means that none was
    // started.
    tank.jump();
    ASSERT_EQ(tank.getLocation(), TankLocation::InAir);
    run("pause");
    EXPECT_EQ(playingState().pauseCountdown, 0.0f);
}

TEST_F(CommandTest, PauseResumesAPausedTankAndGivesTheVolumeBack) {
    UserPlayer& tank = spawnTank();
    listen();
    tank.setPause(true);
    // Throws away what has been sent so far, so the count below covers the command alone.
    received();
    // A volume put aside for the pause; -1 afterwards means that none is waiting to be restored.
    playingState().savedVolume = 7;
    run("pause");
    EXPECT_FALSE(tank.isPaused());
    EXPECT_EQ(playingState().savedVolume, -1);
    EXPECT_EQ(count(received(), MessageCode::Pause), 1);

    // Nothing while the minimised window paused it, or while the autopilot drives.
    tank.setPause(true);
    playingState().pausedByUnmap = true;
    run("pause");
    EXPECT_TRUE(tank.isPaused());
    // Cleared before the autopilot is switched on, so that each of the two conditions has to block
    // the command by itself.
    playingState().pausedByUnmap = false;
    tank.setAutoPilot(true);
    run("pause");
    EXPECT_TRUE(tank.isPaused());
}

TEST_F(CommandTest, RestartAsksForOneSpawnWhileDead) {
    UserPlayer& tank = spawnTank();
    listen();
    run("restart");
    EXPECT_EQ(count(received(), MessageCode::Alive), 0) << "a living tank asks for nothing";

    // A status of 0 lacks the Alive bit, which makes the tank dead.
    tank.setStatus(0);
    run("restart");
    // The first request is remembered in the tank, so the repeated command sends no second
    // message.
    run("restart");
    EXPECT_EQ(count(received(), MessageCode::Alive), 1);
    EXPECT_TRUE(tank.isSpawnRequested());
}

TEST_F(CommandTest, SendOpensTheLineForItsRecipient) {
    spawnTank({0.0f, 0.0f, 0.0f}, 0.0f, TeamId::GreenTeam);
    const PlayingState& state = playingState();

    // The recipient is a number: 254 addresses everyone and 248 the green team, which the tank
    // belongs to. The same number stands in the first byte of the outgoing message.
    run("send all");
    EXPECT_EQ(openTypedLine(), &composeKeyHandler());
    EXPECT_EQ(composeKeyHandler().recipient(), 254);
    EXPECT_EQ(state.outgoingChat[0], 254);

    run("send team");
    EXPECT_EQ(composeKeyHandler().recipient(), 248);

    // No nemesis and no remote player: no line.
    closeTypedLine();
    // The line of "send team" was still open; without closing it, the null checks below would say
    // nothing about these commands.
    run("send nemesis");
    EXPECT_EQ(openTypedLine(), nullptr);
    run("send recipient");
    EXPECT_EQ(openTypedLine(), nullptr);

    NetPlayer& first = addRemote(3, "three");
    addRemote(5, "five");
    // With no recipient chosen yet, the lowest occupied slot is taken, 3 before 5, and the tank
    // remembers that player.
    run("send recipient");
    EXPECT_EQ(openTypedLine(), &composeKeyHandler());
    EXPECT_EQ(composeKeyHandler().recipient(), 3);
    EXPECT_EQ(state.localTank->getRecipient(), &first);

    state.localTank->rememberNemesis(playingState().world->getPlayers()[5].get());
    run("send nemesis");
    EXPECT_EQ(composeKeyHandler().recipient(), 5);
}

TEST_F(CommandTest, SendIgnoresANemesisThatHasLeft) {
    spawnTank();
    addRemote(4, "gone");
    playingState().localTank->rememberNemesis(playingState().world->getPlayers()[4].get());
    // The slot is emptied while the tank still remembers the player, and the command has to end
    // quietly, with no text and no line.
    playingState().world->getPlayers()[4].reset();
    EXPECT_EQ(run("send nemesis"), "");
    EXPECT_EQ(openTypedLine(), nullptr);
}

// The command adds to the pending change and does not set it: two steps of 300 forward make 600,
// and one step back leaves 300.
TEST_F(CommandTest, TimeAddsToTheFramesClockChange) {
    run("time forward");
    run("time forward");
    EXPECT_EQ(playingState().clockAdjust, 600.0f);
    run("time backward");
    EXPECT_EQ(playingState().clockAdjust, 300.0f);
}

TEST_F(CommandTest, AutopilotAnnouncesItselfToEveryone) {
    UserPlayer& tank = spawnTank();
    listen();
    run("autopilot");
    EXPECT_TRUE(tank.isAutoPilot());
    run("autopilot");
    EXPECT_FALSE(tank.isAutoPilot());
    // Both announcements are read in one go, so their order is checked as well as their text, and
    // 254 shows that they go to everyone.
    EXPECT_EQ(chats(received()), (std::vector<Chat>{{254, "[ROGER] Taking Controls of me"},
                                                    {254, "[ROGER] Releasing Controls of me"}}));
}

// The announcement goes to 254 while the open line is addressed to player 3. Had it been sent by
// way of the line's recipient, the player's half-written message would end up with everyone.
TEST_F(CommandTest, AnAnnouncementDoesNotRedirectTheOpenLine) {
    spawnTank();
    addRemote(3, "three");
    listen();
    run("send recipient");
    run("autopilot");
    EXPECT_EQ(composeKeyHandler().recipient(), 3);
}

// ---- the observer camera ----------------------------------------------------------------------

TEST_F(CommandTest, RoamDoesNothingWhileNotRoaming) {
    spawnTank();
    // With the key down, only the missing roaming state can be the reason that nothing happens.
    playingState().keyDown = true;
    EXPECT_EQ(run("roam rotate left"), "");
    // Even a wrong direction gives no usage text, which shows that roaming is checked before the
    // arguments.
    EXPECT_EQ(run("roam rotate sideways"), "");
    EXPECT_EQ(playingState().roam.thetaRate, 0.0f);
}

TEST_F(CommandTest, RoamMovesTheCameraWhileItsKeyIsDown) {
    PlayingState& state = playingState();
    state.roam.roaming = true;
    state.roam.zoom = 45.0f;
    // The camera moves at four times the tank speed, read from the variable so that the test
    // follows its value.
    const float speed = 4.0f * VariableDatabase::instance().eval("_tankSpeed");
    struct Case {
        const char* line;
        float thetaRate, phiRate, zoomRate;
        Vec3 velocity;
    };
    // The signs fix the directions: forward is +x, left is +y and up is +z. Turning left raises
    // thetaRate, while looking up lowers phiRate.
    const Case cases[] = {
        {"roam rotate left", 45.0f, 0.0f, 0.0f, {}},
        {"roam rotate right", -45.0f, 0.0f, 0.0f, {}},
        {"roam rotate up", 0.0f, -30.0f, 0.0f, {}},
        {"roam rotate down", 0.0f, 30.0f, 0.0f, {}},
        {"roam translate left", 0.0f, 0.0f, 0.0f, {0.0f, speed, 0.0f}},
        {"roam translate right", 0.0f, 0.0f, 0.0f, {0.0f, -speed, 0.0f}},
        {"roam translate forward", 0.0f, 0.0f, 0.0f, {speed, 0.0f, 0.0f}},
        {"roam translate backward", 0.0f, 0.0f, 0.0f, {-speed, 0.0f, 0.0f}},
        {"roam translate up", 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, speed}},
        {"roam translate down", 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, -speed}},
        {"roam zoom in", 0.0f, 0.0f, 50.0f, {}},
        {"roam zoom out", 0.0f, 0.0f, -50.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Every member not named here returns to its default, so no rate or velocity carries over
        // from the case before.
        state.roam = RoamingCamera{.roaming = true, .zoom = 45.0f};
        state.keyDown = true;
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(state.roam.thetaRate, c.thetaRate);
        EXPECT_EQ(state.roam.phiRate, c.phiRate);
        EXPECT_EQ(state.roam.zoomRate, c.zoomRate);
        EXPECT_EQ(state.roam.velocity, c.velocity);
        // The same binding on the key's release stops it.
        state.keyDown = false;
        run(c.line);
        EXPECT_EQ(state.roam.thetaRate, 0.0f);
        EXPECT_EQ(state.roam.phiRate, 0.0f);
        EXPECT_EQ(state.roam.zoomRate, 0.0f);
        EXPECT_EQ(state.roam.velocity, Vec3(0.0f));
    }
    state.keyDown = true;
    // Unlike in and out, this sets no rate but the zoom itself, from 45 straight to 60.
    run("roam zoom normal");
    EXPECT_EQ(state.roam.zoom, 60.0f);
}

// The ring consists of the living tanks and -1 for the automatic choice. From the start it goes to
// 0, passes over the dead tank in slot 1 to reach 3, then comes to -1 and round to 0 again. One
// step backward from 0 is -1.
TEST_F(CommandTest, RoamCyclesTheSubjectThroughLivingTanksAndTheAutomaticChoice) {
    makeWorld();
    PlayingState& state = playingState();
    state.roam.roaming = true;
    addRemote(0, "zero");
    addRemote(1, "one").setStatus(0);
    addRemote(3, "three");

    std::vector<int> subjects;
    for (int i = 0; i < 4; ++i) {
        run("roam cycle subject forward");
        subjects.push_back(state.roam.subject);
    }
    EXPECT_EQ(subjects, (std::vector<int>{0, 3, -1, 0}));
    run("roam cycle subject backward");
    EXPECT_EQ(state.roam.subject, -1);

    // With every tank dead the ring holds only the automatic choice.
    state.roam.subject = 3;
    // Slot 1 has been dead since it was added, so these two were the last living tanks.
    for (const int slot : {0, 3}) state.world->getPlayers()[static_cast<std::size_t>(slot)]->setStatus(0);
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.subject, -1);

    // The free camera has no subject to cycle.
    state.roam.view = RoamView::Free;
    // The subject is a living or dead slot number that must simply stay as it was in this view.
    state.roam.subject = 0;
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.subject, 0);
}

TEST_F(CommandTest, RoamCyclesTheViewsAndTheFlagViewNeedsATeamFlag) {
    // Three flags and no style bits. None of the flags is a team flag yet.
    GameWorld& world = makeWorld(0, 3);
    PlayingState& state = playingState();
    state.roam.roaming = true;
    state.roam.view = RoamView::DrivingWith;

    run("roam cycle type forward");
    EXPECT_EQ(state.roam.view, RoamView::Free) << "no team flag: the flag view is passed over";

    // Flag 0 is left as it is, so the flag view has to look past it to find its targets.
    world.getFlag(1)->kind = &Flags::BlueTeam;
    world.getFlag(2)->kind = &Flags::RedTeam;
    state.roam.view = RoamView::DrivingWith;
    run("roam cycle type forward");
    EXPECT_EQ(state.roam.view, RoamView::Flag);
    // Entering the view already picks the first team flag. Cycling then moves between 1 and 2 only
    // and wraps round.
    EXPECT_EQ(state.roam.targetFlag, 1);
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.targetFlag, 2);
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.targetFlag, 1);

    run("roam cycle type forward");
    EXPECT_EQ(state.roam.view, RoamView::Free);
    // The order around here is DrivingWith, Flag, Free, so one step back from Free reaches the
    // flag view again.
    run("roam cycle type backward");
    EXPECT_EQ(state.roam.view, RoamView::Flag);
}

TEST_F(CommandTest, RoamForgetsSubjectsOfAnEarlierGame) {
    makeWorld();
    PlayingState& state = playingState();
    state.roam.roaming = true;
    // No player of this world has slot 40, as after a change of games. The first step falls back
    // to the automatic choice, and the second reaches the tank in slot 2.
    state.roam.subject = 40;
    state.roam.target = 40;
    addRemote(2, "two");
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.subject, -1);
    run("roam cycle subject forward");
    EXPECT_EQ(state.roam.subject, 2);

    // Leaving the game as an observer leaves the camera on; cycling then finds nothing.
    state.world.reset();
    // The pointer to the current world is cleared along with the world, so that no lookup reaches
    // the destroyed object.
    GameWorld::setCurrentWorld(nullptr);
    EXPECT_EQ(run("roam cycle type forward"), "");
    EXPECT_EQ(run("roam cycle subject forward"), "");
}

// ---- identifying a target ---------------------------------------------------------------------

TEST_F(CommandTest, IdentifyLooksAtTheNearestTankInTheCone) {
    // With azimuth 0 the tank faces +x. The tanks at 100 and 50 lie almost straight ahead, one is
    // behind at x = -10, and the one at (10, 50) is far off to the side, so distance decides
    // between the first two alone.
    UserPlayer& tank = spawnTank({0.0f, 0.0f, 0.0f}, 0.0f);
    NetPlayer& far = addRemote(2, "far", {100.0f, 1.0f, 0.0f});
    NetPlayer& near = addRemote(3, "near", {50.0f, -1.0f, 0.0f});
    addRemote(4, "behind", {-10.0f, 0.0f, 0.0f});
    addRemote(5, "aside", {10.0f, 50.0f, 0.0f});

    run("identify");
    EXPECT_EQ(tank.getNemesis(), &near);
    // Without a guided missile the command only marks the nemesis and locks onto nothing.
    EXPECT_EQ(tank.getTarget(), nullptr);

    // A dead tank is passed over, so the farther one is chosen next.
    near.setStatus(0);
    run("identify");
    EXPECT_EQ(tank.getNemesis(), &far);
}

TEST_F(CommandTest, IdentifyLocksOnWithAGuidedMissile) {
    UserPlayer& tank = spawnTank();
    tank.setFlag(Flags::GuidedMissile);
    NetPlayer& stealthy = addRemote(2, "stealthy", {20.0f, 0.0f, 0.0f});
    stealthy.setFlag(Flags::Stealth);
    NetPlayer& visible = addRemote(3, "visible", {80.0f, 0.0f, 0.0f});

    run("identify");
    // The stealthy tank is nearer, at 20 against 80, but is passed over for the lock, and the
    // nemesis follows the locked tank.
    EXPECT_EQ(tank.getTarget(), &visible);
    EXPECT_EQ(tank.getNemesis(), &visible);

    // A stealthy tank is never locked onto; with Seer it can still be looked at.
    visible.setStatus(0);
    run("identify");
    // A search that finds nobody to lock onto also drops the lock held before.
    EXPECT_EQ(tank.getTarget(), nullptr);
    // Seer takes the place of the missile, so the command no longer looks for a lock but for a
    // tank to look at.
    tank.setFlag(Flags::Seer);
    run("identify");
    EXPECT_EQ(tank.getTarget(), nullptr);
    EXPECT_EQ(tank.getNemesis(), &stealthy);
}

TEST_F(CommandTest, IdentifyCountsATankAbreastButNotOneBehind) {
    UserPlayer& tank = spawnTank({0.0f, 0.0f, 0.0f}, 0.0f);
    // With a cone wide enough to hold it, a tank exactly abreast counts; a nearer one slightly
    // behind does not.
    VariableDatabase::instance().set("_targetingAngle", "2", AccessLevel::Program);
    NetPlayer& abreast = addRemote(2, "abreast", {0.0f, 10.0f, 0.0f});
    // Half as far away as the other tank, so it would win on distance. It is 0.01 behind the tank,
    // and that alone rules it out, while exactly 0 still counts.
    addRemote(3, "behind", {-0.01f, 5.0f, 0.0f});
    run("identify");
    EXPECT_EQ(tank.getNemesis(), &abreast);
}

// The two results are separate: the missile may lock onto a robot, but the nemesis stays empty.
TEST_F(CommandTest, IdentifyNeverTakesARobotAsNemesis) {
    UserPlayer& tank = spawnTank();
    tank.setFlag(Flags::GuidedMissile);
    NetPlayer& robot =
        addRemote(2, "robot", {30.0f, 0.0f, 0.0f}, TeamId::BlueTeam, PlayerType::ComputerPlayer);
    run("identify");
    EXPECT_EQ(tank.getTarget(), &robot);
    EXPECT_EQ(tank.getNemesis(), nullptr);
}

// ---- panel lines and the restart hint ---------------------------------------------------------

TEST_F(CommandTest, PanelLinesColourTheSenderOrStripTheColours) {
    VariableDatabase& variables = VariableDatabase::instance();
    const PanelSender red{TeamId::RedTeam, "Ann"};
    const PanelSender rabbit{TeamId::RabbitTeam, "Bob"};
    const PanelSender none{TeamId::NoTeam, "Cy"};
    // One row holds the two settings, the arguments of the call and the expected line; a null
    // sender is a message from nobody.
    struct Case {
        const char* colorful;
        const char* highlight;
        const PanelSender* sender;
        bool highlighted;
        const char* plainColor;
        const char* line;
    };
    // In colour, the name takes its team's code and the text returns to code 30. A highlighted
    // name gets code 5 or 4 in front, blink or underline, for the settings 0 and 1, and a reset
    // behind it so that the text is not highlighted too. Rabbit and no team share code 37. Without
    // colour, the codes inside the message are removed, and plainColor, which colour mode ignores,
    // goes before the whole line.
    const Case cases[] = {
        {"1", "2", &red, false, nullptr, "\033[31mAnn\033[30m: hi \033[32mthere"},
        {"1", "0", &red, true, nullptr, "\033[5m\033[31mAnn\033[0;1m\033[30m: hi \033[32mthere"},
        {"1", "1", &red, true, "\033[34m", "\033[4m\033[31mAnn\033[0;1m\033[30m: hi \033[32mthere"},
        {"1", "2", &rabbit, false, nullptr, "\033[37mBob\033[30m: hi \033[32mthere"},
        {"1", "2", &none, false, nullptr, "\033[37mCy\033[30m: hi \033[32mthere"},
        {"1", "2", nullptr, false, nullptr, "hi \033[32mthere"},
        {"0", "0", &red, true, "\033[34m", "\033[34mAnn: hi there"},
        {"0", "2", nullptr, false, nullptr, "hi there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        variables.set("colorful", c.colorful, AccessLevel::Program);
        variables.set("killerhighlight", c.highlight, AccessLevel::Program);
        // The message carries a colour code in its middle, so each case shows whether such codes
        // are kept or stripped.
        EXPECT_EQ(formatPanelMessage(c.sender, "hi \033[32mthere", c.highlighted, c.plainColor), c.line);
    }
}

TEST_F(CommandTest, TheRestartHintNamesTheKeysThatEnterTheGame) {
    // Without any key the name falls back to the right mouse button. A single character is put in
    // lower case and quoted, while longer names such as "Ctrl+r" stay as they are. At most two
    // keys are named, so "Enter" is left out.
    EXPECT_EQ(restartKeyName({}), "Right Mouse");
    EXPECT_EQ(restartKeyName({"R"}), "\"r\"");
    EXPECT_EQ(restartKeyName({"Right Mouse", "Space", "Enter"}), "Right Mouse or Space");
    EXPECT_EQ(restartKeyName({"Ctrl+r", "x"}), "Ctrl+r or \"x\"");

    ::testing::internal::CaptureStderr();
    // No key is bound yet, so the update writes its warning to stderr, where the capture picks it
    // up.
    updateRestartKeyHint();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "There does not appear to be any key bound to enter the game\n");
    const KeyEvent key = KeyEvent::ofCharacter('i');
    // Binding "identify" is enough to silence the warning, so that command is the one the hint
    // looks for.
    KeyBindings::instance().bind(key, true, "identify");
    ::testing::internal::CaptureStderr();
    updateRestartKeyHint();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The bindings are shared by the whole process, so the key is released again for the tests
    // that follow.
    KeyBindings::instance().unbind(key, true);
}

} // namespace
} // namespace vorlak::test
