#include "system/sound/SoundMixer.h"
#include "FakeAudioDevice.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlak {
namespace {

using testing::FakeAudioDevice;

double fakeSeconds = 0.0;
Timestamp fakeClock() { return Timestamp(fakeSeconds); }

constexpr float kWorldSize = 800.0f;
constexpr int kFrames = FakeAudioDevice::kChunkFrames;

/// A sample whose every value is the same, on the file's scale (the mixer halves it).
SoundSample constantSample(int frames, float value) {
    return *prepareSoundSample(std::vector<float>(2 * static_cast<std::size_t>(frames), value), 22050);
}

/// A sample whose mono value is its frame index.
SoundSample rampSample(int frames) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) values.insert(values.end(), {2.0f * i, 2.0f * i});
    return *prepareSoundSample(values, 22050);
}

SoundCommand command(SoundCommandCode code, int argument = 0, std::array<float, 4> values = {}) {
    SoundCommand result;
    result.code = code;
    result.argument = argument;
    result.values = values;
    return result;
}

/// A mixer with its samples and a fake device, on a clock the test sets.
class MixerRig {
public:
    explicit MixerRig(std::vector<SoundSample> sampleTable) : samples(std::move(sampleTable)) {
        fakeSeconds = 0.0;
        device.openOutput();
        mixer = std::make_unique<SoundMixer>(samples, 22050, kFrames, kWorldSize, fakeClock);
    }

    void post(const SoundCommand& command) { device.postCommand(command.toBytes()); }
    void playOwn(int effect) { post(command(SoundCommandCode::PlayOwnSound, effect)); }
    void playAt(int effect, float x, float y, float z = 0.0f, bool important = false) {
        post(command(important ? SoundCommandCode::PlayImportantSound : SoundCommandCode::PlayPlacedSound,
                     effect, {x, y, z, 0.0f}));
    }
    void volume(int level) { post(command(SoundCommandCode::SetVolume, level)); }

    /// Runs one step at that time and returns the chunk written.
    const std::vector<float>& mixAt(double seconds) {
        fakeSeconds = seconds;
        ended = mixer->mixChunk(device, false);
        return device.lastChunk;
    }

    std::vector<SoundSample> samples;
    FakeAudioDevice device;
    std::unique_ptr<SoundMixer> mixer;
    bool ended = false;
};

bool isSilent(const std::vector<float>& chunk) {
    for (const float value : chunk)
        if (value != 0.0f) return false;
    return true;
}

TEST(SoundMixer, VolumeScalesOwnSoundsAndZeroMutesWhileTheyRunOut) {
    struct Case {
        int volume;
        float expected; // a file value of 1000 is halved, then scaled by volume x 0.2
    };
    for (const Case& c : {Case{10, 1000.0f}, Case{5, 500.0f}, Case{2, 200.0f}, Case{0, 0.0f}}) {
        MixerRig rig({constantSample(3 * kFrames / 2, 1000.0f)});
        rig.volume(c.volume);
        rig.playOwn(0);
        const auto& first = rig.mixAt(0.0);
        EXPECT_FLOAT_EQ(first[100], c.expected) << "volume " << c.volume;
        EXPECT_FLOAT_EQ(first[101], c.expected) << "volume " << c.volume;
        EXPECT_EQ(rig.mixer->soundingCount(), 1);
        // The second chunk holds the last half chunk of the sound, then silence.
        const auto& second = rig.mixAt(0.05);
        EXPECT_FLOAT_EQ(second[kFrames / 2 * 2 - 2], c.expected);
        EXPECT_EQ(second[kFrames / 2 * 2 + 2], 0.0f);
        EXPECT_EQ(rig.mixer->soundingCount(), 0) << "a muted sound still runs out its time";
    }
}

TEST(SoundMixer, ChangeOfVolumeFadesInOverEightFramesAndShortSoundsTakeTheWholeFade) {
    // Gain 1 when the sound starts, 2 from the same step on: each factor runs from 1 to 2 along
    // sin(k pi / 14).
    MixerRig rig({constantSample(3, 1000.0f), constantSample(kFrames, 1000.0f)});
    rig.playOwn(0);
    rig.playOwn(1);
    rig.volume(10);
    const auto& chunk = rig.mixAt(0.0);
    // Three frames: the fade table at entries 0, 4 and 10 (16 i / n, made even), both sounds added.
    const float threeFrames[] = {0.0f, 0.4338837f, 0.9009689f};
    const float longSound[] = {0.0f, 0.2225209f, 0.4338837f};
    for (int frame = 0; frame < 3; ++frame) {
        const float expected = 500.0f * (1.0f + threeFrames[frame]) + 500.0f * (1.0f + longSound[frame]);
        EXPECT_NEAR(chunk[2 * frame], expected, 0.01f) << frame;
        EXPECT_NEAR(chunk[2 * frame + 1], expected, 0.01f) << frame;
    }
    EXPECT_FLOAT_EQ(chunk[2 * 8], 1000.0f); // past the fade: the long sound alone, at gain 2
}

TEST(SoundMixer, PlacedSoundArrivesAfterTravellingAtTheSpeedOfSound) {
    MixerRig rig({constantSample(4 * kFrames, 1000.0f)});
    rig.playAt(0, 343.0f, 0.0f);
    EXPECT_TRUE(isSilent(rig.mixAt(0.0)));
    EXPECT_TRUE(isSilent(rig.mixAt(0.99)));
    EXPECT_EQ(rig.mixer->soundingCount(), 0);
    const auto& arrived = rig.mixAt(1.01);
    const float expected = 500.0f * (2.0f / 3.0f) * (86.4f / 343.0f); // straight ahead, attenuated
    EXPECT_NEAR(arrived[200], expected, 0.01f);
    EXPECT_NEAR(arrived[201], expected, 0.01f);
    EXPECT_EQ(rig.mixer->soundingCount(), 1);
}

TEST(SoundMixer, PlacedSoundFadesInUnlessItStartsAtItsFirstFrame) {
    // Close by, it is heard at once from its first frame: full gain from the first output frame.
    MixerRig near({constantSample(4 * kFrames, 1000.0f)});
    near.playAt(0, 0.5f, 0.0f);
    const auto& atOnce = near.mixAt(0.0);
    EXPECT_NEAR(atOnce[0], 500.0f, 0.01f);
    EXPECT_NEAR(atOnce[1], 500.0f, 0.01f);

    // Arriving between two steps, it comes in part way through and fades in from silence.
    MixerRig far({constantSample(4 * kFrames, 1000.0f)});
    far.playAt(0, 10.0f, 0.0f);
    far.mixAt(0.0);
    const auto& partWay = far.mixAt(0.05);
    const float full = 500.0f * (2.0f / 3.0f);
    EXPECT_EQ(partWay[0], 0.0f);
    EXPECT_NEAR(partWay[2], full * 0.2225f, 0.01f);
    EXPECT_NEAR(partWay[14], full, 0.01f);
    EXPECT_NEAR(partWay[16], full, 0.01f);
}

TEST(SoundMixer, PanningAndAttenuationFollowDirectionAndDistance) {
    struct Case {
        const char* where;
        float x, y;
        float left, right; // ear gains at volume gain 1
    };
    const Case cases[] = {
        {"left", 0.0f, 10.0f, 2.0f / 3.0f, 2.0f / 9.0f},
        {"right", 0.0f, -10.0f, 2.0f / 9.0f, 2.0f / 3.0f},
        {"ahead", 10.0f, 0.0f, 2.0f / 3.0f, 2.0f / 3.0f},
        {"behind", -10.0f, 0.0f, 2.0f / 9.0f, 2.0f / 9.0f},
        {"ahead at 86.4", 86.4f, 0.0f, 2.0f / 3.0f, 2.0f / 3.0f},
        {"ahead at 172.8", 172.8f, 0.0f, 1.0f / 3.0f, 1.0f / 3.0f},
        {"within one unit", 0.6f, -0.7f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        MixerRig rig({constantSample(4 * kFrames, 1000.0f)});
        rig.playAt(0, c.x, c.y);
        rig.mixAt(0.0);
        // Just after it arrives, while the sample still plays.
        const auto& chunk = rig.mixAt(std::hypot(c.x, c.y) / 343.0 + 0.02);
        EXPECT_NEAR(chunk[400], 500.0f * c.left, 0.05f) << c.where;
        EXPECT_NEAR(chunk[401], 500.0f * c.right, 0.05f) << c.where;
    }
}

TEST(SoundMixer, PanningTurnsWithTheListener) {
    // Facing +y, a source at +y is ahead; facing -x, the same source is to the right.
    struct Case {
        float angle;
        float left, right;
    };
    for (const Case& c :
         {Case{1.5707964f, 2.0f / 3.0f, 2.0f / 3.0f}, Case{3.1415927f, 2.0f / 9.0f, 2.0f / 3.0f}}) {
        MixerRig rig({constantSample(4 * kFrames, 1000.0f)});
        rig.post(command(SoundCommandCode::MoveListener, 0, {0.0f, 0.0f, 0.0f, c.angle}));
        rig.playAt(0, 0.0f, 10.0f);
        rig.mixAt(0.0);
        const auto& chunk = rig.mixAt(0.05);
        EXPECT_NEAR(chunk[400], 500.0f * c.left, 0.05f) << c.angle;
        EXPECT_NEAR(chunk[401], 500.0f * c.right, 0.05f) << c.angle;
    }
}

TEST(SoundMixer, ListenerVelocityShiftsThePitch) {
    // The mono value is the frame index, so the rise from frame to frame is gain x read step.
    struct Case {
        float vx;
        float sourceX;
        double gain;
        double step;
    };
    const Case cases[] = {
        {0.0f, 50.0f, 2.0 / 3.0, 1.0},
        {34.3f, 50.0f, 2.0 / 3.0, 1.1},
        {-34.3f, 50.0f, 2.0 / 3.0, 0.9},
        {34.3f, 0.5f, 1.0, 1.0}, // at the listener there is no direction to move along
    };
    for (const Case& c : cases) {
        MixerRig rig({rampSample(8 * kFrames)});
        rig.volume(5);
        rig.post(command(SoundCommandCode::SetListenerVelocity, 0, {c.vx, 0.0f, 0.0f, 0.0f}));
        rig.playAt(0, c.sourceX, 0.0f);
        rig.mixAt(0.0);
        const auto& chunk = rig.mixAt(0.2);
        const double rise = chunk[2 * 501] - chunk[2 * 500];
        EXPECT_NEAR(rise, c.gain * c.step, 2e-3) << c.vx << " at " << c.sourceX;
    }
}

TEST(SoundMixer, StepThatCannotAdvanceEndsThePlacedSound) {
    for (const float vx : {-343.0f, -1000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        MixerRig rig({constantSample(4 * kFrames, 1000.0f)});
        rig.post(command(SoundCommandCode::SetListenerVelocity, 0, {vx, 0.0f, 0.0f, 0.0f}));
        rig.playAt(0, 10.0f, 0.0f);
        rig.mixAt(0.0);
        EXPECT_TRUE(isSilent(rig.mixAt(0.1))) << vx;
        EXPECT_EQ(rig.mixer->soundingCount(), 0) << vx;
    }
}

TEST(SoundMixer, OwnSoundTakesTheSlotOfTheOwnSoundNearestItsEnd) {
    // 29 long sounds of 1, one shorter sound of 1000, then a sound of 100000 with no slot free.
    MixerRig rig({constantSample(20 * kFrames, 2.0f), constantSample(10 * kFrames, 2000.0f),
                  constantSample(20 * kFrames, 200000.0f)});
    for (int i = 0; i < 29; ++i) rig.playOwn(0);
    rig.playOwn(1);
    EXPECT_FLOAT_EQ(rig.mixAt(0.0)[500], 29.0f + 1000.0f);
    rig.playOwn(2);
    EXPECT_FLOAT_EQ(rig.mixAt(0.05)[500], 29.0f + 100000.0f);
    EXPECT_EQ(rig.mixer->soundingCount(), 30);
}

TEST(SoundMixer, ImportantSoundTakesTheFarthestTravellingSlotAndOthersAreDropped) {
    struct Case {
        const char* what;
        bool postImportant;
        bool postPlain;
        bool farthestHeard; // the loud sound at 329 units
        bool nearHeard;     // the 31st sound, 5 units away
    };
    const Case cases[] = {
        {"no 31st sound", false, false, true, false},
        {"an important 31st", true, false, false, true},
        {"a plain 31st", false, true, true, false},
    };
    for (const Case& c : cases) {
        // Effect 0 is silent, effect 1 loud; 29 silent sounds at 300 units and the loud one at 329.
        // The 31st is over within its first chunk.
        MixerRig rig({constantSample(4 * kFrames, 0.0f), constantSample(40 * kFrames, 1000.0f),
                      constantSample(kFrames, 1000.0f)});
        for (int i = 0; i < 29; ++i) rig.playAt(0, 300.0f, 0.0f);
        rig.playAt(1, 329.0f, 0.0f);
        rig.mixAt(0.0);
        if (c.postImportant) rig.playAt(2, 5.0f, 0.0f, 0.0f, true);
        if (c.postPlain) rig.playAt(2, 5.0f, 0.0f);
        rig.mixAt(0.1);
        EXPECT_EQ(!isSilent(rig.mixAt(0.13)), c.nearHeard) << c.what;
        EXPECT_EQ(!isSilent(rig.mixAt(1.5)), c.farthestHeard) << c.what;
    }
}

TEST(SoundMixer, StealingAWaitingSlotKeepsLaterSoundsAudible) {
    // Thirty sounds at the listener, posted in the same step as an own sound that has to take
    // one of their slots while none of them sounds yet.
    MixerRig rig({constantSample(kFrames / 2, 1000.0f)});
    for (int i = 0; i < 30; ++i) rig.playAt(0, 0.0f, 0.0f);
    rig.playOwn(0);
    rig.mixAt(0.0);
    for (double t = 0.05; t < 8.0; t += 0.05) rig.mixAt(t); // everything plays out and expires
    EXPECT_EQ(rig.mixer->soundingCount(), 0);
    rig.playOwn(0);
    EXPECT_FLOAT_EQ(rig.mixAt(8.0)[10 * 2], 500.0f);
}

TEST(SoundMixer, EndCommandStopsAtOnceAndLeavesLaterCommandsQueued) {
    MixerRig rig({constantSample(kFrames, 1000.0f)});
    rig.post(command(SoundCommandCode::EndMixer));
    rig.playOwn(0);
    rig.mixAt(0.0);
    EXPECT_TRUE(rig.ended);
    EXPECT_EQ(rig.device.chunksWritten, 0);
    std::array<std::byte, SoundCommand::kBytes> left{};
    EXPECT_TRUE(rig.device.takeCommand(left));
    EXPECT_EQ(SoundCommand::fromBytes(left).code, SoundCommandCode::PlayOwnSound);
}

TEST(SoundMixer, NothingIsWrittenWhileTheOutputIsFull) {
    MixerRig rig({constantSample(kFrames, 1000.0f)});
    rig.device.outputLow = false;
    rig.playOwn(0);
    rig.mixAt(0.0);
    EXPECT_EQ(rig.device.chunksWritten, 0);
    rig.device.outputLow = true;
    EXPECT_FLOAT_EQ(rig.mixAt(0.05)[100], 500.0f);
}

TEST(SoundMixer, MixingAllocatesNothing) {
    MixerRig rig({constantSample(3 * kFrames, 1000.0f), rampSample(6 * kFrames)});
    const auto commands = std::array{
        command(SoundCommandCode::SetVolume, 7),
        command(SoundCommandCode::MoveListener, 0, {1.0f, 2.0f, 0.0f, 0.3f}),
        command(SoundCommandCode::SetListenerVelocity, 0, {5.0f, 1.0f, 0.0f, 0.0f}),
        command(SoundCommandCode::PlayOwnSound, 0),
        command(SoundCommandCode::PlayPlacedSound, 1, {40.0f, -20.0f, 3.0f, 0.0f}),
        command(SoundCommandCode::PlayImportantSound, 1, {0.5f, 0.0f, 0.0f, 0.0f}),
        command(SoundCommandCode::JumpListener, 0, {-10.0f, 4.0f, 0.0f, 2.0f}),
    };
    std::array<SoundCommand::Bytes, commands.size()> bytes{};
    for (std::size_t i = 0; i < commands.size(); ++i) bytes[i] = commands[i].toBytes();

    test::startCountingAllocations();
    for (int step = 0; step < 400; ++step) {
        for (int i = 0; i < 12; ++i) rig.device.ring.post(bytes[static_cast<std::size_t>((step + i) % 7)]);
        rig.mixAt(step * 0.05);
    }
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    EXPECT_GT(rig.device.chunksWritten, 0);
}

} // namespace
} // namespace vorlak
