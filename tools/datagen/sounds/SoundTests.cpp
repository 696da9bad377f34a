/*
 * Checks the WAV bytes, the table of effects and the mastering of each sound. The writer is tested
 * twice: field by field against a tiny hand-made sample list, then by a round trip through the
 * game's own reader. The table is compared with a fixed list of names. The parameterised tests
 * then take their cases from that same table, so a new entry is checked for length, level, edges
 * and repeatability without further code, though its name must also join the list.
 */
#include "SoundEffects.h"
#include "WavWriter.h"
#include "media/WavReader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace vorlak::datagen {
namespace {

// Reads four bytes, lowest first: 22050 is stored as 34, 86, 0, 0, and 34 + 86 * 256 = 22050. The
// top byte is cast before its shift so that a value of 128 or more does not run into the sign bit
// of int. The caller must make sure that at + 3 lies inside the bytes.
std::uint32_t little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t little16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

TEST(WavWriter, writesMonoSixteenBitPcm) {
    // Zero, both signs of the smallest step and both extremes of the 16-bit range.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768};
    const auto bytes = encodeWav(samples, 22050);
    // A 44-byte header plus five samples of two bytes. This has to be fatal, as the reads below
    // index up to byte 53 unchecked.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(tag(bytes, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, so it is 54 - 8 = 46 here.
    EXPECT_EQ(little32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(tag(bytes, 8), "WAVE");
    EXPECT_EQ(tag(bytes, 12), "fmt ");
    EXPECT_EQ(little32(bytes, 16), 16u);
    EXPECT_EQ(little16(bytes, 20), 1); // PCM
    EXPECT_EQ(little16(bytes, 22), 1); // mono
    EXPECT_EQ(little32(bytes, 24), 22050u);
    EXPECT_EQ(little32(bytes, 28), 44100u); // bytes per second
    EXPECT_EQ(little16(bytes, 32), 2);      // block alignment
    EXPECT_EQ(little16(bytes, 34), 16);     // bits per sample
    EXPECT_EQ(tag(bytes, 36), "data");
    EXPECT_EQ(little32(bytes, 40), 10u);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(little16(bytes, 44 + 2 * i)), samples[i]) << i;
}

TEST(WavWriter, writesWhatTheGamesReaderReads) {
    const auto samples = makeSound(soundEffects().front());
    const std::filesystem::path path = "datagen_sound_test.wav"; // in the build's test folder
    ASSERT_TRUE(writeWavFile(path, samples, synth::kSampleRate));
    const auto sound = readSoundFile(path.string());
    // Removed before the result is asserted, so a failed read does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, synth::kSampleRate);
    // Frames count moments in time, not values: the reader's array holds two values for each
    // frame, left then right.
    ASSERT_EQ(sound->frameCount, static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(sound->frames[2 * i], samples[i]) << i; // mono plays on both sides
        ASSERT_EQ(sound->frames[2 * i + 1], samples[i]) << i;
    }
}

TEST(SoundEffects, coverEveryFileTheGameLoads) {
    const std::set<std::string> expected{"fire",        "explosion",
                                         "ricochet",    "flag_grab",
                                         "flag_drop",   "flag_won",
                                         "flag_lost",   "flag_alert",
                                         "jump",        "land",
                                         "teleport",    "laser",
                                         "shock",       "pop",
                                         "boom",        "killteam",
                                         "phantom",     "missile",
                                         "lock",        "teamgrab",
                                         "hunt",        "hunt_select",
                                         "steamroller", "thief",
                                         "burrow",      "message_private",
                                         "message_team"};
    std::set<std::string> names;
    for (const SoundEffect& effect : soundEffects()) names.emplace(effect.name);
    EXPECT_EQ(names, expected);
    // The set merges duplicates, so only this size check notices a name listed twice in the table.
    EXPECT_EQ(soundEffects().size(), expected.size());
}

class SoundEffectTest : public testing::TestWithParam<SoundEffect> {};

TEST_P(SoundEffectTest, isLevelledAndStartsAndEndsInSilence) {
    const SoundEffect& effect = GetParam();
    const auto samples = makeSound(effect);
    const double seconds = static_cast<double>(samples.size()) / synth::kSampleRate;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LE(seconds, 3.0);

    const SoundLevels levels = measureLevels(samples);
    EXPECT_LE(levels.peak, -0.9) << "no headroom";
    // The fades can only lower the level, so the slack above the target covers no more than
    // rounding. For a target of -11 dB the accepted range is -17 to -10.8 dB.
    EXPECT_LE(levels.loudest, effect.loudness + 0.2);
    // Only a peak limit may keep a sound below its loudness, and never by much.
    EXPECT_GE(levels.loudest, effect.loudness - 6.0);

    // A sound that starts or stops on a large sample clicks.
    ASSERT_FALSE(samples.empty());
    // The fades bring both end samples to 0; 30 is under a thousandth of full scale.
    EXPECT_LE(std::abs(samples.front()), 30);
    EXPECT_LE(std::abs(samples.back()), 30);
    // The subtraction is done in int, so even opposite extremes, 65535 apart, do not wrap. It
    // needs i + 1 to be a valid index.
    const auto jump = [&](std::size_t i) { return std::abs(samples[i + 1] - samples[i]); };
    EXPECT_LE(jump(0), 600);
    EXPECT_LE(jump(samples.size() - 2), 600);
}

// Renders twice and compares sample by sample, so a recipe that carried state from one call to the
// next, or drew on a varying seed, would fail.
TEST_P(SoundEffectTest, isTheSameOnEveryRun) { EXPECT_EQ(makeSound(GetParam()), makeSound(GetParam())); }

// The effect's name becomes the test's suffix, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllSounds, SoundEffectTest,
                         testing::ValuesIn(soundEffects().begin(), soundEffects().end()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlak::datagen
