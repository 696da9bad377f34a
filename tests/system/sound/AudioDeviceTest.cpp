#include "PlatformDevice.h"
#include "WavFixture.h"
#include "system/sound/Sound.h"
#include "system/sound/SoundCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vorlak {
namespace {

using testing::makeSilentPlatformDevice;

/// A small audio-thread procedure: counts the commands it takes and the chunks it writes, and
/// ends on the end command.
struct StreamProbe {
    AudioDevice* device = nullptr;
    std::atomic<int> commands{0};
    std::atomic<int> chunks{0};

    static void run(void* argument) {
        auto& probe = *static_cast<StreamProbe*>(argument);
        std::vector<float> chunk(2 * static_cast<std::size_t>(probe.device->getChunkFrames()), 100.0f);
        SoundCommand::Bytes bytes{};
        for (;;) {
            probe.device->waitForOutput(true, 0.5);
            while (probe.device->takeCommand(bytes)) {
                if (SoundCommand::fromBytes(bytes).code == SoundCommandCode::EndMixer) return;
                ++probe.commands;
            }
            if (probe.device->isOutputLow()) {
                probe.device->writeFrames(chunk);
                ++probe.chunks;
            }
        }
    }
};

SoundCommand::Bytes commandBytes(SoundCommandCode code) {
    SoundCommand command;
    command.code = code;
    return command.toBytes();
}

void waitUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// The shared part of the devices over a stream that only records what it is given.
class RecordingDevice final : public StreamingAudioDevice {
public:
    ~RecordingDevice() override {
        stopMixerThread();
        closeOutput();
    }
    bool isOutputLow() override { return true; }
    std::vector<std::vector<std::int16_t>> queued;

protected:
    bool openStream() override { return true; }
    void closeStream() override {}
    void queueSamples(std::span<const std::int16_t> samples) override {
        queued.emplace_back(samples.begin(), samples.end());
    }
};

TEST(AudioDevice, WritesAtMostOneChunkOfClippedSamplesPerCall) {
    RecordingDevice device;
    ASSERT_TRUE(device.openOutput());
    std::vector<float> frames(2 * 5000, 5.0f);
    const float edges[] = {-40000.0f, 40000.0f, -0.9f, 1.9f};
    std::copy(std::begin(edges), std::end(edges), frames.begin());
    device.writeFrames(frames);
    device.writeFrames({});
    ASSERT_EQ(device.queued.size(), 1u);
    ASSERT_EQ(device.queued[0].size(), 2204u);
    EXPECT_EQ(device.queued[0][0], -32767);
    EXPECT_EQ(device.queued[0][1], 32767);
    EXPECT_EQ(device.queued[0][2], 0);
    EXPECT_EQ(device.queued[0][3], 1);
    EXPECT_EQ(device.queued[0][2203], 5);
    device.closeOutput();
}

TEST(AudioDevice, HasTheOutputSizesOfTheMixer) {
    const auto device = makeSilentPlatformDevice();
    EXPECT_EQ(device->getOutputRate(), 22050);
    EXPECT_EQ(device->getChunkFrames(), 1102);
    EXPECT_EQ(device->getBufferFrames(), 4408);
    EXPECT_TRUE(device->hasMixerThread());
}

TEST(AudioDevice, OpensOnceAndIsLowWhileNothingIsQueued) {
    const auto device = makeSilentPlatformDevice();
    ASSERT_TRUE(device->openOutput());
    EXPECT_FALSE(device->openOutput());
    EXPECT_TRUE(device->isOutputLow());
    device->closeOutput();
    device->closeOutput();
    ASSERT_TRUE(device->openOutput()) << "opens again after closing";
    device->closeOutput();
}

TEST(AudioDevice, CommandsPostedWhileClosedAreDropped) {
    const auto device = makeSilentPlatformDevice();
    device->postCommand(commandBytes(SoundCommandCode::SetVolume));
    ASSERT_TRUE(device->openOutput());
    SoundCommand::Bytes bytes{};
    EXPECT_FALSE(device->takeCommand(bytes));
    device->closeOutput();
}

TEST(AudioDevice, RefusesASecondThreadAndANullProcedure) {
    const auto device = makeSilentPlatformDevice();
    EXPECT_TRUE(device->stopMixerThread()); // no thread: nothing happens
    ASSERT_TRUE(device->openOutput());
    StreamProbe probe;
    probe.device = device.get();
    EXPECT_FALSE(device->startMixerThread(nullptr, nullptr));
    ASSERT_TRUE(device->startMixerThread(StreamProbe::run, &probe));
    EXPECT_FALSE(device->startMixerThread(StreamProbe::run, &probe));
    device->postFinalCommand(commandBytes(SoundCommandCode::EndMixer));
    EXPECT_TRUE(device->stopMixerThread());
    device->closeOutput();
}

TEST(AudioDevice, StreamsChunksFromItsThreadAndTakesEveryCommand) {
    const auto device = makeSilentPlatformDevice();
    ASSERT_TRUE(device->openOutput());
    StreamProbe probe;
    probe.device = device.get();
    ASSERT_TRUE(device->startMixerThread(StreamProbe::run, &probe));
    for (int i = 0; i < 60; ++i) {
        device->postCommand(commandBytes(SoundCommandCode::MoveListener));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waitUntil([&] { return probe.commands == 60 && probe.chunks >= 12; });
    device->postFinalCommand(commandBytes(SoundCommandCode::EndMixer));
    device->stopMixerThread();
    device->closeOutput();
    EXPECT_EQ(probe.commands, 60);
    // More chunks than the queue holds: the output has drained in the meantime.
    EXPECT_GE(probe.chunks, 12);
}

TEST(AudioDevice, EndCommandGetsThroughAFullRing) {
    const auto device = makeSilentPlatformDevice();
    ASSERT_TRUE(device->openOutput());
    for (int i = 0; i < 200; ++i) device->postCommand(commandBytes(SoundCommandCode::MoveListener));
    device->postFinalCommand(commandBytes(SoundCommandCode::EndMixer));
    StreamProbe probe;
    probe.device = device.get();
    ASSERT_TRUE(device->startMixerThread(StreamProbe::run, &probe));
    device->stopMixerThread(); // returns only because the end command arrived
    device->closeOutput();
    EXPECT_EQ(probe.commands, 170);
}

/// A streaming device that notes when its thread takes the end command.
class EndWatchingDevice : public StreamingAudioDevice {
public:
    bool takeCommand(std::span<std::byte> command) override {
        const bool taken = StreamingAudioDevice::takeCommand(command);
        if (taken && command.size() == SoundCommand::kBytes &&
            SoundCommand::fromBytes(command.first<SoundCommand::kBytes>()).code == SoundCommandCode::EndMixer)
            endTaken = true;
        return taken;
    }

    std::atomic<bool> endTaken{false};
};

/// A device over a sound driver that hangs: asked how much is queued, it does not answer until
/// the test lets it go. It notes when its stream is closed and when its thread takes the end
/// command.
class HangingDriverDevice final : public EndWatchingDevice {
public:
    bool isOutputLow() override {
        std::unique_lock lock(mutex);
        hung = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return true;
    }
    void waitUntilHung() {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [this] { return hung; });
    }
    void release() {
        {
            const std::lock_guard guard(mutex);
            released = true;
        }
        changed.notify_all();
    }

    std::atomic<int> streamCloses{0};

protected:
    bool openStream() override { return true; }
    void closeStream() override { ++streamCloses; }
    void queueSamples(std::span<const std::int16_t>) override {}

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool hung = false;
    bool released = false;
};

TEST(AudioDevice, StopLeavesAHungAudioThreadRunningAfterFiveSeconds) {
    const auto folder = testing::freshFolder("vorlak-sound-hung");
    testing::writeConstantWav(folder / "fire.wav", 3000, 8000);
    // Never deleted, like the game's own device: its thread is left running on it.
    static auto* const device = new HangingDriverDevice;
    device->setMediaPath(folder.string());
    startSoundWith(*device);
    ASSERT_TRUE(isSoundStarted());
    device->waitUntilHung();

    const auto start = std::chrono::steady_clock::now();
    stopSound();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
    EXPECT_FALSE(isSoundStarted());
    // The thread still stands in the driver: its output stays open and no second thread starts.
    EXPECT_EQ(device->streamCloses, 0);
    EXPECT_TRUE(device->isOutputOpen());
    startSoundWith(*device);
    EXPECT_FALSE(isSoundStarted());
    StreamProbe probe;
    probe.device = device;
    EXPECT_FALSE(device->startMixerThread(StreamProbe::run, &probe));
    EXPECT_FALSE(device->stopMixerThread());

    // Let go, the thread goes on through the mixer it was left with and ends on the end command.
    device->release();
    waitUntil([] { return device->endTaken.load(); });
    EXPECT_TRUE(device->endTaken);
}

/// A device that is always ready for a chunk and says on the error stream when its stream closes,
/// and whether its thread had taken the end command by then.
class ExitWatchDevice final : public EndWatchingDevice {
public:
    bool isOutputLow() override { return true; }
    std::atomic<int> chunks{0};

protected:
    bool openStream() override { return true; }
    void closeStream() override {
        std::fputs(endTaken ? "stream closed after the end command\n" : "stream closed under the mixer\n",
                   stderr);
    }
    void queueSamples(std::span<const std::int16_t>) override {
        ++chunks;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(AudioDeviceDeathTest, AFatalExitStopsTheAudioThreadFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto folder = testing::freshFolder("vorlak-sound-exit");
            testing::writeConstantWav(folder / "fire.wav", 3000, 8000);
            // Never deleted, like the game's own device.
            static auto* const device = new ExitWatchDevice;
            device->setMediaPath(folder.string());
            startSoundWith(*device);
            waitUntil([] { return device->chunks >= 3; });
            std::exit(1); // as a missing font ends the game, sound still running
        },
        ::testing::ExitedWithCode(1), "stream closed after the end command");
}

TEST(AudioDevice, SoundSystemMixesOnTheDeviceThread) {
    const auto folder = testing::freshFolder("vorlak-sound-device");
    testing::writeConstantWav(folder / "fire.wav", 3000, 8000);
    const auto device = makeSilentPlatformDevice();
    device->setMediaPath(folder.string());
    startSoundWith(*device);
    ASSERT_TRUE(isSoundStarted());
    for (int i = 0; i < 20; ++i) {
        playOwnSound(SoundEffect::Fire);
        playSoundAt(SoundEffect::Fire, 20.0f * i, 5.0f, 0.0f, i % 2 == 0);
        moveSoundListener(0.5f * i, 0.0f, 0.0f, 0.1f * i, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stopSound();
    EXPECT_FALSE(isSoundStarted());
    EXPECT_FALSE(device->isOutputOpen());
}

} // namespace
} // namespace vorlak
