#pragma once

/// The program's one notion of time: seconds on a process-wide clock that starts at zero on its
/// first reading.
///
/// Timers, time-outs, dead reckoning and rates are differences of time stamps; nothing else reads
/// a platform clock. The per-frame loop takes one reading per frame as the tick, so that all code
/// of one frame sees the same time. The clock is read from the main thread and from the audio
/// thread, so each reading advances it under a lock.

#include <cstdint>

namespace vorlak {

class Timestamp {
public:
    Timestamp() = default;
    explicit Timestamp(double seconds) : seconds(seconds) {}

    /// This time minus the other, in seconds.
    float operator-(const Timestamp& other) const { return static_cast<float>(seconds - other.seconds); }
    Timestamp& operator+=(float delta) {
        seconds += delta;
        return *this;
    }
    float getSeconds() const { return static_cast<float>(seconds); }

    /// Advances the process-wide clock by the time since the previous reading and returns it.
    /// The first reading of the process is 0. Safe from any thread.
    static Timestamp getCurrent();

    /// Copies the clock into the frame's tick; the per-frame loop calls it once a frame.
    static void setTick();
    /// The frame's tick (main thread).
    static const Timestamp& getTick();

    /// Ten thousand years of 365 days after and before the start, and the start itself.
    static const Timestamp& getMaxTime();
    static const Timestamp& getMinTime();
    static const Timestamp& getNullTime();

private:
    double seconds = 0.0;
};

/// Where a SteppingClock gets its readings: a high-resolution counter with its frequency (0 when
/// there is none) and a millisecond clock that wraps at 2^32.
struct ClockSource {
    std::int64_t (*counterFrequency)();
    std::int64_t (*counterTicks)();
    std::uint32_t (*millisecondClock)();
};

/// The stepping behind Timestamp::getCurrent. The first reading finds a clock and returns 0;
/// each later one adds the time since the previous reading. Under the millisecond clock one
/// step adds at most 10 seconds, so a stall (a debugger, a suspended machine) cannot make the
/// game leap far ahead. Not locked: the process clock wraps one in a mutex.
class SteppingClock {
public:
    explicit SteppingClock(ClockSource source) : source(source) {}

    Timestamp advance();

private:
    ClockSource source;
    double counterPeriod = 0.0;
    std::int64_t lastCounter = 0;
    std::uint32_t lastMilliseconds = 0;
    Timestamp clock;
};

} // namespace vorlak
