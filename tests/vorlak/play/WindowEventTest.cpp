/*
 * Posts window events to a scripted display, lets handleWindowEvent take them one by one and
 * checks the effect on the playing state, the user's tank, the chat and the sound volume. Nothing
 * happens at the time of posting; a test has to call pump, or tap, which does so itself. Key
 * bindings, quick messages and the volume are global, so TearDown puts them back for the next
 * test.
 */
#include "CommandFixture.h"

#include "config/BuiltinCommands.h"
#include "system/DisplayDevice.h"
#include "system/WindowEvent.h"
#include "system/sound/Sound.h"
#include "vorlak/play/WindowEvents.h"

#include <deque>

namespace vorlak::test {
namespace {

/// A display that hands out the events a test gives it.
class ScriptedDisplay : public DisplayDevice {
public:
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return !events.empty(); }
    // Hands out events in the order they were posted and leaves the argument alone when there are
    // none.
    bool getEvent(WindowEvent& event) override {
        if (events.empty()) return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    void post(WindowEventType type, KeyEvent key = {}) {
        WindowEvent event;
        event.type = type;
        event.key = key;
        events.push_back(event);
    }

    std::deque<WindowEvent> events;

protected:
    bool applyResolution(int) override { return true; }
};

class WindowEventTest : public CommandTest {
protected:
    // Unbinds both the press and the release of each key, whether or not bind set the latter, then
    // clears the ten quick messages of each kind.
    void TearDown() override {
        KeyBindings& bindings = KeyBindings::instance();
        for (const KeyEvent& key : boundKeys) {
            bindings.unbind(key, true);
            bindings.unbind(key, false);
        }
        for (int n = 1; n <= 10; ++n) {
            VariableDatabase::instance().unset("quickMessage" + std::to_string(n), AccessLevel::Program);
            VariableDatabase::instance().unset("quickTeamMessage" + std::to_string(n), AccessLevel::Program);
        }
        setEffectsVolume(10);
        CommandTest::TearDown();
    }

    // Without a release command the release stays unbound. The key is remembered so that TearDown
    // can undo the binding.
    void bind(const KeyEvent& key, std::string_view press, std::string_view release = {}) {
        KeyBindings::instance().bind(key, true, press);
        if (!release.empty()) KeyBindings::instance().bind(key, false, release);
        boundKeys.push_back(key);
    }

    /// A key pressed and released in play.
    void tap(const KeyEvent& key) {
        display.post(WindowEventType::KeyPress, key);
        display.post(WindowEventType::KeyRelease, key);
        pump();
    }
    // Ends because each handled event leaves the queue; a handler that took none would loop here
    // forever.
    void pump() {
        while (display.hasPendingEvent()) handleWindowEvent(display);
    }

    ScriptedDisplay display;
    std::vector<KeyEvent> boundKeys;
};

constexpr KeyEvent key(char c, std::int32_t modifiers = KeyModifiers::None) {
    return KeyEvent::ofCharacter(c, modifiers);
}
constexpr KeyEvent special(SpecialKey code, std::int32_t modifiers = KeyModifiers::None) {
    return KeyEvent::ofSpecial(code, modifiers);
}

TEST_F(WindowEventTest, UnboundKeysToggleTheReadoutsAndMoveTheClock) {
    spawnTank();
    const PlayingState& state = playingState();
    tap(key('t'));
    EXPECT_TRUE(state.showFrameRate);
    tap(key('T'));
    EXPECT_FALSE(state.showFrameRate);
    tap(key('Y'));
    EXPECT_TRUE(state.showDrawTime);
    // Each key moves the clock by 30, three forward and one back: 30 + 30 + 30 - 30 = 60.
    for (const char c : {']', '}', ']', '['}) tap(key(c));
    EXPECT_EQ(state.clockAdjust, 60.0f);

    // Without a tank the same keys work through the bindings.
    playingState().localTank.reset();
    tap(key('{'));
    EXPECT_EQ(state.clockAdjust, 30.0f);
    EXPECT_FALSE(handleKeyBinding(key('q'), true)) << "an unbound key that is no readout key is not used";
}

TEST_F(WindowEventTest, ABoundKeyRunsItsCommandWithItsPressedState) {
    // A dead tank, so that the fire key holds fire without a shot leaving.
    spawnTank().setStatus(0);
    // Press and release carry the same command text. The command learns from the key's state
    // whether to start or to stop.
    bind(key('f'), "fire", "fire");
    bind(key('r'), "roam rotate left", "roam rotate left");
    // A wrong argument on purpose, so that the command answers with its usage line.
    bind(key('x'), "time sideways");
    PlayingState& state = playingState();

    display.post(WindowEventType::KeyPress, key('f'));
    pump();
    EXPECT_TRUE(state.fireHeld);
    EXPECT_TRUE(state.keyDown);
    display.post(WindowEventType::KeyRelease, key('f'));
    pump();
    EXPECT_FALSE(state.fireHeld);

    state.roam.roaming = true;
    display.post(WindowEventType::KeyPress, key('r'));
    pump();
    EXPECT_GT(state.roam.thetaRate, 0.0f);
    display.post(WindowEventType::KeyRelease, key('r'));
    pump();
    EXPECT_EQ(state.roam.thetaRate, 0.0f);

    // A command's answer goes to the error stream; the binding of a letter overrides its readout.
    ::testing::internal::CaptureStderr();
    // The result says that the key was used, not that its command succeeded.
    EXPECT_TRUE(handleKeyBinding(key('x'), true));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "usage: time {forward|backward}\n");
}

TEST_F(WindowEventTest, QuickMessagesGoToEveryoneOrToTheTeam) {
    spawnTank({0.0f, 0.0f, 0.0f}, 0.0f, TeamId::BlueTeam);
    listen();
    VariableDatabase& variables = VariableDatabase::instance();
    variables.set("quickMessage3", "hello", AccessLevel::Program);
    // Longer than a chat message may be; it arrives cut to 127 characters.
    variables.set("quickMessage10", std::string(200, 'q'), AccessLevel::Program);

    tap(special(SpecialKey::F3, KeyModifiers::Alt));
    // No team message is set for F3 yet, so this sends nothing. It does not fall back to the
    // message for everyone.
    tap(special(SpecialKey::F3, KeyModifiers::Ctrl));
    variables.set("quickTeamMessage3", "to the team", AccessLevel::Program);
    tap(special(SpecialKey::F3, KeyModifiers::Ctrl));
    // Shift with Ctrl sends the message for everyone again, and plain F3 at the end sends nothing.
    // Six taps thus give four chats, with 254 as everyone and 247 as the blue team.
    tap(special(SpecialKey::F3, KeyModifiers::Ctrl | KeyModifiers::Shift));
    tap(special(SpecialKey::F10, KeyModifiers::Alt));
    tap(special(SpecialKey::F3));

    EXPECT_EQ(chats(received()),
              (std::vector<Chat>{
                  {254, "hello"}, {247, "to the team"}, {254, "hello"}, {254, std::string(127, 'q')}}));
}

TEST_F(WindowEventTest, AQuickMessageLeavesTheOpenLinesRecipient) {
    spawnTank();
    addRemote(3, "three");
    listen();
    VariableDatabase::instance().set("quickMessage1", "hi all", AccessLevel::Program);
    // Opens a line addressed to player 3. The quick message goes to everyone and must not redirect
    // what the user is typing.
    run("send recipient");
    tap(special(SpecialKey::F1, KeyModifiers::Alt));
    EXPECT_EQ(composeKeyHandler().recipient(), 3);
}

TEST_F(WindowEventTest, ArrowKeysTurnOnKeyboardDrivingAndThePointerTurnsItOff) {
    UserPlayer& tank = spawnTank();
    // Pressed without a release, so the arrow still counts as held below.
    display.post(WindowEventType::KeyPress, special(SpecialKey::UpArrow));
    pump();
    EXPECT_TRUE(tank.isKeyboardDriving());
    EXPECT_EQ(tank.getDrivingKey(), static_cast<int>(SpecialKey::UpArrow));
    EXPECT_TRUE(tank.isDrivingKeyHeld());

    // Another key while the arrow's change waits to be driven leaves it waiting.
    tap(key('t'));
    EXPECT_EQ(tank.getDrivingKey(), static_cast<int>(SpecialKey::UpArrow));

    // An event without any coordinates is enough: the pointer moving at all ends keyboard driving.
    display.post(WindowEventType::Motion);
    pump();
    EXPECT_FALSE(tank.isKeyboardDriving());
}

TEST_F(WindowEventTest, BackquoteFreezesTheDriving) {
    spawnTank();
    // A tap is a press and a release. The toggle acts on one of them; if it acted on both, the
    // state would end where it began.
    tap(key('`'));
    EXPECT_TRUE(playingState().motionFrozen);
    tap(key('`'));
    EXPECT_FALSE(playingState().motionFrozen);
}

TEST_F(WindowEventTest, MinimisingStartsAPauseAndRestoringCancelsIt) {
    UserPlayer& tank = spawnTank();
    PlayingState& state = playingState();
    // Differs from the 10 that TearDown sets, so the restored value is known to come from
    // savedVolume.
    setEffectsVolume(8);

    display.post(WindowEventType::Unmap);
    pump();
    EXPECT_EQ(state.pauseCountdown, 5.0f);
    EXPECT_TRUE(state.pausedByUnmap);
    EXPECT_TRUE(state.windowUnmapped);
    EXPECT_EQ(state.savedVolume, 8);
    EXPECT_EQ(getEffectsVolume(), 0);

    display.post(WindowEventType::Map);
    pump();
    EXPECT_EQ(state.pauseCountdown, 0.0f);
    EXPECT_FALSE(state.pausedByUnmap);
    EXPECT_FALSE(state.windowUnmapped);
    // -1 means that no volume is saved, which keeps it apart from a saved volume of 0.
    EXPECT_EQ(state.savedVolume, -1);
    EXPECT_EQ(getEffectsVolume(), 8);

    // The countdown ran out and paused the tank: restoring resumes it.
    display.post(WindowEventType::Unmap);
    pump();
    // Does by hand what happens when the countdown runs out: it ends slightly below 0 and the tank
    // is paused. pausedByUnmap is still set, so restoring knows that the pause was not the user's
    // own.
    state.pauseCountdown = -0.01f;
    tank.setPause(true);
    display.post(WindowEventType::Map);
    pump();
    EXPECT_FALSE(tank.isPaused());

    // A countdown that ended below 0 does not keep the next minimising from pausing.
    state.pauseCountdown = -0.01f;
    // A leftover of -0.01 counts as no countdown, so minimising starts a new one at 5.
    display.post(WindowEventType::Unmap);
    pump();
    EXPECT_EQ(state.pauseCountdown, 5.0f);
}

TEST_F(WindowEventTest, MinimisingNeverPausesADeadPausedOrAutopilotedTank) {
    UserPlayer& tank = spawnTank();
    PlayingState& state = playingState();
    // Reads the countdown between the two events, because restoring sets it back to 0 and would
    // hide one that had started.
    const auto unmapAndMap = [&] {
        display.post(WindowEventType::Unmap);
        pump();
        const float countdown = state.pauseCountdown;
        display.post(WindowEventType::Map);
        pump();
        return countdown;
    };
    tank.setAutoPilot(true);
    EXPECT_EQ(unmapAndMap(), 0.0f);
    // The autopilot goes off before the pause is set, so the next check rests on the pause alone.
    tank.setAutoPilot(false);
    tank.setPause(true);
    EXPECT_EQ(unmapAndMap(), 0.0f);
    tank.setStatus(0);
    EXPECT_EQ(unmapAndMap(), 0.0f);
    // With no tank at all, minimising must still be handled and start no countdown.
    state.localTank.reset();
    EXPECT_EQ(unmapAndMap(), 0.0f);
}

TEST_F(WindowEventTest, QuitAsksTheProgramToEnd) {
    // Other window events come first, to show that they do not end the program.
    display.post(WindowEventType::Redraw);
    display.post(WindowEventType::Resize);
    display.post(WindowEventType::None);
    pump();
    EXPECT_FALSE(isQuitRequested());
    display.post(WindowEventType::Quit);
    pump();
    EXPECT_TRUE(isQuitRequested());
}

} // namespace
} // namespace vorlak::test
