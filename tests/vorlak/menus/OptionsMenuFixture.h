#pragma once

// What the option menus' tests share: a display that offers a given number of formats, a view of
// a size the test sets, and an audio device on which one effect loads, so that sound can run.

#include "FakeAudioDevice.h"
#include "FormatListDisplay.h"
#include "MenuView.h"

#include "system/sound/Sound.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlak::test {

/// Sound that starts without files or output: one short effect loads.
class SilentAudioDevice : public testing::FakeAudioDevice {
public:
    std::optional<std::vector<float>> readSoundFile(const std::string&, int& frames, int& rate) override {
        frames = 100;
        rate = 22050;
        return std::vector<float>(2 * 100, 0.0f);
    }
};

/// Sound running on a silent device for as long as it lives.
class RunningSound {
public:
    RunningSound() { startSoundWith(device); }
    ~RunningSound() { stopSound(); }
    RunningSound(const RunningSound&) = delete;
    RunningSound& operator=(const RunningSound&) = delete;

private:
    SilentAudioDevice device;
};

} // namespace vorlak::test
