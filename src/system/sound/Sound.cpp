#include "system/sound/Sound.h"

#include "base/Timestamp.h"
#include "config/VariableDatabase.h"
#include "system/AudioDevice.h"
#include "system/sound/SoundCommand.h"
#include "system/sound/SoundMixer.h"
#include "system/sound/SoundSample.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vorlak {

namespace {

/// The world size assumed when the variable is not a usable number.
constexpr float kDefaultWorldSize = 800.0f;
constexpr int kMaxVolume = 10;

/// What the audio thread works with: the device, the effects and the mixer over them. The thread
/// is handed this and reads nothing else of the sound system.
struct MixerState {
    explicit MixerState(AudioDevice& device) : device(device) {}
    AudioDevice& device;
    std::array<SoundSample, kSoundEffectCount> samples;
    std::unique_ptr<SoundMixer> mixer;
};

struct SoundSystem {
    bool running = false;
    int volume = 0;
    AudioDevice* device = nullptr;
    std::unique_ptr<MixerState> mixing;
    /// Set when the device has no thread, so that the frame loop mixes.
    std::atomic<bool> frameLoop{false};
};

/// Never destroyed: an exit that comes before stopSound (a fatal error's) must not free the mixer
/// under an audio thread that still runs.
SoundSystem& soundSystem() {
    static auto* const system = new SoundSystem;
    return *system;
}

/// The mixer states of audio threads that did not end when told to: such a thread may still read
/// its state, so it is kept, out of reach of the exit's clean-up, until the process ends.
std::vector<std::unique_ptr<MixerState>>& statesLeftRunning() {
    static auto* const states = new std::vector<std::unique_ptr<MixerState>>;
    return *states;
}

void mixerThreadMain(void* argument) {
    MixerState& state = *static_cast<MixerState*>(argument);
    if (!state.device.hasMixerThread()) {
        soundSystem().frameLoop = true;
        return;
    }
    while (!state.mixer->mixChunk(state.device, false)) {
    }
}

void stopSoundAtExit() { stopSound(); }

/// An exit through std::exit (a fatal error's) stops the audio thread too, within the stop's own
/// bounded wait, before the exit's clean-up can tear down what the thread uses; the output, and
/// the platform's sound thread behind it, is closed while the process is still whole. After the
/// stop at the end of main this finds nothing running.
void stopSoundAtExitToo() {
    // The mixer reads the clock until the stop: made before the registration, it outlives the handler.
    static_cast<void>(Timestamp::getCurrent());
    static const bool registered = std::atexit(stopSoundAtExit) == 0;
    static_cast<void>(registered);
}

bool loadEffects(MixerState& state) {
    bool any = false;
    for (int i = 0; i < kSoundEffectCount; ++i) {
        int frames = 0;
        int rate = 0;
        const auto values =
            state.device.findAndReadSound(kSoundEffectFiles[static_cast<std::size_t>(i)], frames, rate);
        if (!values) continue;
        auto sample = prepareSoundSample(*values, state.device.getOutputRate());
        if (!sample) continue;
        state.samples[static_cast<std::size_t>(i)] = std::move(*sample);
        any = true;
    }
    return any;
}

/// "_worldSize" belongs to the main thread, so it is read here, before the audio thread starts.
float worldSize() {
    const float size = VariableDatabase::instance().eval("_worldSize");
    return std::isfinite(size) && size > 0.0f ? size : kDefaultWorldSize;
}

bool isPlayable(SoundEffect effect) {
    const int index = static_cast<int>(effect);
    const MixerState* state = soundSystem().mixing.get();
    if (state == nullptr || index < 0 || index >= kSoundEffectCount) return false;
    return state->samples[static_cast<std::size_t>(index)].isLoaded();
}

SoundCommand makeCommand(SoundCommandCode code, int argument, float x = 0, float y = 0, float z = 0,
                         float w = 0) {
    SoundCommand command;
    command.code = code;
    command.argument = argument;
    command.values = {x, y, z, w};
    return command;
}

} // namespace

void startSoundWith(AudioDevice& device) {
    SoundSystem& system = soundSystem();
    if (system.running) return;
    stopSoundAtExitToo();
    if (!device.openOutput()) return;
    auto state = std::make_unique<MixerState>(device);
    if (!loadEffects(*state)) {
        device.closeOutput();
        return;
    }
    state->mixer = std::make_unique<SoundMixer>(state->samples, device.getOutputRate(),
                                                device.getChunkFrames(), worldSize());
    system.device = &device;
    system.mixing = std::move(state);
    system.frameLoop = false;
    if (!device.startMixerThread(mixerThreadMain, system.mixing.get())) {
        device.closeOutput();
        system.mixing.reset();
        return;
    }
    // Running first, so that this volume reaches the mixer.
    system.running = true;
    setEffectsVolume(kMaxVolume);
}

void stopSound() {
    SoundSystem& system = soundSystem();
    if (!system.running) return;
    system.running = false;
    system.frameLoop = false;
    system.device->postFinalCommand(makeCommand(SoundCommandCode::EndMixer, 0).toBytes());
    if (!system.device->stopMixerThread()) {
        // The thread is left running on its mixer and the open output; the game goes on silent.
        statesLeftRunning().push_back(std::move(system.mixing));
        return;
    }
    system.device->closeOutput();
    system.mixing.reset();
}

bool isSoundStarted() { return soundSystem().running; }

void moveSoundListener(float x, float y, float z, float angle, bool jumped) {
    if (soundSystem().volume <= 0) return;
    postSoundCommand(makeCommand(jumped ? SoundCommandCode::JumpListener : SoundCommandCode::MoveListener, 0,
                                 x, y, z, angle));
}

void setSoundListenerVelocity(float vx, float vy, float vz) {
    postSoundCommand(makeCommand(SoundCommandCode::SetListenerVelocity, 0, vx, vy, vz));
}

void playSoundAt(SoundEffect effect, float x, float y, float z, bool important) {
    if (soundSystem().volume <= 0 || !isPlayable(effect)) return;
    postSoundCommand(
        makeCommand(important ? SoundCommandCode::PlayImportantSound : SoundCommandCode::PlayPlacedSound,
                    static_cast<int>(effect), x, y, z));
}

void playOwnSound(SoundEffect effect) {
    if (soundSystem().volume <= 0 || !isPlayable(effect)) return;
    postSoundCommand(makeCommand(SoundCommandCode::PlayOwnSound, static_cast<int>(effect)));
}

void setEffectsVolume(int volume) {
    SoundSystem& system = soundSystem();
    system.volume = volume < 0 ? 0 : volume > kMaxVolume ? kMaxVolume : volume;
    postSoundCommand(makeCommand(SoundCommandCode::SetVolume, system.volume));
}

int getEffectsVolume() { return soundSystem().volume; }

bool mixSoundFromMainLoop() {
    SoundSystem& system = soundSystem();
    if (!system.running || !system.frameLoop) return false;
    system.mixing->mixer->mixChunk(*system.device, true);
    return true;
}

void postSoundCommand(const SoundCommand& command) {
    SoundSystem& system = soundSystem();
    if (system.running) system.device->postCommand(command.toBytes());
}

} // namespace vorlak
