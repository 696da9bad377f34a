#pragma once

/// Turns the player's input into the two driving requests of the user's tank each frame: a turn
/// rate from -1 (right) to 1 (left) and a speed from -0.5 to 1, both fractions of the tank's
/// maximum.
///
/// The input is, in this order of precedence: frozen (nothing is asked), the autopilot, the arrow
/// keys, or the pointer's place in the mouse box (the joystick's when there is one). Joystick
/// buttons become key presses and releases.

#include "config/KeyEvent.h"

#include <cstdint>
#include <functional>

namespace vorlak {

class UserPlayer;

/// A turn and a speed, as fractions of the tank's maximum.
struct DrivingRequest {
    float turn = 0.0f;
    float speed = 1.0f;
};

/// The arrow keys: the tank's stored key values, changed by the key that last changed, are stored
/// back and its pending key cleared. The request is the stored values, turned down under
/// binoculars and halved by the slow keyboard setting.
DrivingRequest keyboardDrivingRequest(UserPlayer& tank, bool binoculars, bool slowKeyboard);

/// The pointer (x to the right, y downward, from the view's centre) in the mouse box: nothing
/// inside the dead zone, full motion at its edge.
DrivingRequest mouseBoxRequest(int x, int y, int deadZone, int edge);

/// The joystick's buttons as keys: 18 watched buttons, each a mouse button, a key beyond the
/// named ones, or F1 to F9.
class JoystickButtons {
public:
    static constexpr int kWatchedButtons = 18;

    /// The key a button is read as.
    static KeyEvent keyOfButton(int button);

    /// Compares the bits with the last ones and reports each watched button that changed, in
    /// button order, as a press (now set) or a release (now clear).
    void update(std::uint32_t bits, const std::function<void(const KeyEvent& key, bool pressed)>& onKey);

private:
    std::uint32_t last_ = 0;
};

/// Fills the turn and the speed for a tank on autopilot.
using AutopilotControls = void (*)(UserPlayer& tank, float& turn, float& speed);
/// Installs the autopilot's driver; without one a tank on autopilot is driven by the input.
void setAutopilotControls(AutopilotControls controls);

/// Reads the input and asks the user's tank for its turn and speed; nothing is asked while
/// motion is frozen.
void updateTankControls();

} // namespace vorlak
