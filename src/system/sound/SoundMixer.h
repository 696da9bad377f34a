#pragma once

/// The sound-effect mixer of the audio thread.
///
/// Thirty slots play at once. An own sound plays its stereo data plainly. A placed sound sits at
/// a point of the world: it travels to the listener at 343 units per second and reaches each ear
/// with that ear's own delay, is attenuated beyond 86.4 units, is panned by its direction from
/// the listener's facing, and is pitch-shifted by the listener's own velocity. A placed sound
/// waits in its slot while it travels, and again after it has played, until it could no longer
/// be heard anywhere in the world. When every slot is taken, the least valuable sound gives its
/// slot up.
///
/// Each step applies the queued commands and, when the output wants more, mixes one chunk. The
/// buffers and the slots are made when the mixer is made, so a step allocates nothing.

#include "base/Timestamp.h"
#include "system/sound/SoundCommand.h"
#include "system/sound/SoundSample.h"

#include <array>
#include <span>
#include <vector>

namespace vorlak {

class AudioDevice;

class SoundMixer {
public:
    static constexpr int kSlotCount = 30;
    using Clock = Timestamp (*)();

    /// The samples must outlive the mixer. worldSize sets how long a placed sound may take to
    /// arrive; the clock is read once a step.
    SoundMixer(std::span<const SoundSample> samples, int outputRate, int chunkFrames, float worldSize,
               Clock clock = &Timestamp::getCurrent);

    /// One step: waits for the output (not at all when immediate), applies every queued command
    /// and writes a chunk when the output is low. True when told to end.
    bool mixChunk(AudioDevice& device, bool immediate);

    /// Number of slots that sound now (own sounds, and placed sounds that have arrived).
    int soundingCount() const;

private:
    struct MixerSlot {
        const SoundSample* sample = nullptr;
        bool active = false;
        bool placed = false;
        bool waiting = false;
        bool important = false;
        int position = 0;      ///< own sounds: next stereo value
        double leftRead = 0.0; ///< placed sounds: frame position of each ear in the mono data
        double rightRead = 0.0;
        std::array<float, 3> source{};
        double startTime = 0.0;
        float previousLeftGain = 0.0f;
        float previousRightGain = 0.0f;
        std::array<float, 3> direction{}; ///< horizontal unit vector to the source, and the height difference
        float distance = 0.0f;
        float leftEarDistance = 0.0f;
        float rightEarDistance = 0.0f;
        float attenuation = 1.0f;
    };

    struct EarGains {
        float left;
        float right;
        double step;
    };

    bool applyCommand(const SoundCommand& command);
    void moveListener(const std::array<float, 4>& values);
    void setVolume(int volume);
    void startOwnSound(const SoundSample& sample);
    void startPlacedSound(const SoundSample& sample, const std::array<float, 4>& values, bool important);
    const SoundSample* loadedSample(int effect) const;

    MixerSlot* firstInactiveSlot();
    MixerSlot* chooseImportantSlot();
    MixerSlot* chooseOwnSlot();

    void computeDistances(MixerSlot& slot) const;
    void updateArrival(MixerSlot& slot);
    EarGains earGains(const MixerSlot& slot) const;
    void mixPlaced(MixerSlot& slot);
    void mixOwn(MixerSlot& slot);
    float readMono(const SoundSample& sample, double position) const;
    void clearTo(int end);
    void lowerWaitBound(double seconds);

    std::span<const SoundSample> samples;
    int outputRate;
    Clock clock;
    Timestamp start;
    double audibleRange;
    std::vector<float> buffer;
    int fillEnd = 0;
    std::array<MixerSlot, kSlotCount> slots{};
    std::array<float, 16> fadeIn{};
    std::array<float, 16> fadeOut{};

    double now = 0.0;
    double previousTime = 0.0;
    double nextWaitBound = -1.0;
    bool jumped = false;

    std::array<float, 3> listener{};
    float listenerCos = 1.0f;
    float listenerSin = 0.0f;
    std::array<float, 2> leftEar{};
    std::array<float, 2> rightEar{};
    std::array<float, 2> velocity{}; ///< in units of the speed of sound
    float gain = 1.0f;
    bool muted = false;
};

} // namespace vorlak
