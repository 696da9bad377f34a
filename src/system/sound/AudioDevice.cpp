/*
 * Gives audio devices a shared stopwatch and their media file helpers. The helpers mostly pass on
 * to free functions of the same names, turning a result structure into a returned vector plus
 * output parameters. Those outputs are written only on success.
 */
#include "system/AudioDevice.h"

#include "base/Timestamp.h"
#include "media/ImageLoader.h"
#include "media/MediaPath.h"
#include "media/WavReader.h"

#include <mutex>

namespace vorlak {

namespace {

/// The stopwatch shared by all audio devices; the zero time stamp until its first restart.
struct Stopwatch {
    std::mutex lock;
    Timestamp started;
};

// Built on the first call, which the language makes safe even when several threads arrive
// together.
Stopwatch& sharedStopwatch() {
    static Stopwatch stopwatch;
    return stopwatch;
}

} // namespace

double AudioDevice::stopwatch(bool restart) {
    Stopwatch& watch = sharedStopwatch();
    // Read before taking the lock, so time spent waiting for another thread is not counted.
    const Timestamp now = Timestamp::getCurrent();
    const std::lock_guard guard(watch.lock);
    if (restart) {
        watch.started = now;
        return 0.0;
    }
    // Before any restart this is the distance from the zero time stamp, not from the program's
    // start.
    return now - watch.started;
}

std::string AudioDevice::imageSuffix() const { return std::string(kImageSuffix); }

std::string AudioDevice::soundSuffix() const { return std::string(kSoundSuffix); }

std::optional<std::vector<std::uint8_t>> AudioDevice::readImageFile(const std::string& path, int& width,
                                                                    int& height) {
    auto image = loadRgbaImage(path);
    if (!image) return std::nullopt;
    width = image->width;
    height = image->height;
    // The explicit move hands over the pixel buffer; returning a member would otherwise copy it.
    return std::move(image->pixels);
}

std::optional<std::vector<float>> AudioDevice::readSoundFile(const std::string& path, int& frames,
                                                             int& rate) {
    // The namespace must be spelled out: the bare name would find this member function.
    auto sound = vorlak::readSoundFile(path);
    if (!sound) return std::nullopt;
    frames = sound->frameCount;
    rate = sound->rate;
    return std::move(sound->frames);
}

std::string AudioDevice::joinPath(std::string_view directory, std::string_view name) const {
    return vorlak::joinPath(directory, name);
}

int AudioDevice::extensionStart(std::string_view name) const {
    return static_cast<int>(vorlak::extensionStart(name));
}

std::optional<std::vector<float>> AudioDevice::findAndReadSound(std::string_view name, int& frames,
                                                                int& rate) {
    // The search decides which paths to try and reads each through this device's readSoundFile.
    auto sound = vorlak::findAndReadSound(name, mediaDirectory, [this](const std::string& path) {
        int pathFrames = 0;
        int pathRate = 0;
        auto values = readSoundFile(path, pathFrames, pathRate);
        // Both returns name the same type because the lambda's return type is deduced from them.
        if (!values) return std::optional<SoundSamples>();
        return std::optional<SoundSamples>(SoundSamples{std::move(*values), pathFrames, pathRate});
    });
    if (!sound) return std::nullopt;
    frames = sound->frameCount;
    rate = sound->rate;
    return std::move(sound->frames);
}

std::string AudioDevice::swapSuffix(std::string_view name, std::string_view extension) const {
    return vorlak::swapSuffix(name, extension);
}

} // namespace vorlak
