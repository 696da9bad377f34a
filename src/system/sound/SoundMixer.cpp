/*
 * Turns queued commands and a fixed set of slots into interleaved stereo chunks. A step in
 * mixChunk keeps one order: wait, read the clock, apply commands, find which placed sounds have
 * arrived, then add the active slots into a shared buffer and write it. Commands fill slots and
 * set listener, velocity and gain; updateArrival gives a placed sound its read positions, and
 * mixPlaced or mixOwn moves a sound on. Besides the buffer, the slots share fillEnd, the part of
 * it valid in this chunk, and nextWaitBound, the limit on the next wait.
 */
#include "system/sound/SoundMixer.h"

#include "system/AudioDevice.h"

#include <cmath>
#include <numbers>

namespace vorlak {

namespace {

constexpr float kSpeedOfSound = 343.0f;
/// Half the distance between the ears.
constexpr float kHalfEarSpacing = 0.05f;
/// Beyond this distance a placed sound is attenuated in proportion to its distance.
constexpr float kFullVolumeDistance = 86.4f;
/// Frames over which a change of gain is faded in.
constexpr int kFadeFrames = 8;
constexpr int kFadeValues = 2 * kFadeFrames;

float squared(float value) { return value * value; }

} // namespace

// audibleRange is in seconds: the time sound needs to cross the diagonal of a square world, so a
// worldSize of 800 gives about 3.3. The buffer holds two values a frame and is empty when
// chunkFrames is not positive.
SoundMixer::SoundMixer(std::span<const SoundSample> samples, int outputRate, int chunkFrames, float worldSize,
                       Clock clock)
    : samples(samples), outputRate(outputRate), clock(clock), start(clock()),
      audibleRange(worldSize * 1.414 / kSpeedOfSound),
      buffer(static_cast<std::size_t>(2 * (chunkFrames > 0 ? chunkFrames : 0)), 0.0f) {
    // A quarter sine from 0 at frame 0 to 1 at frame 7. Each value is stored twice, so the tables
    // are indexed like the interleaved buffer.
    for (int k = 0; k < kFadeFrames; ++k) {
        const float value = static_cast<float>(std::sin(k * std::numbers::pi / 14.0));
        fadeIn[2 * k] = fadeIn[2 * k + 1] = value;
    }
    // The two tables add up to 1, so a gain that does not change passes through the fade
    // unaltered.
    for (int j = 0; j < kFadeValues; ++j) fadeOut[j] = 1.0f - fadeIn[j];
}

bool SoundMixer::mixChunk(AudioDevice& device, bool immediate) {
    // The bound was set by the previous step; a negative one means that no arrival limits the
    // wait.
    device.waitForOutput(true, immediate ? 0.0 : nextWaitBound);
    previousTime = now;
    now = clock() - start;
    nextWaitBound = -1.0;
    jumped = false;

    // Commands come after the clock, since new sounds take now as their start, and before the
    // arrival check, so that a sound at the listener can be heard in this very chunk. An end
    // command returns at once, with no chunk written.
    SoundCommand::Bytes bytes{};
    while (device.takeCommand(bytes))
        if (applyCommand(SoundCommand::fromBytes(bytes))) return true;

    for (MixerSlot& slot : slots)
        if (slot.active) updateArrival(slot);

    if (!device.isOutputLow()) return false;

    fillEnd = 0;
    if (soundingCount() != 0) {
        for (MixerSlot& slot : slots) {
            if (!slot.active) continue;
            if (slot.placed)
                mixPlaced(slot);
            else
                mixOwn(slot);
        }
    }
    // The slots were still mixed, so muted sounds keep their place in time. Resetting fillEnd
    // makes the next call zero the whole buffer.
    if (muted) fillEnd = 0;
    clearTo(static_cast<int>(buffer.size()));
    device.writeFrames(buffer);
    return false;
}

int SoundMixer::soundingCount() const {
    int count = 0;
    for (const MixerSlot& slot : slots)
        if (slot.active && !(slot.placed && slot.waiting)) ++count;
    return count;
}

bool SoundMixer::applyCommand(const SoundCommand& command) {
    switch (command.code) {
    case SoundCommandCode::MoveListener:
    case SoundCommandCode::JumpListener:
        jumped = command.code == SoundCommandCode::JumpListener;
        moveListener(command.values);
        break;
    case SoundCommandCode::SetListenerVelocity:
        // Stored as a fraction of the speed of sound so that earGains can add it to the step
        // directly. The vertical part is not used.
        velocity = {command.values[0] / kSpeedOfSound, command.values[1] / kSpeedOfSound};
        break;
    case SoundCommandCode::SetVolume:
        setVolume(command.argument);
        break;
    case SoundCommandCode::PlayOwnSound:
        if (const SoundSample* sample = loadedSample(command.argument)) startOwnSound(*sample);
        break;
    case SoundCommandCode::PlayPlacedSound:
    case SoundCommandCode::PlayImportantSound:
        if (const SoundSample* sample = loadedSample(command.argument))
            startPlacedSound(*sample, command.values, command.code == SoundCommandCode::PlayImportantSound);
        break;
    case SoundCommandCode::EndMixer:
        return true;
    }
    return false;
}

const SoundSample* SoundMixer::loadedSample(int effect) const {
    if (effect < 0 || effect >= static_cast<int>(samples.size())) return nullptr;
    const SoundSample& sample = samples[static_cast<std::size_t>(effect)];
    return sample.isLoaded() ? &sample : nullptr;
}

void SoundMixer::setVolume(int volume) {
    // Volume 5 gives gain 1 and volume 10 gives 2, the upper limit; 0 or less mutes.
    gain = static_cast<float>(volume) * 0.2f;
    if (!(gain > 0.0f)) {
        muted = true;
        gain = 0.0f;
    } else if (gain >= 2.0f) {
        muted = false;
        gain = 2.0f;
    } else {
        muted = false;
    }
}

void SoundMixer::moveListener(const std::array<float, 4>& values) {
    listener = {values[0], values[1], values[2]};
    listenerCos = std::cos(values[3]);
    listenerSin = std::sin(values[3]);
    // The facing is (cos, sin), so left is (-sin, cos): at angle 0 the listener faces +x and the
    // left ear lies 0.05 towards +y.
    leftEar = {values[0] - kHalfEarSpacing * listenerSin, values[1] + kHalfEarSpacing * listenerCos};
    rightEar = {values[0] + kHalfEarSpacing * listenerSin, values[1] - kHalfEarSpacing * listenerCos};
    // Sounds already playing need this too, because their panning and attenuation follow the
    // listener.
    for (MixerSlot& slot : slots)
        if (slot.active && slot.placed) computeDistances(slot);
}

void SoundMixer::startOwnSound(const SoundSample& sample) {
    MixerSlot* slot = chooseOwnSlot();
    if (slot == nullptr) return;
    *slot = MixerSlot{};
    slot->sample = &sample;
    slot->active = true;
    slot->startTime = now;
    // Equal old and new gains make the first fade flat, so the sound starts at full gain.
    slot->previousLeftGain = slot->previousRightGain = gain;
}

// An unimportant sound is dropped when no slot is free. The new slot starts out waiting, and
// updateArrival decides when it is heard.
void SoundMixer::startPlacedSound(const SoundSample& sample, const std::array<float, 4>& values,
                                  bool important) {
    MixerSlot* slot = important ? chooseImportantSlot() : firstInactiveSlot();
    if (slot == nullptr) return;
    *slot = MixerSlot{};
    slot->sample = &sample;
    slot->active = true;
    slot->placed = true;
    slot->waiting = true;
    slot->important = important;
    slot->source = {values[0], values[1], values[2]};
    slot->startTime = now;
    computeDistances(*slot);
}

SoundMixer::MixerSlot* SoundMixer::firstInactiveSlot() {
    for (MixerSlot& slot : slots)
        if (!slot.active) return &slot;
    return nullptr;
}

// Picks a slot in order of cost: a free one, a placed sound that is over, the farthest one still
// travelling, then the farthest placed one of any kind. Own sounds are not given up here, so the
// result is null when they hold every slot.
SoundMixer::MixerSlot* SoundMixer::chooseImportantSlot() {
    if (MixerSlot* free = firstInactiveSlot()) return free;

    bool anyPlaced = false;
    for (MixerSlot& slot : slots) {
        if (!slot.placed) continue;
        anyPlaced = true;
        // A sound that has passed the listener already is the cheapest to give up.
        if (slot.waiting && now - slot.startTime > slot.distance / kSpeedOfSound) return &slot;
    }
    if (!anyPlaced) return nullptr;

    // Then the farthest sound still travelling, an unimportant one before an important one.
    for (const bool important : {false, true}) {
        MixerSlot* farthest = nullptr;
        for (MixerSlot& slot : slots) {
            if (!slot.placed || !slot.waiting || slot.important != important || !(slot.distance > 0.0f))
                continue;
            if (farthest == nullptr || slot.distance > farthest->distance) farthest = &slot;
        }
        if (farthest != nullptr) return farthest;
    }

    // What is left are placed sounds that are playing or have distance 0.
    MixerSlot* farthest = nullptr;
    for (MixerSlot& slot : slots)
        if (slot.placed && (farthest == nullptr || slot.distance > farthest->distance)) farthest = &slot;
    return farthest;
}

// Gives up any placed sound before an own one. Only when own sounds fill all slots does the one
// with the fewest values left to play lose its slot.
SoundMixer::MixerSlot* SoundMixer::chooseOwnSlot() {
    if (MixerSlot* slot = chooseImportantSlot()) return slot;
    MixerSlot* nearestEnd = nullptr;
    for (MixerSlot& slot : slots) {
        if (slot.placed) continue;
        if (nearestEnd == nullptr ||
            slot.sample->valueCount - slot.position < nearestEnd->sample->valueCount - nearestEnd->position)
            nearestEnd = &slot;
    }
    return nearestEnd;
}

void SoundMixer::computeDistances(MixerSlot& slot) const {
    const float dx = slot.source[0] - listener[0];
    const float dy = slot.source[1] - listener[1];
    const float dz = slot.source[2] - listener[2];
    const float horizontal = dx * dx + dy * dy;
    // The test ignores height, so a source 50 units straight above also counts as at the listener.
    // It also keeps the division by length below away from zero.
    if (horizontal <= 1.0f) {
        // At the listener: full, unpanned sound at once.
        slot.distance = slot.leftEarDistance = slot.rightEarDistance = 0.0f;
        slot.direction = {0.0f, 0.0f, dz};
        slot.attenuation = 1.0f;
        return;
    }
    const float length = std::sqrt(horizontal);
    slot.direction = {dx / length, dy / length, dz};
    slot.distance = std::sqrt(horizontal + dz * dz);
    // At 172.8 units, twice the limit, the attenuation is 0.5.
    slot.attenuation = slot.distance < kFullVolumeDistance ? 1.0f : kFullVolumeDistance / slot.distance;
    slot.leftEarDistance =
        std::sqrt(squared(slot.source[0] - leftEar[0]) + squared(slot.source[1] - leftEar[1]) + dz * dz);
    slot.rightEarDistance =
        std::sqrt(squared(slot.source[0] - rightEar[0]) + squared(slot.source[1] - rightEar[1]) + dz * dz);
}

// Moves a placed sound between waiting and sounding, and frees its slot once its age exceeds the
// longest travel time plus its own duration.
void SoundMixer::updateArrival(MixerSlot& slot) {
    if (!slot.placed) return;
    const double age = now - slot.startTime;
    if (age > audibleRange + slot.sample->duration) {
        slot.active = false;
        return;
    }
    const double arrival = slot.distance / kSpeedOfSound;
    // This also silences a sound that was playing, when the listener is now so far away that it
    // has yet to arrive there.
    if (age < arrival) {
        slot.waiting = true;
        lowerWaitBound(arrival - age);
        return;
    }
    // Once sounding, mixPlaced advances the read positions; setting them from the age again would
    // undo the pitch shift.
    if (!slot.waiting) return;

    // Either ear may start the sound; the other one follows with its own delay.
    bool heard = false;
    for (const auto& [earDistance, read] : {std::pair{slot.leftEarDistance, &slot.leftRead},
                                            std::pair{slot.rightEarDistance, &slot.rightRead}}) {
        double delay = age - earDistance / kSpeedOfSound;
        if (!jumped && delay < 0.0) delay = 0.0;
        *read = outputRate * delay;
        // A sound that has played out has both positions past the end, so it stays waiting instead
        // of starting again.
        if (*read >= 0.0 && *read < slot.sample->lastIndex) heard = true;
    }
    if (heard) slot.waiting = false;
}

// Straight ahead, ahead is 1 and toLeft 2/3, so both ears get 2/3. Directly left they are 2/3 and
// 1, giving 2/3 on the left and 2/9 on the right. Moving at 34.3 units per second towards the
// source makes the step 1.1, a higher pitch.
SoundMixer::EarGains SoundMixer::earGains(const MixerSlot& slot) const {
    float a = 1.0f;
    float b = 1.0f;
    const float ux = slot.direction[0];
    const float uy = slot.direction[1];
    if (slot.distance != 0.0f) {
        const float ahead = (2.0f + listenerCos * ux + listenerSin * uy) / 3.0f;  // 1 ahead, 1/3 behind
        const float toLeft = (2.0f - listenerSin * ux + listenerCos * uy) / 3.0f; // 1 left, 1/3 right
        a = ahead * toLeft * slot.attenuation;
        b = ahead * (4.0f / 3.0f - toLeft) * slot.attenuation;
    }
    const double step = 1.0 + static_cast<double>(velocity[0] * ux + velocity[1] * uy);
    return {muted ? 0.0f : a * gain, muted ? 0.0f : b * gain, step};
}

float SoundMixer::readMono(const SoundSample& sample, double position) const {
    const double whole = std::floor(position);
    // Both neighbours must lie in the padded data. The test precedes the cast to int, and its
    // negated form also turns a position that is not a number into silence.
    if (!(whole >= -sample.pad && whole + 1.0 < sample.frames + sample.pad)) return 0.0f;
    const int index = static_cast<int>(whole);
    const auto fraction = static_cast<float>(position - whole);
    // Position 2.25 takes 0.75 of frame 2 and 0.25 of frame 3.
    return sample.mono(index) * (1.0f - fraction) + sample.mono(index + 1) * fraction;
}

void SoundMixer::mixPlaced(MixerSlot& slot) {
    if (slot.waiting) return;
    const EarGains gains = earGains(slot);
    // A listener receding at the speed of sound or faster, or a step that is not a number,
    // would never reach the end: the sound ends instead.
    bool done = !(gains.step > 0.0 && std::isfinite(gains.step));
    // A sound that starts at its first frame starts at its full gains; one that comes in part way,
    // or sounds again after a pause, fades in from the gains it had.
    if (slot.leftRead == 0.0 || slot.rightRead == 0.0) {
        slot.previousLeftGain = gains.left;
        slot.previousRightGain = gains.right;
    }
    clearTo(static_cast<int>(buffer.size()));

    const SoundSample& sample = *slot.sample;
    const int frames = static_cast<int>(buffer.size() / 2);
    for (int i = 0; i < frames && !done; ++i) {
        float leftFactor = gains.left;
        float rightFactor = gains.right;
        if (i < kFadeFrames) {
            leftFactor = gains.left * fadeIn[2 * i] + fadeOut[2 * i] * slot.previousLeftGain;
            rightFactor = gains.right * fadeIn[2 * i] + fadeOut[2 * i] * slot.previousRightGain;
        }
        buffer[2 * i] += readMono(sample, slot.leftRead) * leftFactor;
        buffer[2 * i + 1] += readMono(sample, slot.rightRead) * rightFactor;
        slot.leftRead += gains.step;
        slot.rightRead += gains.step;
        // The first ear to reach the end stops both.
        if (slot.leftRead >= sample.lastIndex || slot.rightRead >= sample.lastIndex) done = true;
    }
    slot.previousLeftGain = gains.left;
    slot.previousRightGain = gains.right;

    if (done) {
        lowerWaitBound(audibleRange + sample.duration - (previousTime - slot.startTime));
        // The slot stays active but silent until updateArrival frees it.
        slot.waiting = true;
    }
}

void SoundMixer::mixOwn(MixerSlot& slot) {
    const SoundSample& sample = *slot.sample;
    const int left = sample.valueCount - slot.position;
    const int count = left < static_cast<int>(buffer.size()) ? left : static_cast<int>(buffer.size());
    if (!muted && count > 0) {
        clearTo(count);
        const float* source = sample.stereo.data() + slot.position;
        const float previous = slot.previousLeftGain;
        if (count <= kFadeValues) {
            // A sound this short takes the whole fade, compressed onto its frames.
            for (int i = 0; i < count; i += 2) {
                // Clearing the low bit keeps k on a left value: with count 8, i = 0, 2, 4, 6 gives
                // k = 0, 4, 8, 12.
                const int k = (kFadeValues * i / count) & ~1;
                const float factor = gain * fadeIn[k] + fadeOut[k] * previous;
                buffer[i] += source[i] * factor;
                buffer[i + 1] += source[i + 1] * factor;
            }
        } else {
            for (int i = 0; i < kFadeValues; ++i)
                buffer[i] += source[i] * (gain * fadeIn[i] + fadeOut[i] * previous);
            if (gain == 1.0f) {
                for (int i = kFadeValues; i < count; ++i) buffer[i] += source[i];
            } else {
                for (int i = kFadeValues; i < count; ++i) buffer[i] += source[i] * gain;
            }
        }
        slot.previousLeftGain = slot.previousRightGain = gain;
    }
    // Advances while muted too, so the sound ends at its usual time.
    slot.position += count;
    if (slot.position >= sample.valueCount) slot.active = false;
}

// Values from fillEnd on are left over from the last chunk, so a slot calls this before it adds.
// If one sound needs 100 values and the next the whole buffer, the second call zeroes only from
// 100 on and keeps the first sound.
void SoundMixer::clearTo(int end) {
    for (int i = fillEnd; i < end; ++i) buffer[static_cast<std::size_t>(i)] = 0.0f;
    if (end > fillEnd) fillEnd = end;
}

// Keeps the smallest bound of the step; a negative one counts as not set.
void SoundMixer::lowerWaitBound(double seconds) {
    if (nextWaitBound < 0.0 || seconds < nextWaitBound) nextWaitBound = seconds;
}

} // namespace vorlak
