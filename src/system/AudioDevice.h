#pragma once

/// The streaming sound output of one platform, with the audio thread and its command channel.
///
/// The sound-effect mixer runs on the audio thread and writes its output one chunk at a time; the
/// main thread only posts fixed-size commands, which the audio thread takes between chunks. The
/// device also carries the media directory and the routines that find and read image and sound
/// files, which every platform shares.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class AudioDevice {
public:
    /// The procedure that the audio thread runs, with its argument.
    using MixerProcedure = void (*)(void* argument);

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    /// With restart, sets the stopwatch shared by all audio devices to the program clock and
    /// returns 0; otherwise the seconds since that time. Before the first restart the reading is
    /// the time on the program clock.
    virtual double stopwatch(bool restart);

    /// Blocks the calling thread for that many seconds.
    virtual void sleep(float seconds) = 0;

    /// Opens the sound output and the command channel. False when there is no output; whatever
    /// was made on the way is released again.
    virtual bool openOutput() = 0;
    virtual void closeOutput() = 0;

    /// Starts the one audio thread running procedure(argument). False when a thread exists
    /// already, the procedure is null or the thread could not be made.
    virtual bool startMixerThread(MixerProcedure procedure, void* argument) = 0;
    /// Waits up to five seconds for the audio thread to end; true when there is no thread or it
    /// ended. A thread that has not ended by then (a hung sound driver) cannot be ended safely from
    /// outside: it is left running, and false says that whatever it uses, the output among it,
    /// must stay as it is until the process ends.
    virtual bool stopMixerThread() = 0;
    /// False when the frame loop drives the mixer instead of a thread of the device's own.
    virtual bool hasMixerThread() const = 0;

    /// Queues one command for the audio thread; dropped silently while the channel is full.
    /// Any thread may post.
    virtual void postCommand(std::span<const std::byte> command) = 0;
    /// Queues the command that ends the audio thread. The channel always keeps room for it, so
    /// the audio thread can be told to quit however many commands are waiting.
    virtual void postFinalCommand(std::span<const std::byte> command) = 0;
    /// Takes the oldest queued command into the buffer, without waiting. False when none waits.
    virtual bool takeCommand(std::span<std::byte> command) = 0;

    /// Frames per second of the output.
    virtual int getOutputRate() const = 0;
    /// Length of the output queue in frames.
    virtual int getBufferFrames() const = 0;
    /// Frames written per mixing step.
    virtual int getChunkFrames() const = 0;

    /// True when so little sound is queued that the next chunk should be written.
    virtual bool isOutputLow() = 0;
    /// Queues interleaved stereo frames (left, right) on the scale of 16-bit samples; at most one
    /// chunk per call, the rest is not written.
    virtual void writeFrames(std::span<const float> frames) = 0;
    /// Waits until the output is low (only with checkLow), a command is queued, or maxSeconds
    /// have passed; a negative maxSeconds waits without limit.
    virtual void waitForOutput(bool checkLow, double maxSeconds) = 0;

    /// The extensions tried for images and sounds that are named without one.
    virtual std::string imageSuffix() const;
    virtual std::string soundSuffix() const;
    /// An image as RGBA pixels, bottom row first; nothing when it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> readImageFile(const std::string& path, int& width,
                                                                   int& height);
    /// A sound file as interleaved stereo frames on the 16-bit scale, with its frame count and the
    /// file's own sample rate; nothing when it cannot be read.
    virtual std::optional<std::vector<float>> readSoundFile(const std::string& path, int& frames, int& rate);
    /// directory + "/" + name, or the name alone when the directory is empty or the name is absolute.
    virtual std::string joinPath(std::string_view directory, std::string_view name) const;
    /// Index of the "." that starts the name's extension, 0 when it has none.
    virtual int extensionStart(std::string_view name) const;

    std::string mediaPath() const { return mediaDirectory; }
    void setMediaPath(std::string directory) { mediaDirectory = std::move(directory); }
    /// Looks for a sound under its name and the sound extension, in the media directory, the
    /// working directory and the default data directories, and reads the first that is a sound.
    std::optional<std::vector<float>> findAndReadSound(std::string_view name, int& frames, int& rate);
    /// The name with its extension replaced by (or extended with) "." and the extension.
    std::string swapSuffix(std::string_view name, std::string_view extension) const;

private:
    std::string mediaDirectory = "data";
};

} // namespace vorlak
