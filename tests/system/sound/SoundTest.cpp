/*
 * Drives the game's sound functions against a fake device, so a test can read which commands were
 * posted and what was mixed. The calls keep their running state outside the fixture, and TearDown
 * stops the sound after each test so the next begins silent. Clearing the device's posted list
 * separates the commands of one step from those of the step before. The last test instead reads a
 * real WAV file from a temporary folder.
 */
#include "system/sound/Sound.h"
#include "FakeAudioDevice.h"
#include "WavFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vorlak {
namespace {

/// A threadless device whose only sound file is "fire", a constant 1000.
class FireOnlyDevice : public testing::FakeAudioDevice {
public:
    std::optional<std::vector<float>> readSoundFile(const std::string& path, int& frames,
                                                    int& rate) override {
        // Compares the file name alone, so any media directory will do; every other effect fails
        // to load.
        if (!hasFire || std::filesystem::path(path).filename() != "fire.wav") return std::nullopt;
        frames = 3000;
        rate = 22050;
        // Two channels for each of the 3000 frames make 6000 values.
        return std::vector<float>(2 * 3000, 1000.0f);
    }
    bool hasFire = true;

    int countPosted(SoundCommandCode code) const {
        return static_cast<int>(std::count_if(posted.begin(), posted.end(),
                                              [code](const SoundCommand& c) { return c.code == code; }));
    }
};

class SoundFunctions : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, while the device member still exists.
    void TearDown() override { stopSound(); }
    FireOnlyDevice device;
};

TEST_F(SoundFunctions, StartPlaysAtVolumeTenFromTheFirstSound) {
    startSoundWith(device);
    ASSERT_TRUE(isSoundStarted());
    EXPECT_EQ(getEffectsVolume(), 10);
    ASSERT_EQ(device.countPosted(SoundCommandCode::SetVolume), 1);
    // Being last shows that starting posts nothing after the volume.
    EXPECT_EQ(device.posted.back().argument, 10);

    playOwnSound(SoundEffect::Fire);
    ASSERT_TRUE(mixSoundFromMainLoop());
    EXPECT_FLOAT_EQ(device.lastChunk[200], 1000.0f); // halved, then at gain 2
}

TEST_F(SoundFunctions, VolumeGatesPlayingAndMovingButNotVelocity) {
    startSoundWith(device);
    setEffectsVolume(-3);
    EXPECT_EQ(getEffectsVolume(), 0);
    device.posted.clear();
    playOwnSound(SoundEffect::Fire);
    playSoundAt(SoundEffect::Fire, 1.0f, 2.0f, 3.0f, true);
    moveSoundListener(1.0f, 2.0f, 3.0f, 0.5f, true);
    setSoundListenerVelocity(4.0f, 5.0f, 6.0f);
    // At volume 0 three of the four calls post nothing.
    ASSERT_EQ(device.posted.size(), 1u);
    EXPECT_EQ(device.posted[0].code, SoundCommandCode::SetListenerVelocity);

    setEffectsVolume(15);
    EXPECT_EQ(getEffectsVolume(), 10);
    device.posted.clear();
    playOwnSound(SoundEffect::Explosion); // did not load
    playSoundAt(SoundEffect::Fire, 1.0f, 2.0f, 3.0f, true);
    playSoundAt(SoundEffect::Fire, 1.0f, 2.0f, 3.0f, false);
    moveSoundListener(1.0f, 2.0f, 3.0f, 0.5f, true);
    moveSoundListener(1.0f, 2.0f, 3.0f, 0.5f, false);
    // Five calls leave four commands, since the unloaded explosion posts none.
    ASSERT_EQ(device.posted.size(), 4u);
    EXPECT_EQ(device.posted[0].code, SoundCommandCode::PlayImportantSound);
    EXPECT_EQ(device.posted[1].code, SoundCommandCode::PlayPlacedSound);
    // A placed sound fills three values with its position and leaves the fourth 0.
    EXPECT_EQ(device.posted[1].values, (std::array{1.0f, 2.0f, 3.0f, 0.0f}));
    // The last argument chooses between a jump (true) and a move (false).
    EXPECT_EQ(device.posted[2].code, SoundCommandCode::JumpListener);
    EXPECT_EQ(device.posted[3].code, SoundCommandCode::MoveListener);
    EXPECT_EQ(device.posted[3].values[3], 0.5f);
}

TEST_F(SoundFunctions, StartsOnceAndStopsOnce) {
    stopSound(); // not running: nothing happens
    startSoundWith(device);
    startSoundWith(device);
    EXPECT_EQ(device.opens, 1);
    stopSound();
    EXPECT_FALSE(isSoundStarted());
    EXPECT_EQ(device.closes, 1);
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(mixSoundFromMainLoop());
}

TEST_F(SoundFunctions, StaysSilentWithoutOutputOrEffects) {
    device.canOpen = false;
    startSoundWith(device);
    EXPECT_FALSE(isSoundStarted());

    device.canOpen = true;
    // The device can open now, but with no effect loaded it must end up closed again.
    device.hasFire = false;
    startSoundWith(device);
    EXPECT_FALSE(isSoundStarted());
    EXPECT_FALSE(device.open);
    playOwnSound(SoundEffect::Fire);
    EXPECT_TRUE(device.posted.empty());
}

TEST(SoundFiles, EffectsAreReadFromTheMediaDirectory) {
    const auto folder = testing::freshFolder("vorlak-sound-files");
    testing::writeConstantWav(folder / "fire.wav", 100, -300);
    testing::FakeAudioDevice device;
    device.setMediaPath(folder.string());
    int frames = 0;
    int rate = 0;
    const auto values = device.findAndReadSound("fire", frames, rate);
    ASSERT_TRUE(values);
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(values->size(), 200u);
    // Samples keep their 16-bit scale instead of being brought into -1 to 1.
    EXPECT_EQ((*values)[0], -300.0f); // mono: both channels
    EXPECT_EQ((*values)[199], -300.0f);
}

} // namespace
} // namespace vorlak
