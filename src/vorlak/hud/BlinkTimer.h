#pragma once

/// Answers, once a frame, whether an alert, a message or a marker is to be shown now.
///
/// A timer runs for a time (or for ever when the time is negative) and is either steadily lit or
/// blinks with a fixed on time and off time. It reads the frame's tick, so its answer changes only
/// from one frame to the next. An expired timer becomes idle and stays so until it is run again;
/// running it for 0 seconds stops it.

#include "base/Timestamp.h"

namespace vorlak {

class BlinkTimer {
public:
    BlinkTimer() = default;

    /// Starts at the frame's tick. It blinks only when both onTime and offTime are positive.
    void run(float duration, float onTime, float offTime);
    void runSteady(float duration) { run(duration, 0.0f, 0.0f); }

    /// Whether the thing is shown in this frame.
    bool isLit();
    /// The same at the given time; a timer found expired becomes idle.
    bool isLitAt(const Timestamp& now);

private:
    Timestamp start;
    /// Seconds; 0 idle, negative for ever.
    float duration = 0.0f;
    /// Seconds lit in each period; 0 with the period when the timer does not blink.
    float onTime = 0.0f;
    float period = 0.0f;
};

} // namespace vorlak
