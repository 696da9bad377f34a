/*
 * Checks the command ring's capacity, order, wrap-around and signal, using 24-byte commands whose
 * contents follow from a number, and then the conversion of float samples to 16 bits.
 */
#include "system/sound/CommandRing.h"
#include "system/sound/SampleConversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace vorlak {
namespace {

using Command = std::array<std::byte, 24>;

// Byte i is the low byte of number * 31 + i, so number 2 gives 62, 63 and so on up to 85. Numbers
// 256 apart give equal commands; the 170 used to fill the ring all differ.
Command numbered(int number) {
    Command command{};
    for (std::size_t i = 0; i < command.size(); ++i)
        command[i] = static_cast<std::byte>((number * 31 + i) & 0xff);
    return command;
}

TEST(CommandRing, Holds170CommandsDropsThe171stAndStillTakesTheFinalOne) {
    CommandRing ring;
    for (int i = 0; i < 170; ++i) ASSERT_TRUE(ring.post(numbered(i))) << i;
    EXPECT_FALSE(ring.post(numbered(170)));
    // The 170 commands take 4080 bytes; an ordinary post is now refused, yet postFinal still finds
    // room for one command, and only one.
    EXPECT_TRUE(ring.postFinal(numbered(999)));
    EXPECT_FALSE(ring.postFinal(numbered(1000)));

    Command taken{};
    for (int i = 0; i < 170; ++i) {
        ASSERT_TRUE(ring.take(taken));
        EXPECT_EQ(taken, numbered(i));
    }
    ASSERT_TRUE(ring.take(taken));
    EXPECT_EQ(taken, numbered(999));
    EXPECT_FALSE(ring.take(taken));
    EXPECT_FALSE(ring.isSignalled());
}

TEST(CommandRing, CommandsCrossingTheEndArriveIntact) {
    CommandRing ring;
    Command taken{};
    // 24 does not divide the ring's size, so copies cross its end at different offsets.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(ring.post(numbered(i)));
        // Every third round holds two commands at once, which checks their order too; each round
        // leaves the ring empty.
        if (i % 3 == 0) {
            ASSERT_TRUE(ring.post(numbered(-i)));
        }
        ASSERT_TRUE(ring.take(taken));
        ASSERT_EQ(taken, numbered(i));
        if (i % 3 == 0) {
            ASSERT_TRUE(ring.take(taken));
            ASSERT_EQ(taken, numbered(-i));
        }
    }
    EXPECT_FALSE(ring.isSignalled());
}

TEST(CommandRing, SignalFollowsTheContentsAndWakesAWaitingThread) {
    CommandRing ring;
    EXPECT_FALSE(ring.waitForCommand(0.01));
    Command taken{};
    EXPECT_FALSE(ring.take(taken));

    std::thread poster([&ring] {
        for (int i = 0; i < 500; ++i)
            while (!ring.post(numbered(i))) std::this_thread::yield(); // full: the reader catches up
    });
    int received = 0;
    while (received < 500) {
        // Several posts may lie behind one wake-up, so the inner loop empties the ring before
        // waiting again.
        ASSERT_TRUE(ring.waitForCommand(-1.0));
        while (ring.take(taken)) EXPECT_EQ(taken, numbered(received++));
    }
    poster.join();
    EXPECT_FALSE(ring.isSignalled());

    ring.post(numbered(1));
    // Reset discards the command still queued and clears the signal with it.
    ring.reset();
    EXPECT_FALSE(ring.isSignalled());
    EXPECT_FALSE(ring.take(taken));
}

TEST(SampleConversion, ClipsAtFullScaleAndTruncatesTowardsZero) {
    struct Case {
        float value;
        std::int16_t sample;
    };
    // The scale is symmetric, so the lowest sample is -32767 and not -32768. NaN and infinity need
    // defined results because casting them straight to an integer is undefined in C++.
    const Case cases[] = {{-40000.0f, -32767},
                          {40000.0f, 32767},
                          {-0.9f, 0},
                          {1.9f, 1},
                          {-32767.5f, -32767},
                          {-1234.7f, -1234},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 32767}};
    for (const Case& c : cases) EXPECT_EQ(toSample16(c.value), c.sample) << c.value;
}

} // namespace
} // namespace vorlak
