/*
 * Checks when a blink timer counts as lit, from its total duration and its on and off times, by
 * asking about moments ahead of the current tick instead of waiting.
 */
#include "vorlak/hud/BlinkTimer.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

Timestamp after(float seconds) {
    Timestamp time = Timestamp::getTick();
    time += seconds;
    return time;
}

TEST(BlinkTimer, NewAndZeroTimersAreNeverLit) {
    BlinkTimer timer;
    EXPECT_FALSE(timer.isLit());
    timer.run(0.0f, 0.5f, 0.5f);
    EXPECT_FALSE(timer.isLitAt(after(0.1f)));
}

TEST(BlinkTimer, SteadyTimerExpiresForGood) {
    BlinkTimer timer;
    timer.runSteady(3.0f);
    EXPECT_TRUE(timer.isLit());
    EXPECT_TRUE(timer.isLit());
    EXPECT_TRUE(timer.isLitAt(after(2.9f)));
    EXPECT_FALSE(timer.isLitAt(after(3.0f)));
    // Having once answered for a time past its end, the timer stays dark even for an earlier
    // moment.
    EXPECT_FALSE(timer.isLitAt(after(1.0f)));
    timer.runSteady(0.0f);
    EXPECT_FALSE(timer.isLit());
}

TEST(BlinkTimer, BlinksForEverWithItsOnAndOffTimes) {
    BlinkTimer timer;
    // A negative duration never ends. One cycle lasts 1.2 seconds: 1000.1 is 0.5 into a cycle and
    // lit, 1000.7 is 1.1 in and dark.
    timer.run(-1.0f, 0.8f, 0.4f);
    struct Case {
        float elapsed;
        bool lit;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.79f, true}, Case{0.81f, false}, Case{1.19f, false},
                          Case{1.21f, true}, Case{1000.1f, true}, Case{1000.7f, false}})
        EXPECT_EQ(timer.isLitAt(after(c.elapsed)), c.lit) << c.elapsed;
}

TEST(BlinkTimer, WithoutAPositiveOffTimeItIsSteady) {
    BlinkTimer timer;
    timer.run(5.0f, 0.5f, 0.0f);
    EXPECT_TRUE(timer.isLitAt(after(0.7f)));
    EXPECT_TRUE(timer.isLitAt(after(4.9f)));
    EXPECT_FALSE(timer.isLitAt(after(5.0f)));
}

} // namespace
} // namespace vorlak
