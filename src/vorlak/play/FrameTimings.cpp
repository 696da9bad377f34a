#include "vorlak/play/FrameTimings.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <locale>
#include <memory>

namespace vorlak {
namespace {

using Clock = std::chrono::steady_clock;

/// The buffer goes to the file at the end of the first pass after this much time, so that a game
/// that is killed or hangs leaves out no more than its last second of passes, at the cost of one
/// clock comparison a pass.
constexpr auto kFlushInterval = std::chrono::seconds(1);

/// The open timings file and the marks of the pass under way. Lines go out through the stream's
/// buffer as the passes end, so a long run holds no growing record.
struct TimingLog {
    std::ofstream out;
    Clock::time_point passStart;
    Clock::time_point drawStart;
    Clock::duration drawTime{};
    bool joinedWritten = false;
    /// When the buffer next goes to the file; the clock's epoch at first, so the first pass sends it.
    Clock::time_point nextFlush{};
};

long long microseconds(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

/// The log, opened on first use when the variable names a file that opens; null otherwise.
TimingLog* timingLog() {
    static const std::unique_ptr<TimingLog> log = []() -> std::unique_ptr<TimingLog> {
        const char* path = std::getenv("VORLAK_FRAME_TIMES");
        if (path == nullptr || *path == '\0') return nullptr;
        auto opened = std::make_unique<TimingLog>();
        opened->out.imbue(std::locale::classic());
        opened->out.open(path, std::ios::out | std::ios::trunc);
        if (!opened->out) return nullptr;
        return opened;
    }();
    return log.get();
}

} // namespace

void beginPassTiming() {
    if (TimingLog* log = timingLog()) {
        log->passStart = Clock::now();
        log->drawTime = {};
    }
}

void beginDrawTiming() {
    if (TimingLog* log = timingLog()) log->drawStart = Clock::now();
}

void endDrawTiming(bool joined) {
    TimingLog* log = timingLog();
    if (log == nullptr) return;
    const Clock::time_point now = Clock::now();
    log->drawTime = now - log->drawStart;
    if (joined && !log->joinedWritten) {
        log->joinedWritten = true;
        // Flushed at once: a launcher waits for this line to know that the game is under way.
        log->out << "joined " << std::fixed << std::setprecision(6)
                 << std::chrono::duration<double>(now.time_since_epoch()).count() << std::endl;
    }
}

void endPassTiming() {
    TimingLog* log = timingLog();
    if (log == nullptr) return;
    const Clock::time_point now = Clock::now();
    log->out << "pass " << microseconds(now - log->passStart) << ' ' << microseconds(log->drawTime) << '\n';
    if (now >= log->nextFlush) {
        log->out.flush();
        log->nextFlush = now + kFlushInterval;
    }
}

void flushFrameTimings() {
    if (TimingLog* log = timingLog()) log->out.flush();
}

} // namespace vorlak
