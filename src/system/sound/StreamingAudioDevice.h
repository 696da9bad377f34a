#pragma once

/// What the platforms' audio devices share: the output's rate and chunk sizes, the command ring,
/// the audio thread and the wait between chunks.
///
/// The output is a queue of 16-bit stereo samples at 22050 frames per second, four chunks of
/// 1102 frames (about 50 ms each) long. The mixer writes one chunk whenever fewer than three
/// chunks are queued, so about 150 ms of sound lies ahead of what is heard. Each platform
/// supplies the stream itself: opening and closing it, queueing converted samples and telling
/// how much is queued.

#include "system/AudioDevice.h"
#include "system/sound/CommandRing.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <thread>

namespace vorlak {

class StreamingAudioDevice : public AudioDevice {
public:
    static constexpr int kChannels = 2;
    static constexpr int kOutputRate = 22050;
    /// A tenth of a second of samples, made even so that a chunk holds whole stereo frames.
    static constexpr int kChunkSamples = (kOutputRate / 10) & ~1;
    static constexpr int kBufferSamples = 4 * kChunkSamples;
    /// Below this many queued samples the next chunk is due.
    static constexpr int kLowWaterSamples = 3 * kChunkSamples;

    /// The audio thread must have ended before the device is destroyed.
    ~StreamingAudioDevice() override;

    void sleep(float seconds) override;
    bool openOutput() final;
    /// Leaves the output open, stream and ring, while an audio thread that could not be stopped
    /// may still use it.
    void closeOutput() final;
    /// Refuses a new thread too while one that could not be stopped is still left running.
    bool startMixerThread(MixerProcedure procedure, void* argument) override;
    bool stopMixerThread() override;
    bool hasMixerThread() const override { return true; }
    void postCommand(std::span<const std::byte> command) override;
    void postFinalCommand(std::span<const std::byte> command) override;
    bool takeCommand(std::span<std::byte> command) override;
    int getOutputRate() const override { return kOutputRate; }
    int getBufferFrames() const override { return kBufferSamples / kChannels; }
    int getChunkFrames() const override { return kChunkSamples / kChannels; }
    void writeFrames(std::span<const float> frames) final;
    void waitForOutput(bool checkLow, double maxSeconds) override;

    bool isOutputOpen() const { return open.load(); }

protected:
    /// Opens the platform's stream; on failure releases whatever it had made.
    virtual bool openStream() = 0;
    virtual void closeStream() = 0;
    /// Queues at most one chunk of converted samples behind what is queued already.
    virtual void queueSamples(std::span<const std::int16_t> samples) = 0;
    /// Called on the audio thread before it runs the mixer.
    virtual void raiseThreadPriority() {}

private:
    std::atomic<bool> open{false};
    CommandRing ring;
    std::array<std::int16_t, kChunkSamples> conversion{};
    std::thread thread;
    /// Ready once the thread's procedure has returned.
    std::future<void> threadEnded;
    /// A thread that did not end in time and was left running.
    bool threadLeftRunning = false;
};

} // namespace vorlak
