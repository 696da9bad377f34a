// The frame's driving requests of the user's tank, from the input that drives it now.

#include "config/VariableDatabase.h"
#include "render/MainView.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/WindowEvents.h"
#include "vorlak/tanks/InputDriving.h"
#include "vorlak/tanks/UserPlayer.h"

namespace vorlak {

namespace {

// Null until setAutopilotControls is called; until then a tank on autopilot is driven by the
// keyboard or mouse branch.
AutopilotControls autopilotControls = nullptr;
JoystickButtons joystickButtons;

} // namespace

void setAutopilotControls(AutopilotControls controls) { autopilotControls = controls; }

// Takes the request from the first source that applies: autopilot, keyboard, then mouse or
// joystick. Without a tank, or while motion is frozen, nothing is requested.
void updateTankControls() {
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (!tank || state.motionFrozen) return;

    DrivingRequest request;
    if (tank->isAutoPilot() && autopilotControls) {
        autopilotControls(*tank, request.turn, request.speed);
    } else if (tank->isKeyboardDriving()) {
        auto& variables = VariableDatabase::instance();
        request = keyboardDrivingRequest(*tank, variables.isTrue("displayBinoculars"),
                                         variables.isTrue("slowKeyboard"));
    } else if (state.mainView && state.hudRenderer) {
        int x = 0;
        int y = 0;
        state.mainView->getMousePosition(x, y);
        if (state.mainView->hasJoystick()) {
            // The stick writes over the mouse position in x and y, so both devices go through the
            // same dead zone and box below.
            state.mainView->getJoystick(x, y);
            joystickButtons.update(
                static_cast<std::uint32_t>(state.mainView->getJoyButtons()),
                [](const KeyEvent& key, bool pressed) { processPlayingKey(key, pressed); });
        }
        request = mouseBoxRequest(x, y, state.hudRenderer->getMouseDeadZone(),
                                  state.hudRenderer->getMouseBoxEdge());
    } else {
        // With no view or HUD there is no box to measure against, so the tank is asked to stand
        // still instead of keeping its last request.
        request = DrivingRequest{0.0f, 0.0f};
    }
    // A joystick button's binding may have taken the tank away.
    tank = state.localTank.get();
    if (!tank) return;
    tank->requestTurnRate(request.turn);
    tank->requestSpeed(request.speed);
}

} // namespace vorlak
