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
} // namespace

StreamingAudioDevice::~StreamingAudioDevice() {
    if (thread.joinable()) thread.join();
}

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
    if (!open.load()) return;
    open.store(false);
    closeStream();
    ring.reset();
}

bool StreamingAudioDevice::startMixerThread(MixerProcedure procedure, void* argument) {
    if (thread.joinable() || procedure == nullptr) return false;
    try {
        thread = std::thread([this, procedure, argument] {
            raiseThreadPriority();
            procedure(argument);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void StreamingAudioDevice::stopMixerThread() {
    if (thread.joinable()) thread.join();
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
