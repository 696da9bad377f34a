#pragma once

// What the option menus' tests share: a display that offers a given number of formats, a view of
// a size the test sets, and an audio device on which one effect loads, so that sound can run.

#include "FakeAudioDevice.h"
#include "MenuDrawing.h"

#include "system/DisplayDevice.h"
#include "system/sound/Sound.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlak::test {

/// Formats named "Format 1", "Format 2" ..., the first current; a switch succeeds unless the test
/// says otherwise.
class FormatListDisplay final : public DisplayDevice {
public:
    explicit FormatListDisplay(int count) {
        std::vector<std::unique_ptr<DisplayResolution>> formats;
        for (int i = 0; i < count; ++i)
            formats.push_back(std::make_unique<DisplayResolution>(
                DisplayResolution{"Format " + std::to_string(i + 1), 640, 480, 60}));
        storeResolutions(std::move(formats), count > 0 ? 0 : -1);
    }
    bool isValid() const override { return true; }
    bool hasPendingEvent() override { return false; }
    bool getEvent(WindowEvent&) override { return false; }

    bool switchSucceeds = true;
    std::vector<int> switches;

protected:
    bool applyResolution(int index) override {
        switches.push_back(index);
        return switchSucceeds;
    }
};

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
