/*
 * Checks how DisplayDevice chooses, switches and drops display modes, using a fake whose switches
 * succeed or fail on demand. The base class decides whether a switch is needed and calls
 * applyResolution only then, so the fake's list of switches shows both the requests that got
 * through and those answered without one.
 */
#include "system/DisplayDevice.h"

#include <gtest/gtest.h>
#include <set>

namespace vorlak {
namespace {

/// A display whose modes switch or fail as the test says, counting every switch it is asked for.
class FakeDisplay : public DisplayDevice {
public:
    explicit FakeDisplay(int count, int startIndex = 0) {
        std::vector<std::unique_ptr<DisplayResolution>> list;
        for (int i = 0; i < count; ++i) {
            // Each mode has its own size: index 0 is 640 by 480, 1 is 800 by 481 and 2 is 960 by
            // 482. The names all end in x480, so a lookup by name has to go by the text.
            const int width = 640 + 160 * i;
            list.push_back(std::make_unique<DisplayResolution>(
                DisplayResolution{std::to_string(width) + "x480", width, 480 + i, 60}));
        }
        // With no modes the base class is left as constructed, which is the state the fallback
        // test needs.
        if (count > 0) storeResolutions(std::move(list), startIndex);
    }
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return false; }
    bool getEvent(WindowEvent&) override { return false; }

    std::set<int> failing;
    std::vector<int> switches;

protected:
    bool applyResolution(int index) override {
        // Recorded before the outcome is known, so failed attempts count too.
        switches.push_back(index);
        return !failing.contains(index);
    }
};

TEST(DisplayDevice, WithoutModesReportsTheFallbackSize) {
    FakeDisplay display(0);
    EXPECT_EQ(display.getWidth(), 640);
    EXPECT_EQ(display.getHeight(), 480);
    EXPECT_EQ(display.getCurrentResolution(), -1);
    EXPECT_EQ(display.getResolution(0), nullptr);
    EXPECT_FALSE(display.setResolution(0));
    EXPECT_FALSE(display.setDefaultResolution());
    EXPECT_EQ(display.getRequestedWidth(), 640);
    EXPECT_EQ(display.getRequestedHeight(), 480);
}

TEST(DisplayDevice, SwitchesModesAndSkipsTheCurrentOne) {
    FakeDisplay display(3, 1);
    EXPECT_EQ(display.getDefaultResolution(), 1);
    EXPECT_EQ(display.getWidth(), 800);
    // Asking for the current mode succeeds without a switch.
    EXPECT_TRUE(display.setResolution(1));
    EXPECT_TRUE(display.switches.empty());
    EXPECT_TRUE(display.setResolution(2));
    EXPECT_EQ(display.getCurrentResolution(), 2);
    EXPECT_EQ(display.getWidth(), 960);
    EXPECT_EQ(display.getHeight(), 482);
    // Indexes outside 0 to 2 are refused before applyResolution, so the list below still holds
    // only the one real switch.
    EXPECT_FALSE(display.setResolution(3));
    EXPECT_FALSE(display.setResolution(-1));
    EXPECT_EQ(display.switches, std::vector<int>{2});
}

TEST(DisplayDevice, AFailedModeIsDroppedForGood) {
    FakeDisplay display(3, 0);
    display.failing = {2};
    EXPECT_FALSE(display.setResolution(2));
    EXPECT_EQ(display.getCurrentResolution(), 0);
    EXPECT_EQ(display.getResolution(2), nullptr);
    EXPECT_FALSE(display.isValidResolution(2));
    EXPECT_EQ(display.findResolution("960x480"), -1);
    EXPECT_EQ(display.findResolution("800x480"), 1);
    // The second try fails without asking the display again, which is why the list holds 2 only
    // once.
    EXPECT_FALSE(display.setResolution(2));
    EXPECT_EQ(display.switches, std::vector<int>{2});
    // The dropped mode keeps its place in the count, so the indexes of the other modes do not
    // shift.
    EXPECT_EQ(display.getResolutionCount(), 3);
}

TEST(DisplayDevice, DefaultModeComesBackAndFailureKeepsTheCurrentOne) {
    FakeDisplay display(3, 0);
    ASSERT_TRUE(display.setResolution(2));
    EXPECT_TRUE(display.setDefaultResolution());
    EXPECT_EQ(display.getCurrentResolution(), 0);
    EXPECT_EQ(display.switches, (std::vector<int>{2, 0}));

    ASSERT_TRUE(display.setResolution(1));
    // The default starts to fail only after the switch to mode 1, so the failed return has a
    // different current mode to keep, 800 wide.
    display.failing = {0};
    EXPECT_FALSE(display.setDefaultResolution());
    EXPECT_EQ(display.getCurrentResolution(), 1);
    EXPECT_EQ(display.getWidth(), 800);
}

TEST(DisplayDevice, DefaultModeAlreadyCurrentIsNotSwitchedAgain) {
    // A switch that failed here would drop the very mode that the current size is read from.
    FakeDisplay display(2, 0);
    display.failing = {0};
    EXPECT_TRUE(display.setDefaultResolution());
    EXPECT_TRUE(display.switches.empty());
    EXPECT_EQ(display.getCurrentResolution(), 0);
    EXPECT_EQ(display.getWidth(), 640);
}

TEST(DisplayDevice, OneModeNeverSwitchesToTheDefault) {
    FakeDisplay display(1, 0);
    // The only mode is current from the start, so neither this call nor the next reaches
    // applyResolution.
    ASSERT_TRUE(display.setResolution(0));
    EXPECT_TRUE(display.setDefaultResolution()); // already current
    EXPECT_TRUE(display.switches.empty());
}

} // namespace
} // namespace vorlak
