#include "system/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vorlak {

SdlAudioDevice::~SdlAudioDevice() {
    stopMixerThread();
    closeOutput();
}

bool SdlAudioDevice::openStream() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = nullptr; // queued output
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the sound system takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    playing = false;
    return true;
}

void SdlAudioDevice::closeStream() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    playing = false;
}

bool SdlAudioDevice::isOutputLow() {
    if (device == 0) return false;
    const auto queuedSamples = SDL_GetQueuedAudioSize(device) / sizeof(std::int16_t);
    return queuedSamples < static_cast<unsigned>(kLowWaterSamples);
}

void SdlAudioDevice::queueSamples(std::span<const std::int16_t> samples) {
    if (device == 0) return;
    if (SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size_bytes())) != 0) return;
    if (!playing) {
        playing = true;
        SDL_PauseAudioDevice(device, 0);
    }
}

// A thread of its own may run at a higher priority where the user is allowed to ask for it; SDL's
// own way goes through the desktop bus, which a game without a desktop may not have.
void SdlAudioDevice::raiseThreadPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5); }

} // namespace vorlak
