#pragma once

/// An audio device without output or thread for driving the mixer by hand: commands go through
/// the real command ring, the last chunk written is kept, and the test says when the output is low.

#include "system/AudioDevice.h"
#include "system/sound/CommandRing.h"
#include "system/sound/SoundCommand.h"

#include <algorithm>
#include <vector>

namespace vorlak::testing {

class FakeAudioDevice : public AudioDevice {
public:
    static constexpr int kChunkFrames = 1102;

    FakeAudioDevice() {
        lastChunk.assign(2 * kChunkFrames, 0.0f);
        posted.reserve(4096);
    }

    void sleep(float) override {}
    bool openOutput() override {
        ++opens;
        if (!canOpen || open) return false;
        open = true;
        ring.reset();
        return true;
    }
    void closeOutput() override {
        if (open) ++closes;
        open = false;
    }
    /// No thread: the procedure runs once here and the frame loop mixes.
    bool startMixerThread(MixerProcedure procedure, void* argument) override {
        if (procedure == nullptr) return false;
        procedure(argument);
        return true;
    }
    bool stopMixerThread() override { return true; }
    bool hasMixerThread() const override { return false; }
    void postCommand(std::span<const std::byte> command) override {
        if (!open) return;
        if (command.size() == SoundCommand::kBytes)
            posted.push_back(SoundCommand::fromBytes(command.first<SoundCommand::kBytes>()));
        ring.post(command);
    }
    void postFinalCommand(std::span<const std::byte> command) override {
        if (open) ring.postFinal(command);
    }
    bool takeCommand(std::span<std::byte> command) override { return ring.take(command); }
    int getOutputRate() const override { return 22050; }
    int getBufferFrames() const override { return 4 * kChunkFrames; }
    int getChunkFrames() const override { return kChunkFrames; }
    bool isOutputLow() override { return outputLow; }
    void writeFrames(std::span<const float> frames) override {
        const std::size_t count = std::min(frames.size(), lastChunk.size());
        std::copy_n(frames.begin(), count, lastChunk.begin());
        ++chunksWritten;
    }
    void waitForOutput(bool, double) override {}

    bool canOpen = true;
    bool open = false;
    bool outputLow = true;
    int opens = 0;
    int closes = 0;
    int chunksWritten = 0;
    CommandRing ring;
    std::vector<SoundCommand> posted;
    std::vector<float> lastChunk;
};

} // namespace vorlak::testing
