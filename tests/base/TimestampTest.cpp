/*
 * Exercises both the process-wide clock and separate SteppingClock objects. The process clock is
 * read from several threads at once, while each SteppingClock takes its readings from the fake
 * variables below, which a test sets before making the clock and moves on between calls of
 * advance.
 */
#include "base/Timestamp.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

// Made-up clock readings for SteppingClock.
std::int64_t fakeFrequency = 0;
std::int64_t fakeTicks = 0;
std::uint32_t fakeMilliseconds = 0;

std::int64_t readFakeFrequency() { return fakeFrequency; }
std::int64_t readFakeTicks() { return fakeTicks; }
std::uint32_t readFakeMilliseconds() { return fakeMilliseconds; }

constexpr ClockSource kFakeSource{readFakeFrequency, readFakeTicks, readFakeMilliseconds};

TEST(Timestamp, ProcessClockStartsAtZeroAndNeverRunsBackwardOnAnyThread) {
    // Expected of the process's first reading, so this test stands ahead of the later one that
    // also reads this clock.
    EXPECT_EQ(Timestamp::getCurrent().getSeconds(), 0.0f);

    auto readMany = [] {
        Timestamp previous = Timestamp::getCurrent();
        for (int i = 0; i < 20000; ++i) {
            const Timestamp now = Timestamp::getCurrent();
            // A failed assertion returns from this lambda alone, so the threads are still joined.
            ASSERT_GE(now - previous, 0.0f);
            previous = now;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(readMany);
    readMany();
    for (auto& thread : threads) thread.join();

    Timestamp::setTick();
    const Timestamp tick = Timestamp::getTick();
    EXPECT_GE(Timestamp::getCurrent() - tick, 0.0f);
    EXPECT_EQ(Timestamp::getTick() - tick, 0.0f);
}

TEST(Timestamp, CounterStepsAddElapsedTicksWithoutLimit) {
    fakeFrequency = 1000;
    fakeTicks = 5000;
    SteppingClock clock(kFakeSource);
    // The first step only takes 5000 as its starting point. After it, 2500 ticks at 1000 a second
    // add 2.5, and 60000 more add 60.
    EXPECT_EQ(clock.advance().getSeconds(), 0.0f);
    fakeTicks += 2500;
    EXPECT_FLOAT_EQ(clock.advance().getSeconds(), 2.5f);
    fakeTicks += 60000; // a minute's stall counts in full
    EXPECT_FLOAT_EQ(clock.advance().getSeconds(), 62.5f);
}

TEST(Timestamp, MillisecondStepsAreCappedAtTenSecondsAndSurviveTheWrap) {
    // With a frequency of zero the clock goes by the millisecond reading instead of the ticks.
    fakeFrequency = 0;
    fakeMilliseconds = 0xFFFFFF00u;
    SteppingClock clock(kFakeSource);
    EXPECT_EQ(clock.advance().getSeconds(), 0.0f);
    fakeMilliseconds += 30000; // wraps past 2^32, and is more than ten seconds
    EXPECT_FLOAT_EQ(clock.advance().getSeconds(), 10.0f);
    fakeMilliseconds += 500;
    // What the cap cut off is not made up later: 500 ms add just 0.5.
    EXPECT_FLOAT_EQ(clock.advance().getSeconds(), 10.5f);
}

TEST(Timestamp, ConstantsAndArithmetic) {
    EXPECT_EQ(Timestamp::getMaxTime() - Timestamp::getNullTime(), 315360000000.0f);
    EXPECT_EQ(Timestamp::getMinTime() - Timestamp::getNullTime(), -315360000000.0f);
    Timestamp::getCurrent();
    EXPECT_EQ(Timestamp::getMaxTime().getSeconds(), 315360000000.0f);

    Timestamp t;
    t += 1.5f;
    Timestamp copy = t;
    copy += 2.0f;
    EXPECT_EQ(copy - t, 2.0f);
    EXPECT_EQ(t.getSeconds(), 1.5f);
}

} // namespace
} // namespace vorlak
