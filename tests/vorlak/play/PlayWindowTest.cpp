/*
 * Drives the playing phase's commands, keys, effects and window events through real view, display
 * and panel objects, and checks what comes out: panel lines, alert texts, messages sent, or the
 * state of the scene. Commands go in through run() and key presses through processPlayingKey(),
 * while some tests call the handlers directly. Panel text is read from captured standard output,
 * and panelLines() drains it, so it must be called after the actions it judges. The playing state,
 * the variables and the key bindings are shared by the whole program, so tests take back bindings,
 * menus and pointers that would otherwise reach into the next one.
 */
#include "PlayWindowFixture.h"
#include "TestCatalogue.h"

#include "config/KeyBindings.h"
#include "geometry/TankSceneNode.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "render/ZBufferSceneIndex.h"
#include "system/DisplayDevice.h"
#include "system/WindowEvent.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/FrameRenderer.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/WindowEvents.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "world/Teleporter.h"

namespace vorlak::test {
namespace {

// A message with a sender gets the callsign and a colon in front, and one with a null sender goes
// out as it is. The movement mode is read from the tank at the moment of the call, so the same
// function gives two different lines around setKeyboardDriving().
TEST_F(PlayWindowTest, PanelMessagesCarryTheSendersCallsign) {
    UserPlayer& tank = spawnTank();
    postPanelMessage(&tank, "hello", MessageTab::Chat);
    postPanelMessage(nullptr, "plain", MessageTab::Misc);
    showMovementMode();
    tank.setKeyboardDriving(true);
    showMovementMode();
    EXPECT_EQ(panelLines(),
              (std::vector<std::string>{"me: hello", "plain", "Mouse movement", "Keyboard movement"}));
}

TEST_F(PlayWindowTest, LosingAFlagIsToldAndTheThiefHoldsFire) {
    UserPlayer& tank = spawnTank();
    NetPlayer& other = addRemote(3, "three");
    tank.setFlag(Flags::Thief);
    onFlagLost(tank);
    EXPECT_EQ(&tank.getFlag(), &Flags::Null);
    // The thief's wait comes from the variable _thiefDropTime, so the test follows whatever value
    // that has instead of a fixed number.
    EXPECT_NEAR(tank.getReloadTime(), VariableDatabase::instance().eval("_thiefDropTime"), 0.1f);

    other.setFlag(Flags::HighSpeed);
    onFlagLost(other);
    // The second call finds the player without a flag and must stay silent: the expected list
    // below holds only one line for "three".
    onFlagLost(other);
    EXPECT_EQ(&other.getFlag(), &Flags::Null);

    // Dropping by command has to end in the same kind of panel line as the direct onFlagLost()
    // calls above.
    tank.setFlag(Flags::QuickTurn);
    listen();
    run("drop");
    EXPECT_EQ(panelLines(),
              (std::vector<std::string>{"me: dropped Thief flag", "three: dropped High Speed flag",
                                        "me: dropped Quick Turn flag"}));
}

TEST_F(PlayWindowTest, FireShootsWhileTheFireKeyIsHeld) {
    spawnTank();
    listen();
    // No key event passes through here, so the held state is set by hand before the command runs.
    // One run must then send exactly one ShotBegin.
    playingState().fireHeld = true;
    run("fire");
    EXPECT_EQ(count(received(), MessageCode::ShotBegin), 1);
}

// The same tank in view is described in three ways, depending on the flag the user carries.
// Without a flag it is looked at, with GuidedMissile it is locked on, and with Colorblindness the
// callsign, the team and the flag are all withheld.
TEST_F(PlayWindowTest, IdentifyTellsThePanelWhatItSees) {
    UserPlayer& tank = spawnTank();
    addRemote(3, "near", {50.0f, 0.0f, 0.0f}).setFlag(Flags::Jumping);
    run("identify");
    tank.setFlag(Flags::GuidedMissile);
    run("identify");
    tank.setFlag(Flags::Colorblindness);
    run("identify");
    EXPECT_EQ(panelLines(),
              (std::vector<std::string>{"Looking at near (Blue Team) with Jumping",
                                        "Locked on near (Blue Team) with Jumping", "Looking at a tank"}));
}

TEST_F(PlayWindowTest, IdentifyNamesTheClosestFlagOnTheGroundInRange) {
    GameWorld& world = makeWorld(0, 4);
    // The record keeps the address of the kind, so the argument must outlive the world; the Flags
    // constants do.
    const auto put = [&](int index, const FlagKind& kind, FlagStatus status, float x) {
        FlagRecord& flag = *world.getFlag(index);
        flag.kind = &kind;
        flag.status = status;
        flag.position = {x, 0.0f, 0.0f};
    };
    // The nearest flag, at 10, is on a tank and does not count. Among those on the ground, High
    // Speed at 30 beats Jumping at 40 on the other side, so distance decides and not the sign of
    // x.
    put(0, Flags::Laser, FlagStatus::OnTank, 10.0f);
    put(1, Flags::Jumping, FlagStatus::OnGround, -40.0f);
    put(2, Flags::HighSpeed, FlagStatus::OnGround, 30.0f);
    put(3, Flags::Shield, FlagStatus::OnGround, 60.0f);
    UserPlayer& tank = spawnTank();

    tank.setFlag(Flags::QuickTurn);
    checkLocalTankEvents();
    EXPECT_EQ(hud().getAlertText(2), "") << "only Identify names flags";
    tank.setFlag(Flags::Identify);
    checkLocalTankEvents();
    EXPECT_EQ(hud().getAlertText(2), "Closest Flag: High Speed");
    // With both nearer flags gone, only the Shield at 60 is on the ground. It is out of range, so
    // no new text is set and the alert keeps its earlier one.
    put(1, Flags::Jumping, FlagStatus::NoFlag, -40.0f);
    put(2, Flags::HighSpeed, FlagStatus::NoFlag, 30.0f);
    checkLocalTankEvents();
    EXPECT_EQ(hud().getAlertText(2), "Closest Flag: High Speed") << "the Shield lies beyond the range";
}

// While hunt mode is on, keys bound to fire and drop steer the list of players instead of running
// their commands. The keys go through processPlayingKey(), since the diversion happens there.
TEST_F(PlayWindowTest, HuntModeTakesTheArrowsAndTheBoundKeys) {
    spawnTank();
    listen();
    const KeyEvent fireKey = KeyEvent::ofCharacter('f');
    const KeyEvent dropKey = KeyEvent::ofCharacter('d');
    KeyBindings::instance().bind(fireKey, true, "fire");
    KeyBindings::instance().bind(dropKey, true, "drop");
    // Switched off beforehand so that the check below proves that hunt itself turns the score on.
    VariableDatabase::instance().set("displayScore", "0", AccessLevel::Program);

    run("hunt");
    ASSERT_TRUE(hud().isHuntMode());
    EXPECT_EQ(hud().getHuntCursor(), 0);
    EXPECT_TRUE(VariableDatabase::instance().isTrue("displayScore"));

    addRemote(3, "three");
    addRemote(4, "four");
    processPlayingKey(KeyEvent::ofSpecial(SpecialKey::DownArrow), true);
    processPlayingKey(KeyEvent::ofSpecial(SpecialKey::DownArrow), false);
    // The row reached is read instead of assumed; the drop key must then move the cursor up by one
    // from there.
    const int down = hud().getHuntCursor();
    processPlayingKey(dropKey, true);
    EXPECT_EQ(hud().getHuntCursor(), down - 1);
    processPlayingKey(fireKey, true);
    processPlayingKey(fireKey, false);
    EXPECT_FALSE(playingState().fireHeld) << "the fire key chooses a row instead of firing";
    EXPECT_EQ(count(received(), MessageCode::ShotBegin), 0);

    // With a hunted player chosen, hunt only forgets the choice.
    hud().setHuntTargetChosen(true);
    run("hunt");
    EXPECT_FALSE(hud().hasHuntTarget());
    EXPECT_TRUE(hud().isHuntMode());
    // The bindings belong to a singleton that outlives this test, so later tests would still find
    // these keys bound.
    KeyBindings::instance().unbind(fireKey, true);
    KeyBindings::instance().unbind(dropKey, true);
}

TEST_F(PlayWindowTest, EscapeOpensTheMainMenuWhateverItIsBoundTo) {
    PlayingState& state = playingState();
    state.mainMenu = std::make_unique<MainMenu>();
    spawnTank();
    const KeyEvent escape = KeyEvent::ofCharacter(KeyCharacters::Escape);
    // Binding escape to a command with a visible effect shows whether the binding ran: clockAdjust
    // would then no longer be 0.
    KeyBindings::instance().bind(escape, true, "time forward");

    processPlayingKey(escape, true);
    processPlayingKey(escape, false);
    EXPECT_EQ(MenuStack::instance().top(), state.mainMenu.get());
    EXPECT_EQ(state.clockAdjust, 0.0f);

    while (MenuStack::instance().isActive()) MenuStack::instance().pop();
    KeyBindings::instance().unbind(escape, true);
    // The menu may go only after the stack has been emptied, because the stack's top pointed at
    // this very object.
    state.mainMenu.reset();
}

// Takes away one condition at a time and expects a refusal, then meets them all and expects
// success. The order matters, as each step builds on the variables and the quality level left by
// the one before.
TEST_F(PlayWindowTest, ExplosionsNeedTheirPicturesBlendingTexturesAndQuality) {
    PlayingState& state = playingState();
    VariableDatabase& variables = VariableDatabase::instance();
    variables.set("maxQuality", "3", AccessLevel::Program);
    variables.set("blend", "1", AccessLevel::Program);
    variables.set("texture", "1", AccessLevel::Program);
    const Vec3 here{0.0f, 0.0f, 5.0f};
    EXPECT_FALSE(spawnExplosion(here, 1.0f, 1.0f)) << "no pictures";

    state.explosionTemplates.push_back(
        std::make_unique<BillboardSceneNode>(std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    // Blending and textures are on and a picture exists by now, so quality level 1 alone is the
    // reason for the refusal.
    state.renderer->setQualityLevel(1);
    EXPECT_FALSE(spawnShotExplosion(here));
    state.renderer->setQualityLevel(2);
    variables.set("blend", "0", AccessLevel::Program);
    EXPECT_FALSE(spawnTankExplosion(here));
    variables.set("blend", "1", AccessLevel::Program);
    EXPECT_TRUE(spawnShotPuff(here));
    ASSERT_EQ(state.explosions.size(), 1u);
    EXPECT_FLOAT_EQ(state.explosions[0]->getDuration(), 0.8f);

    // A big one is a cluster.
    state.explosions.clear();
    // Three tank lengths is large enough to be split up. The number of parts is checked as a
    // range, 4 to 11, not as one exact count.
    EXPECT_TRUE(spawnExplosion(here, 3.0f * variables.eval("_tankLength"), 1.2f));
    EXPECT_GE(state.explosions.size(), 4u);
    EXPECT_LE(state.explosions.size(), 11u);

    state.explosions.clear();
    state.explosionTemplates.clear();
}

TEST_F(PlayWindowTest, ARemoteTankFadesInATeleportersFieldAndIsFaintWhileZoned) {
    makeWorld(0, 0, [](WorldDecoder& decoder) {
        decoder.addTeleporter(Teleporter(Vec3(0.0f), 0.0f, 1.0f, 10.0f, 10.0f, 1.0f, false, false));
    });
    spawnTank(Vec3(-60.0f, 0.0f, 0.0f));
    NetPlayer& other = addRemote(3, "other", Vec3(0.0f, 0.0f, 0.0f));
    ZBufferSceneIndex scene;
    PlayingState& state = playingState();
    // The renderer keeps a pointer to an index on this test's stack, so it has to be cleared
    // before the test returns.
    state.renderer->setSceneIndex(&scene);
    FrameRenderer frame;
    // The alpha is worked out while a frame is drawn, so a change of flag, status or position
    // shows only after another draw.
    const auto alphaAfterFrame = [&] {
        frame.draw(0.0f);
        return other.getTankNode()->getAlpha();
    };

    EXPECT_LT(alphaAfterFrame(), 1.0f) << "in the field";
    other.setFlag(Flags::PhantomZone);
    // The tank still stands in the field here, yet the zoned value of exactly 0.25 applies. The
    // flag is joined by the FlagActive status, which marks it as in use.
    other.setStatus(PlayerStatus::Alive | PlayerStatus::FlagActive);
    EXPECT_FLOAT_EQ(alphaAfterFrame(), 0.25f) << "zoned";
    other.setFlag(Flags::Null);
    other.setStatus(PlayerStatus::Alive);
    other.move(Vec3(0.0f, 60.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(alphaAfterFrame(), 1.0f) << "away from the field";
    // The user's own tank keeps its look.
    EXPECT_FLOAT_EQ(state.localTank->getTankNode()->getAlpha(), 1.0f);

    state.renderer->setSceneIndex(nullptr);
}

/// A display with the modes a test gives it, handing out the events it is given.
class ModeDisplay : public DisplayDevice {
public:
    explicit ModeDisplay(int modes) {
        std::vector<std::unique_ptr<DisplayResolution>> list;
        for (int i = 0; i < modes; ++i) list.push_back(std::make_unique<DisplayResolution>());
        // The display starts in mode 0, which the test below treats as the desktop's.
        storeResolutions(std::move(list), 0);
    }
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return pending != WindowEventType::None; }
    // An event is handed out once: reading it resets pending, so hasPendingEvent() turns false
    // again.
    bool getEvent(WindowEvent& event) override {
        event.type = pending;
        pending = WindowEventType::None;
        return true;
    }
    // Runs the game's own handler on this display, which fetches the event back through
    // getEvent().
    void deliver(WindowEventType type) {
        pending = type;
        handleWindowEvent(*this);
    }

    WindowEventType pending = WindowEventType::None;

protected:
    bool applyResolution(int) override { return true; }
};

// Last in this program: the window stays full screen.
TEST_F(PlayWindowTest, MinimisingFullScreenReturnsToTheDesktopModeAndBack) {
    PlayingState& state = playingState();
    state.mainView->setFullscreen();

    ModeDisplay one(1);
    one.deliver(WindowEventType::Unmap);
    EXPECT_EQ(state.savedVideoFormat, -1) << "with one mode there is nothing to switch";
    EXPECT_EQ(one.getCurrentResolution(), 0);
    one.deliver(WindowEventType::Map);

    ModeDisplay two(2);
    // Leaves the desktop's mode first, so there is something to save. Unmap then stores 1 and
    // switches to 0, and Map goes back to 1.
    ASSERT_TRUE(two.setResolution(1));
    two.deliver(WindowEventType::Unmap);
    EXPECT_EQ(state.savedVideoFormat, 1);
    EXPECT_EQ(two.getCurrentResolution(), 0) << "back to the desktop's mode";
    two.deliver(WindowEventType::Map);
    EXPECT_EQ(two.getCurrentResolution(), 1);
}

TEST_F(PlayWindowTest, AlertsWithAValueAreTranslatedBeforeTheValueGoesIn) {
    UserPlayer& tank = spawnTank();
    addRemote(3, "near", {50.0f, 0.0f, 0.0f});
    test::TestCatalogue catalogue{{"Self Destructing in %d", "Boom in %d %s"},
                                  {"Pausing in %d", "Pause in %d"},
                                  {"Looking at ", "Da ist "},
                                  {"Locked on ", "Im Visier: "}};
    run("destruct");
    // Only %d is replaced, here by 5. The stray %s from the translation stays as plain text, so a
    // catalogue entry cannot ask for an argument that was never passed.
    EXPECT_EQ(hud().getAlertText(1), "Boom in 5 %s");
    run("destruct");
    run("pause");
    EXPECT_EQ(hud().getAlertText(1), "Pause in 5");
    run("pause");
    // Only the opening words are looked up, trailing space included; the callsign and the team are
    // appended afterwards, and the catalogue has no entry for them.
    run("identify");
    EXPECT_EQ(hud().getAlertText(1), "Da ist near (Blue Team)");
    tank.setFlag(Flags::GuidedMissile);
    run("identify");
    EXPECT_EQ(hud().getAlertText(1), "Im Visier: near (Blue Team)");
}

} // namespace
} // namespace vorlak::test
