/*
 * Converts raw key, pointer and joystick button states into driving fractions or key events. The
 * keyboard path works on values stored in the tank, so a held key keeps acting on later frames,
 * while the mouse path depends on its arguments alone. The button path remembers the last bits and
 * reports differences.
 */
#include "vorlak/tanks/InputDriving.h"

#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>

namespace vorlak {

DrivingRequest keyboardDrivingRequest(UserPlayer& tank, bool binoculars, bool slowKeyboard) {
    float turn = tank.getKeyTurn();
    float speed = tank.getKeyDrive();
    const float down = tank.isDrivingKeyHeld() ? 1.0f : 0.0f;
    // Letting a key go stops only the motion that key made.
    switch (static_cast<SpecialKey>(tank.getDrivingKey())) {
    // With left held and then right pressed, turn is -1; releasing left finds no positive turn and
    // leaves the right turn running.
    case SpecialKey::LeftArrow:
        if (down > 0.0f || turn > 0.0f) turn = down;
        break;
    case SpecialKey::RightArrow:
        if (down > 0.0f || turn < 0.0f) turn = -down;
        break;
    case SpecialKey::UpArrow:
        if (down > 0.0f || speed > 0.0f) speed = down;
        break;
    case SpecialKey::DownArrow:
        if (down > 0.0f || speed < 0.0f) speed = -down / 2.0f;
        break;
    default:
        break;
    }
    tank.setKeyTurn(turn);
    tank.setKeyDrive(speed);
    tank.clearKeyMotion();

    // The scaling touches only this copy. Scaling the stored values would shrink them again on
    // every call.
    DrivingRequest request{turn, speed};
    if (binoculars) request.turn *= 0.2f;
    if (slowKeyboard) {
        request.turn /= 2.0f;
        request.speed /= 2.0f;
    }
    return request;
}

DrivingRequest mouseBoxRequest(int x, int y, int deadZone, int edge) {
    const float mx = static_cast<float>(x);
    const float my = static_cast<float>(y);
    const float d = static_cast<float>(deadZone);
    const float e = static_cast<float>(edge);
    DrivingRequest request{0.0f, 0.0f};
    // Left of the box turns left, above it drives forward.
    if (mx < -d)
        request.turn = std::min((-mx - d) / e, 1.0f);
    else if (mx > d)
        request.turn = std::max(-(mx - d) / e, -1.0f);
    // With a dead zone of 10 and an edge of 100, y = -60 gives (60 - 10) / 100 = 0.5 forward.
    // Reverse is capped at half speed.
    if (my < -d)
        request.speed = std::min((-my - d) / e, 1.0f);
    else if (my > d)
        request.speed = std::max(-(my - d) / e, -0.5f);
    return request;
}

KeyEvent JoystickButtons::keyOfButton(int button) {
    // Buttons 0 to 2 are the mouse buttons, 3 to 8 the codes after them, 9 to 17 F1 to F9.
    std::int32_t code = 0;
    if (button < 3)
        code = static_cast<std::int32_t>(SpecialKey::LeftMouse) + button;
    else if (button < 9)
        code = kLastSpecialKey + 1 + (button - 3);
    else
        code = static_cast<std::int32_t>(SpecialKey::F1) + (button - 9);
    return KeyEvent::ofSpecial(static_cast<SpecialKey>(code));
}

void JoystickButtons::update(std::uint32_t bits,
                             const std::function<void(const KeyEvent& key, bool pressed)>& onKey) {
    const std::uint32_t changed = bits ^ last_;
    if (changed == 0) return;
    for (int button = 0; button < kWatchedButtons; ++button) {
        const std::uint32_t mask = std::uint32_t{1} << button;
        if ((changed & mask) != 0) onKey(keyOfButton(button), (bits & mask) != 0);
    }
    // Stored even when only unwatched bits changed. Since the first comparison is against 0,
    // buttons already held then are reported as presses.
    last_ = bits;
}

} // namespace vorlak
