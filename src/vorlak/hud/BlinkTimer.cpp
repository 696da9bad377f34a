/*
 * Keeps a start tick and a duration, and works out from the time elapsed since then whether the
 * timer is lit.
 */
#include "vorlak/hud/BlinkTimer.h"

#include <cmath>

namespace vorlak {

void BlinkTimer::run(float newDuration, float newOnTime, float offTime) {
    start = Timestamp::getTick();
    duration = newDuration;
    if (newOnTime > 0.0f && offTime > 0.0f) {
        onTime = newOnTime;
        period = newOnTime + offTime;
    } else {
        onTime = 0.0f;
        period = 0.0f;
    }
}

bool BlinkTimer::isLit() { return isLitAt(Timestamp::getTick()); }

bool BlinkTimer::isLitAt(const Timestamp& now) {
    if (duration == 0.0f) return false;
    const float elapsed = now - start;
    if (duration > 0.0f && elapsed >= duration) {
        duration = 0.0f;
        return false;
    }
    if (period == 0.0f) return true;
    // On 0.5 and off 0.25 give a period of 0.75: 1.6 s leaves 0.1, lit; 1.3 s leaves 0.55, dark.
    return std::fmod(elapsed, period) < onTime;
}

} // namespace vorlak
