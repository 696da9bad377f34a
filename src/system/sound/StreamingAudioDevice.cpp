#include "system/sound/StreamingAudioDevice.h"

#include "base/Timestamp.h"
#include "system/sound/SampleConversion.h"

#include <chrono>
#include <system_error>

namespace vorlak {

namespace {
/// Longest single wait of the audio thread on the ring while the output is full.
constexpr double kPollSeconds = 0.001;
/// Longest sleep that is taken as asked; longer ones are cut to this (an hour).
constexpr float kLongestSleep = 3600.0f;
/// How long the stop waits for the audio thread before it leaves the thread running.
constexpr std::chrono::milliseconds kStopWaitLimit{5000};
} // namespace

StreamingAudioDevice::~StreamingAudioDevice() { stopMixerThread(); }

void StreamingAudioDevice::sleep(float seconds) {
    if (!(seconds > 0.0f)) return;
    if (seconds > kLongestSleep) seconds = kLongestSleep;
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000.0f)));
}

bool StreamingAudioDevice::openOutput() {
    if (open.load()) return false;
    if (!openStream()) return false;
    ring.reset();
    open.store(true);
    return true;
}

void StreamingAudioDevice::closeOutput() {
    if (!open.load() || threadLeftRunning) return;
    open.store(false);
    closeStream();
    ring.reset();
}

bool StreamingAudioDevice::startMixerThread(MixerProcedure procedure, void* argument) {
    if (thread.joinable() || threadLeftRunning || procedure == nullptr) return false;
    // The promise goes with the thread and tells the stop when the procedure has returned.
    std::promise<void> ended;
    std::future<void> endedSignal = ended.get_future();
    try {
        thread = std::thread([this, procedure, argument, ended = std::move(ended)]() mutable {
            raiseThreadPriority();
            procedure(argument);
            ended.set_value();
        });
    } catch (const std::system_error&) {
        return false;
    }
    threadEnded = std::move(endedSignal);
    return true;
}

bool StreamingAudioDevice::stopMixerThread() {
    if (threadLeftRunning) return false;
    if (!thread.joinable()) return true;
    if (threadEnded.wait_for(kStopWaitLimit) != std::future_status::ready) {
        // Nothing ends a thread safely from outside. It keeps the device, which is never
        // deleted, and the output, which closeOutput now leaves open; the process ends it.
        thread.detach();
        threadLeftRunning = true;
        return false;
    }
    thread.join();
    threadEnded = {};
    return true;
}

void StreamingAudioDevice::postCommand(std::span<const std::byte> command) {
    if (open.load()) ring.post(command);
}

void StreamingAudioDevice::postFinalCommand(std::span<const std::byte> command) {
    if (open.load()) ring.postFinal(command);
}

bool StreamingAudioDevice::takeCommand(std::span<std::byte> command) { return ring.take(command); }

void StreamingAudioDevice::writeFrames(std::span<const float> frames) {
    std::size_t count = frames.size() & ~std::size_t{1};
    if (count > conversion.size()) count = conversion.size();
    if (count == 0) return;
    toSamples16(frames.first(count), conversion);
    queueSamples(std::span<const std::int16_t>(conversion.data(), count));
}

void StreamingAudioDevice::waitForOutput(bool checkLow, double maxSeconds) {
    if (!checkLow) {
        ring.waitForCommand(maxSeconds);
        return;
    }
    const Timestamp start = Timestamp::getCurrent();
    for (;;) {
        if (isOutputLow()) return;
        if (ring.waitForCommand(kPollSeconds)) return;
        if (maxSeconds >= 0.0 && Timestamp::getCurrent() - start >= maxSeconds) return;
    }
}

} // namespace vorlak
