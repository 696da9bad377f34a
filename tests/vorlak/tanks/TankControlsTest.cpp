/*
 * Checks that updateTankControls turns held keys or an installed autopilot into the tank's desired
 * speed and turn rate, and leaves both alone while motion is frozen. The tank lives in the shared
 * playing state during a test, so the fixture lends it there and takes it back.
 */
#include "UserTankFixture.h"

#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/InputDriving.h"

namespace vorlak::test {
namespace {

/// The user's tank as the frame loop finds it: in the playing state.
class TankControlsTest : public UserTankTest {
protected:
    void SetUp() override {
        UserTankTest::SetUp();
        spawn();
        playingState().localTank = std::move(tank);
        user = static_cast<ProbeTank*>(playingState().localTank.get());
    }
    // The frozen flag and autopilot would outlast this test, so both are cleared. The tank returns
    // to the fixture before the base teardown, which destroys it ahead of its world.
    void TearDown() override {
        PlayingState& state = playingState();
        state.motionFrozen = false;
        setAutopilotControls(nullptr);
        tank.reset(static_cast<ProbeTank*>(state.localTank.release()));
        UserTankTest::TearDown();
    }

    ProbeTank* user = nullptr;
};

TEST_F(TankControlsTest, FrozenInputKeepsTheLastRequestsAndTheAutopilotDrivesWhenInstalled) {
    user->setKeyboardDriving(true);
    user->setDrivingKey(static_cast<int>(SpecialKey::UpArrow), true);
    updateTankControls();
    EXPECT_FLOAT_EQ(user->getDesiredSpeed(), 25.0f);

    playingState().motionFrozen = true;
    user->setDrivingKey(static_cast<int>(SpecialKey::UpArrow), false);
    updateTankControls();
    EXPECT_FLOAT_EQ(user->getDesiredSpeed(), 25.0f);
    EXPECT_EQ(user->getDrivingKey(), static_cast<int>(SpecialKey::UpArrow));

    playingState().motionFrozen = false;
    user->setAutoPilot(true);
    // The callback gives fractions of full rate: 0.25 of 25 makes 6.25, not the 25 the key gave.
    setAutopilotControls([](UserPlayer&, float& turn, float& speed) {
        turn = 0.5f;
        speed = 0.25f;
    });
    updateTankControls();
    EXPECT_FLOAT_EQ(user->getDesiredSpeed(), 0.25f * 25.0f);
    EXPECT_FLOAT_EQ(user->getDesiredTurnRate(), 0.5f * 0.785398f);
}

} // namespace
} // namespace vorlak::test
