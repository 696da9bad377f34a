/*
 * Advances one shared clock under a mutex and keeps a copy of it as the frame's tick. The first
 * reading picks the counter, or the millisecond clock when the counter's frequency is 0; later
 * readings add the elapsed step. The tick itself is read and written outside the lock.
 */
#include "base/Timestamp.h"

#include "base/Os.h"

#include <mutex>

namespace vorlak {

namespace {

constexpr double kTenThousandYears = 315360000000.0;
constexpr std::uint32_t kLongestMillisecondStep = 10000;

struct ProcessClock {
    std::mutex lock;
    SteppingClock clock{ClockSource{os::counterFrequency, os::counterTicks, os::millisecondClock}};
};

ProcessClock& processClock() {
    // Built on the first call, so it is ready even for a reading taken during static
    // initialisation.
    static ProcessClock instance;
    return instance;
}

Timestamp tick;

} // namespace

Timestamp SteppingClock::advance() {
    // A non-zero period marks the counter as chosen. At 10,000,000 ticks a second, 160,000 ticks
    // add 0.016 seconds.
    if (counterPeriod != 0.0) {
        const std::int64_t counter = source.counterTicks();
        const std::int64_t delta = counter - lastCounter;
        clock += static_cast<float>(static_cast<double>(delta) * counterPeriod);
        lastCounter = counter;
    } else if (lastMilliseconds != 0) {
        const std::uint32_t now = source.millisecondClock();
        std::uint32_t delta = now - lastMilliseconds; // unsigned: a wrap still gives the step
        // From 4294967290 to 10 the step is 16 ms and passes uncut.
        if (delta > kLongestMillisecondStep) delta = kLongestMillisecondStep;
        clock += static_cast<float>(delta) * 0.001f;
        // Stores the real reading, so time cut from a long step is dropped and not added later.
        lastMilliseconds = now;
    } else {
        const std::int64_t frequency = source.counterFrequency();
        if (frequency != 0) {
            counterPeriod = 1.0 / static_cast<double>(frequency);
            lastCounter = source.counterTicks();
        } else {
            lastMilliseconds = source.millisecondClock();
        }
    }
    return clock;
}

Timestamp Timestamp::getCurrent() {
    ProcessClock& process = processClock();
    const std::lock_guard guard(process.lock);
    return process.clock.advance();
}

void Timestamp::setTick() { tick = getCurrent(); }

const Timestamp& Timestamp::getTick() { return tick; }

const Timestamp& Timestamp::getMaxTime() {
    static const Timestamp maxTime(kTenThousandYears);
    return maxTime;
}

const Timestamp& Timestamp::getMinTime() {
    static const Timestamp minTime(-kTenThousandYears);
    return minTime;
}

const Timestamp& Timestamp::getNullTime() {
    static const Timestamp nullTime;
    return nullTime;
}

} // namespace vorlak
