/*
 * Takes events from the display one at a time and turns each into a change of the shared
 * PlayingState, the view or the menus. A key goes through onKey to processPlayingKey when there is
 * a tank and to dispatchKey when there is none; both lead to handleKeyBinding unless a menu or
 * focused control takes the key first. Unmapping the window stores the resolution, the volume and
 * a pending pause in PlayingState, and mapping it again undoes them. In the saved resolution and
 * volume, -1 means that nothing is saved.
 */
#include "vorlak/play/WindowEvents.h"

#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"
#include "network/Messages.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "system/DisplayDevice.h"
#include "system/WindowEvent.h"
#include "system/sound/Sound.h"
#include "vorlak/chat/OutgoingChat.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/tanks/UserPlayer.h"

#include <iostream>
#include <string>

namespace vorlak {

namespace {

/// Seconds between minimising the window and the tank pausing.
constexpr float kUnmapPauseDelay = 5.0f;
/// Seconds of sky time that the "[" and "]" keys add to the frame's clock change.
constexpr float kClockKeyStep = 30.0f;

// A range test, so it relies on the arrow codes lying side by side in SpecialKey, from LeftArrow
// to DownArrow.
bool isArrowKey(const KeyEvent& key) {
    return key.character == 0 && key.code >= SpecialKey::LeftArrow && key.code <= SpecialKey::DownArrow;
}

bool isCharacter(const KeyEvent& key, char lower, char upper) {
    return key.character == lower || key.character == upper;
}

// Clearing the countdown also cancels a pause that has not happened yet. In that case the tank is
// not paused, so neither setPause nor the message is needed.
void resumeAfterUnmap(PlayingState& state) {
    state.pausedByUnmap = false;
    state.pauseCountdown = 0.0f;
    UserPlayer* tank = state.localTank.get();
    if (tank && tank->isAlive() && tank->isPaused()) {
        tank->setPause(false);
        postPanelMessage(nullptr, "Resumed", MessageTab::Misc);
    }
}

void onWindowMapped(DisplayDevice& display) {
    PlayingState& state = playingState();
    if (state.pausedByUnmap) resumeAfterUnmap(state);
    if (state.mainView && state.mainView->isFullscreen() && state.savedVideoFormat != -1) {
        display.setResolution(state.savedVideoFormat);
        state.mainView->moveMouse();
    }
    // Going back to -1 lets the next unmapping save the volume afresh; otherwise it would neither
    // save nor mute.
    if (state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }
    state.windowUnmapped = false;
    if (state.mainView && shouldGrabMouse()) state.mainView->grabMouse();
}

void onWindowUnmapped(DisplayDevice& display) {
    PlayingState& state = playingState();
    // A countdown that ran out is over whether or not it reached exactly 0.
    const UserPlayer* tank = state.localTank.get();
    // A tank that is already paused does not set pausedByUnmap, so restoring the window does not
    // resume a pause that minimising did not cause.
    if (!state.pausedByUnmap && state.pauseCountdown <= 0.0f && tank && tank->isAlive() &&
        !tank->isPaused() && !tank->isAutoPilot()) {
        state.pauseCountdown = kUnmapPauseDelay;
        state.pausedByUnmap = true;
    }
    if (state.mainView && state.mainView->isFullscreen()) {
        // Reset first, so that with a single resolution the next mapping finds nothing to restore
        // instead of a format from an earlier time.
        state.savedVideoFormat = -1;
        if (display.getResolutionCount() > 1) {
            state.savedVideoFormat = display.getCurrentResolution();
            display.setDefaultResolution();
        }
    }
    // A second unmapping without a mapping in between must not save the muted 0 over the real
    // volume.
    if (state.savedVolume == -1) {
        state.savedVolume = getEffectsVolume();
        setEffectsVolume(0);
    }
    state.windowUnmapped = true;
    if (state.mainView) state.mainView->ungrabMouse();
}

// Moving the pointer takes the steering back from the keyboard; processPlayingKey gives it to the
// keyboard again at the next arrow press.
void onPointerMotion() {
    UserPlayer* tank = playingState().localTank.get();
    if (tank && tank->isAlive() && tank->isKeyboardDriving()) {
        tank->setKeyboardDriving(false);
        showMovementMode();
    }
}

void onKey(const KeyEvent& key, bool pressed) {
    if (playingState().localTank) {
        processPlayingKey(key, pressed);
    } else {
        dispatchKey(key, pressed);
    }
}

/// Ctrl or Alt with F1 to F10 sends the quick message of that number, Ctrl alone to the team.
/// True when the key was one of them.
bool handleQuickMessageKey(const KeyEvent& key, bool pressed) {
    if (key.character != 0 || key.code < SpecialKey::F1 || key.code > SpecialKey::F10) return false;
    if ((key.modifiers & (KeyModifiers::Ctrl | KeyModifiers::Alt)) == 0) return false;
    // The message goes out on the press alone, but the release is reported as taken too, so the
    // caller handles both halves of the key alike.
    if (!pressed) return true;

    // Relies on consecutive codes from F1 to F10: F3 lies 2 above F1 and gives 3, so Ctrl+F3 sends
    // "quickTeamMessage3".
    const int number = static_cast<int>(key.code) - static_cast<int>(SpecialKey::F1) + 1;
    const UserPlayer* tank = playingState().localTank.get();
    // An exact comparison, not a bit test: Ctrl+Alt+F3 is no team message and sends
    // "quickMessage3" to everyone.
    const bool toTeam = key.modifiers == KeyModifiers::Ctrl;
    std::string name = (toTeam ? "quickTeamMessage" : "quickMessage") + std::to_string(number);
    VariableDatabase& variables = VariableDatabase::instance();
    // The key counts as taken even when no text is set for it. A team message also needs the tank,
    // whose team names the recipient.
    if (!variables.isSet(name) || (toTeam && !tank)) return true;
    const int recipient = toTeam ? teamToMessageId(tank->getTeam()) : kAllPlayersId;
    sendChatMessage(static_cast<std::uint8_t>(recipient), variables.get(name));
    return true;
}

/// The hunt selection on the score sheet takes the arrow keys and the keys bound to identify,
/// drop and fire. True when the key was one of them.
bool handleHuntKey(HUDRenderer& hud, const KeyEvent& key, bool pressed) {
    // Looks up the press binding for a release as well, so that both halves of a key are
    // recognised by the same command and the release is swallowed like the press.
    const std::string pressBinding = KeyBindings::instance().get(key, true);
    const bool down = key.character == 0 && key.code == SpecialKey::DownArrow;
    const bool up = key.character == 0 && key.code == SpecialKey::UpArrow;
    if (down || pressBinding == "identify") {
        if (pressed) hud.setHuntCursor(hud.getHuntCursor() + 1);
        return true;
    }
    if (up || pressBinding == "drop") {
        if (pressed) hud.setHuntCursor(hud.getHuntCursor() - 1);
        return true;
    }
    if (pressBinding == "fire") {
        if (pressed) {
            hud.setHuntChosen(true);
            playOwnSound(SoundEffect::HuntSelect);
        }
        return true;
    }
    return false;
}

/// The readout and clock keys that work while nothing is bound to them.
bool handleUnboundKey(const KeyEvent& key, bool pressed) {
    PlayingState& state = playingState();
    HUDRenderer* hud = state.hudRenderer;
    if (isCharacter(key, 't', 'T')) {
        if (pressed) {
            state.showFrameRate = !state.showFrameRate;
            // Switching the readout off hands the HUD -1 in place of the last measured rate; the
            // draw time below works the same way.
            if (!state.showFrameRate && hud) hud->setFrameRate(-1.0f);
        }
        return true;
    }
    if (isCharacter(key, 'y', 'Y')) {
        if (pressed) {
            state.showDrawTime = !state.showDrawTime;
            if (!state.showDrawTime && hud) hud->setFrameDrawTime(-1.0f);
        }
        return true;
    }
    if (isCharacter(key, '[', '{')) {
        // Adds to what is already there, so two presses before the adjustment is used up make 60
        // seconds.
        if (pressed) state.clockAdjust -= kClockKeyStep;
        return true;
    }
    if (isCharacter(key, ']', '}')) {
        if (pressed) state.clockAdjust += kClockKeyStep;
        return true;
    }
    return false;
}

} // namespace

void handleWindowEvent(DisplayDevice& display) {
    WindowEvent event;
    if (!display.getEvent(event)) return;
    PlayingState& state = playingState();
    switch (event.type) {
    case WindowEventType::Quit:
        requestQuit();
        break;
    case WindowEventType::Redraw:
        if (state.mainView) state.mainView->getWindow().runRedrawHooks();
        if (state.renderer) state.renderer->requestDepthClear();
        break;
    case WindowEventType::Resize:
        if (state.mainView) state.mainView->getWindow().runResizeHooks();
        break;
    case WindowEventType::Map:
        onWindowMapped(display);
        break;
    case WindowEventType::Unmap:
        onWindowUnmapped(display);
        break;
    case WindowEventType::Motion:
        onPointerMotion();
        break;
    case WindowEventType::KeyRelease:
        onKey(event.key, false);
        break;
    case WindowEventType::KeyPress:
        onKey(event.key, true);
        break;
    case WindowEventType::None:
        break;
    }
}

void processWindowEvents() {
    const PlayingState& state = playingState();
    // The conditions are tested again before each event, because handling one can run a command
    // that changes them. Events that wait behind a quit stay unread.
    while (state.mainView && state.display && !isQuitRequested() && state.display->hasPendingEvent()) {
        handleWindowEvent(*state.display);
    }
}

void dispatchKey(const KeyEvent& key, bool pressed) {
    // An open menu gets both presses and releases, and its answer is ignored: a key it has no use
    // for still does not reach the bindings.
    if (MenuStack::instance().isActive()) {
        if (pressed) {
            HUDui::dispatchKeyPress(key);
        } else {
            HUDui::dispatchKeyRelease(key);
        }
        return;
    }
    handleKeyBinding(key, pressed);
}

// Offers the key to the focused control, then to the bindings, then to the quick messages, and
// last to keyboard driving. Only the control and a quick message end the chain; a key used by a
// binding goes on, so a bound arrow key still drives.
void processPlayingKey(const KeyEvent& key, bool pressed) {
    if (HUDui::getFocus()) {
        const bool taken = pressed ? HUDui::dispatchKeyPress(key) : HUDui::dispatchKeyRelease(key);
        if (taken) return;
    }
    const bool used = handleKeyBinding(key, pressed);
    PlayingState& state = playingState();
    // The backquote toggles the freeze only while no binding has used it.
    if (!used && pressed && key.character == '`') state.motionFrozen = !state.motionFrozen;
    if (!used && handleQuickMessageKey(key, pressed)) return;

    // Fetched after the binding has run, since its command may have changed whether there is a
    // tank or whether it is alive.
    UserPlayer* tank = state.localTank.get();
    if (!tank || !tank->isAlive()) return;
    // Only a press starts keyboard driving. The same press is then passed on below, so the first
    // arrow already moves the tank.
    if (!tank->isKeyboardDriving() && pressed && isArrowKey(key)) {
        tank->setKeyboardDriving(true);
        showMovementMode();
    }
    // Only the arrows drive; another key must not replace an arrow change not yet driven.
    if (tank->isKeyboardDriving() && isArrowKey(key))
        tank->setDrivingKey(static_cast<int>(key.code), pressed);
}

// Tries Escape, the hunt selection, the fixed keys for unbound input and the bound command, in
// that order. A press and a release are looked up separately and may have different bindings.
bool handleKeyBinding(const KeyEvent& key, bool pressed) {
    PlayingState& state = playingState();
    const std::string binding = KeyBindings::instance().get(key, pressed);

    // Esc always opens the main menu, whatever it is bound to.
    if (key.character == KeyCharacters::Escape) {
        MenuStack& menus = MenuStack::instance();
        // Skips the push when the main menu is already on top, so repeated presses do not stack it
        // twice. The release is reported as used too.
        if (pressed && state.mainMenu && menus.top() != state.mainMenu.get())
            menus.push(state.mainMenu.get());
        return true;
    }
    // Goes before the test for an empty binding, because the up and down arrows must work in the
    // hunt selection even when nothing is bound to them.
    if (state.hudRenderer && state.hudRenderer->isHuntMode() &&
        handleHuntKey(*state.hudRenderer, key, pressed)) {
        return true;
    }
    if (binding.empty()) return handleUnboundKey(key, pressed);

    if (binding == "fire") state.fireHeld = pressed;
    // Set before the command runs: run receives only the binding's text, so this is where a
    // command can see whether the key went down or up.
    state.keyDown = pressed;
    const std::string result = CommandTable::instance().run(binding);
    // Whatever text the command returns is only printed; the key counts as used in either case.
    if (!result.empty()) std::cerr << result << '\n';
    return true;
}

} // namespace vorlak
