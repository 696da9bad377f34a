#include "UserTankFixture.h"

#include "vorlak/tanks/InputDriving.h"

#include <utility>

namespace vorlak::test {
namespace {

using InputDrivingTest = UserTankTest;

TEST(MouseBoxTest, ThePointersPlaceInTheBoxGivesTurnAndSpeed) {
    struct Case {
        int x, y;
        float turn, speed;
    };
    // Dead zone 10, full motion 50 beyond it.
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},    {10, -10, 0.0f, 0.0f}, {-35, 0, 0.5f, 0.0f}, {35, 0, -0.5f, 0.0f},
        {-200, 0, 1.0f, 0.0f}, {200, 0, -1.0f, 0.0f}, {0, -60, 0.0f, 1.0f}, {0, -200, 0.0f, 1.0f},
        {0, 35, 0.0f, -0.5f},  {0, 200, 0.0f, -0.5f}, {0, 20, 0.0f, -0.2f}, {-60, -35, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const DrivingRequest request = mouseBoxRequest(c.x, c.y, 10, 50);
        EXPECT_FLOAT_EQ(request.turn, c.turn);
        EXPECT_FLOAT_EQ(request.speed, c.speed);
    }
}

TEST_F(InputDrivingTest, ArrowKeysSetAndReleaseOnlyTheirOwnMotion) {
    ProbeTank& tank = spawn();
    const auto press = [&](SpecialKey key, bool down) {
        tank.setDrivingKey(static_cast<int>(key), down);
        return keyboardDrivingRequest(tank, false, false);
    };

    EXPECT_EQ(press(SpecialKey::LeftArrow, true).turn, 1.0f);
    EXPECT_EQ(tank.getDrivingKey(), 0);
    EXPECT_FALSE(tank.isDrivingKeyHeld());
    // Releasing Right Arrow while turning left leaves the turn; releasing Left Arrow stops it.
    EXPECT_EQ(press(SpecialKey::RightArrow, false).turn, 1.0f);
    EXPECT_EQ(press(SpecialKey::LeftArrow, false).turn, 0.0f);
    EXPECT_EQ(press(SpecialKey::RightArrow, true).turn, -1.0f);
    EXPECT_EQ(press(SpecialKey::LeftArrow, false).turn, -1.0f);

    // Down Arrow backs up at half speed; releasing Up Arrow meanwhile changes nothing.
    EXPECT_EQ(press(SpecialKey::DownArrow, true).speed, -0.5f);
    EXPECT_EQ(press(SpecialKey::UpArrow, false).speed, -0.5f);
    EXPECT_EQ(press(SpecialKey::UpArrow, true).speed, 1.0f);
    EXPECT_EQ(press(SpecialKey::DownArrow, false).speed, 1.0f);
    EXPECT_EQ(tank.getKeyTurn(), -1.0f);
    EXPECT_EQ(tank.getKeyDrive(), 1.0f);

    // Binoculars and the slow keyboard shape the request only, never the stored values.
    tank.clearKeyMotion();
    const DrivingRequest slow = keyboardDrivingRequest(tank, true, true);
    EXPECT_FLOAT_EQ(slow.turn, -0.1f);
    EXPECT_FLOAT_EQ(slow.speed, 0.5f);
    EXPECT_EQ(tank.getKeyTurn(), -1.0f);
    EXPECT_EQ(tank.getKeyDrive(), 1.0f);
}

TEST(JoystickButtonsTest, OnlyChangesBetweenTwoReadsBecomeKeys) {
    JoystickButtons buttons;
    std::vector<std::pair<SpecialKey, bool>> keys;
    const auto record = [&](const KeyEvent& key, bool pressed) {
        EXPECT_EQ(key.character, 0);
        EXPECT_EQ(key.modifiers, 0);
        keys.emplace_back(key.code, pressed);
    };

    // Button 9 held is one press of F1; buttons beyond the 18 watched are ignored.
    buttons.update(1u << 9, record);
    buttons.update(1u << 9, record);
    buttons.update((1u << 9) | (1u << 20), record);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], std::make_pair(SpecialKey::F1, true));

    // Several changes at once come in button order.
    keys.clear();
    buttons.update((1u << 0) | (1u << 3) | (1u << 17), record);
    const std::vector<std::pair<SpecialKey, bool>> expected{
        {SpecialKey::LeftMouse, true},
        {static_cast<SpecialKey>(27), true},
        {SpecialKey::F1, false},
        {SpecialKey::F9, true},
    };
    EXPECT_EQ(keys, expected);

    EXPECT_EQ(JoystickButtons::keyOfButton(2).code, SpecialKey::RightMouse);
    EXPECT_EQ(JoystickButtons::keyOfButton(8).code, static_cast<SpecialKey>(32));
}

} // namespace
} // namespace vorlak::test
