#pragma once

/// Reads RIFF WAVE files of uncompressed PCM samples, 8, 16 or 32 bits, into the stereo float
/// frames the mixer plays.
///
/// Every problem with a file that exists is told by one fixed line on the error stream and gives
/// no result; a file that is not there says nothing, since sounds are looked for under many names.

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// A sound as read: left and right values interleaved, on the scale of 16-bit samples.
struct SoundSamples {
    std::vector<float> frames; // 2 x frameCount values
    int frameCount = 0;
    int rate = 0; // frames per second, as the file says
};

/// What the format chunk says of the samples.
struct WaveFormat {
    int format = 0;
    int rate = 0;
    int frames = 0;
    int channels = 0;
    int bytesPerSample = 0;
};

/// An open WAVE file: little-endian reads, each bounded by the file's length.
class WaveFile {
public:
    /// Opens the path; empty when it cannot be opened.
    static std::unique_ptr<WaveFile> open(const std::string& path);

    bool readWavShort(std::uint16_t& value);
    bool readWavLong(std::uint32_t& value);
    bool readTag(std::array<char, 4>& tag);
    /// Reads a chunk's tag and length, telling which of them was missing.
    bool readWavChunkHeader(std::array<char, 4>& tag, std::uint32_t& length);
    /// Moves forward; false when that would pass the end of the file.
    bool skipWavBytes(std::uint64_t count);
    /// Moves to the body of the next chunk with this tag, skipping the others with their pad bytes.
    bool findWavChunk(std::string_view tag, std::uint32_t& length);
    /// Reads count samples of the given size, brought into the machine's byte order.
    bool readWavSamples(std::span<std::uint8_t> buffer, std::size_t count, int bytesPerSample);
    std::uint64_t remaining() const { return size_ - position_; }

private:
    bool readRaw(void* destination, std::size_t count);

    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

/// Checks the header, reads the format chunk and leaves the file at the first sample.
std::unique_ptr<WaveFile> openWave(const std::string& path, WaveFormat& format);

/// Closes the file when there is one.
void closeWave(std::unique_ptr<WaveFile>& file);

/// The sound in the file at path.
std::optional<SoundSamples> readSoundFile(const std::string& path);

/// The first sound that reader yields along `soundSearchPaths`.
std::optional<SoundSamples> findAndReadSound(
    std::string_view name, std::string_view mediaDirectory,
    const std::function<std::optional<SoundSamples>(const std::string&)>& reader = readSoundFile);

} // namespace vorlak
