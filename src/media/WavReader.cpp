/*
 * Opens a RIFF WAVE file, checks that it holds plain PCM, and converts its samples to stereo
 * floats. findAndReadSound tries the candidate paths; for each, readSoundFile calls openWave,
 * which walks the chunks in file order and stops at the first sample, then reads the samples and
 * converts them. WaveFile keeps its own position_ beside the stream, and each read or skip is
 * measured against remaining() first. The steps depend on that position: the format chunk must be
 * fully consumed before the data chunk is searched for.
 */
#include "media/WavReader.h"

#include "base/RegularFile.h"
#include "media/MediaPath.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace vorlak {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Size of the six format fields that openWave reads itself: 2 + 2 + 4 + 4 + 2 + 2.
constexpr std::uint32_t kFormatBytes = 16;
/// Bytes of an extensible format chunk up to the first two bytes of its sub-format.
constexpr std::uint32_t kExtensibleFormatBytes = 26;

void tell(const char* line) { std::cerr << line; }

// Starts at the last byte, which is the highest: 34 12 gives 0x12, then 0x1234. The result does
// not depend on the machine's byte order.
std::uint32_t littleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

/// A sample's value on the 16-bit scale.
float sampleValue(const std::uint8_t* sample, int bytesPerSample) {
    // The 2 and 4 byte cases copy in machine order, so readWavSamples must have converted the
    // buffer first.
    switch (bytesPerSample) {
    case 1:
        // 8-bit samples are unsigned with silence at 128: 128 gives 0, 0 gives -32768 and 255
        // gives 32512.
        return static_cast<float>((static_cast<int>(*sample) - 128) * 256);
    case 2: {
        std::int16_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        return static_cast<float>(value);
    }
    default: {
        std::int32_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        // Divided as a double, which holds every 32-bit integer exactly; 65536 becomes 1.0.
        // Rounding happens only in the final cast to float.
        return static_cast<float>(static_cast<double>(value) / 65536.0);
    }
    }
}

/// Whether the rest of the format chunk (past its first 16 bytes) says PCM; reads those bytes.
bool isPcm(WaveFile& file, std::uint16_t format, std::uint32_t extraBytes) {
    if (format == kFormatPcm) return file.skipWavBytes(extraBytes);
    if (format != kFormatExtensible || extraBytes < kExtensibleFormatBytes - kFormatBytes) return false;
    std::uint16_t subFormat = 0;
    // Ten of the extra bytes are used here, 8 skipped and 2 read. A 40-byte format chunk has 24
    // extra bytes, so 14 are left to skip, and the file ends up just past the chunk.
    return file.skipWavBytes(8) && file.readWavShort(subFormat) && subFormat == kFormatPcm &&
           file.skipWavBytes(extraBytes - (kExtensibleFormatBytes - kFormatBytes));
}

} // namespace

std::unique_ptr<WaveFile> WaveFile::open(const std::string& path) {
    auto file = std::make_unique<WaveFile>();
    if (!openRegularFile(file->in_, path, std::ios::binary)) return nullptr;
    file->in_.seekg(0, std::ios::end);
    const auto end = file->in_.tellg();
    file->in_.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast turns it into a huge size.
    if (end < 0 || !file->in_) return nullptr;
    file->size_ = static_cast<std::uint64_t>(end);
    return file;
}

// Refuses a read that would pass the end before touching the stream. position_ advances only after
// a full read, so it never exceeds size_ and remaining() cannot wrap.
bool WaveFile::readRaw(void* destination, std::size_t count) {
    if (count > remaining()) return false;
    in_.read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
    if (!in_ || static_cast<std::size_t>(in_.gcount()) != count) return false;
    position_ += count;
    return true;
}

bool WaveFile::readWavShort(std::uint16_t& value) {
    std::array<std::uint8_t, 2> bytes{};
    if (!readRaw(bytes.data(), bytes.size())) return false;
    value = static_cast<std::uint16_t>(littleEndian(bytes.data(), 2));
    return true;
}

bool WaveFile::readWavLong(std::uint32_t& value) {
    std::array<std::uint8_t, 4> bytes{};
    if (!readRaw(bytes.data(), bytes.size())) return false;
    value = littleEndian(bytes.data(), 4);
    return true;
}

bool WaveFile::readTag(std::array<char, 4>& tag) { return readRaw(tag.data(), tag.size()); }

bool WaveFile::readWavChunkHeader(std::array<char, 4>& tag, std::uint32_t& length) {
    if (!readTag(tag)) {
        tell("Failed to read tag\n");
        return false;
    }
    if (!readWavLong(length)) {
        tell("Failed to read length\n");
        return false;
    }
    return true;
}

bool WaveFile::skipWavBytes(std::uint64_t count) {
    // Needed because seeking a file stream beyond its end need not fail by itself.
    if (count > remaining()) return false;
    in_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
    if (!in_) return false;
    position_ += count;
    return true;
}

// On success the file stands at the chunk's body and length is its size; the caller must consume
// the body and any pad byte before searching again. Each round uses up at least the 8 header
// bytes, so the loop ends at the latest when the file does.
bool WaveFile::findWavChunk(std::string_view tag, std::uint32_t& length) {
    for (;;) {
        std::array<char, 4> found{};
        if (!readWavChunkHeader(found, length)) return false;
        if (std::string_view(found.data(), found.size()) == tag) return true;
        // A chunk of odd length is followed by a pad byte.
        if (!skipWavBytes(std::uint64_t{length} + (length & 1))) return false;
    }
}

bool WaveFile::readWavSamples(std::span<std::uint8_t> buffer, std::size_t count, int bytesPerSample) {
    const std::size_t bytes = count * static_cast<std::size_t>(bytesPerSample);
    // The size test also catches the empty buffer that readSoundFile passes when the file is
    // shorter than its data chunk claims.
    if (bytes > buffer.size() || !readRaw(buffer.data(), bytes)) {
        tell("Failed to read sound data\n");
        return false;
    }
    // Samples are little-endian in the file: bring them into the machine's order.
    if (bytesPerSample > 1) {
        for (std::size_t i = 0; i < count; ++i) {
            // Converted in place; on a little-endian machine the bytes stay as they are.
            std::uint8_t* sample = buffer.data() + i * static_cast<std::size_t>(bytesPerSample);
            if (bytesPerSample == 2) {
                const auto value = static_cast<std::uint16_t>(littleEndian(sample, 2));
                std::memcpy(sample, &value, sizeof value);
            } else {
                const std::uint32_t value = littleEndian(sample, 4);
                std::memcpy(sample, &value, sizeof value);
            }
        }
    }
    return true;
}

std::unique_ptr<WaveFile> openWave(const std::string& path, WaveFormat& format) {
    auto file = WaveFile::open(path);
    if (!file) return nullptr;
    // Lets a check print its line and return in one statement. Returning early also destroys the
    // WaveFile, which closes the stream.
    const auto fail = [](const char* line) -> std::unique_ptr<WaveFile> {
        tell(line);
        return nullptr;
    };

    std::array<char, 4> tag{};
    std::uint32_t length = 0;
    // Returns without a line of its own, since readWavChunkHeader has already printed one. The
    // RIFF length is not used; the bounds come from the real file size.
    if (!file->readWavChunkHeader(tag, length)) return nullptr;
    if (std::string_view(tag.data(), tag.size()) != "RIFF") return fail("File isn't a RIFF file\n");
    if (!file->readTag(tag) || std::string_view(tag.data(), tag.size()) != "WAVE")
        return fail("File isn't a proper WAVE file\n");

    std::uint32_t formatLength = 0;
    if (!file->findWavChunk("fmt ", formatLength)) return fail("Couldn't find format in WAVE\n");
    if (formatLength < kFormatBytes) return fail("Chunk size not large enough\n");

    std::uint16_t code = 0, channels = 0, alignment = 0, bits = 0;
    std::uint32_t rate = 0, bytesPerSecond = 0;
    if (!file->readWavShort(code)) return fail("Couldn't read format\n");
    if (!file->readWavShort(channels)) return fail("Couldn't read channels\n");
    if (!file->readWavLong(rate)) return fail("Couldn't read speed\n");
    if (!file->readWavLong(bytesPerSecond)) return fail("Couldn't read bytes per second\n");
    if (!file->readWavShort(alignment)) return fail("Couldn't read block alignment\n");
    if (!file->readWavShort(bits)) return fail("Couldn't read bits per sample\n");

    int bytesPerSample = 0;
    switch (bits) {
    case 8:
        bytesPerSample = 1;
        break;
    case 16:
        bytesPerSample = 2;
        break;
    case 32:
        bytesPerSample = 4;
        break;
    default:
        return nullptr;
    }
    // Compressed samples would play as noise, and a file without channels has no frames.
    if (channels == 0 || rate > INT_MAX) return nullptr;
    // Consumes the rest of the format chunk as well as judging it, so it must come before the pad
    // byte and the search for the data chunk.
    if (!isPcm(*file, code, formatLength - kFormatBytes)) return nullptr;
    if ((formatLength & 1) != 0 && !file->skipWavBytes(1))
        return fail("Failed to find the the data in WAVE\n");

    std::uint32_t dataLength = 0;
    if (!file->findWavChunk("data", dataLength)) return fail("Failed to find the the data in WAVE\n");

    // Both divisors are nonzero by now. Division rounds down, so a partial last frame is dropped:
    // 10 bytes of 16-bit stereo are 5 samples and 2 frames.
    const std::uint32_t frames = dataLength / static_cast<std::uint32_t>(bytesPerSample) / channels;
    // More frames than a sound can count are more than the file holds: the read of them fails.
    if (frames > INT_MAX / 2) return fail("Failed to read sound data\nFailed to read the wav data\n");
    // Filled only on success. The code is stored as read, so an extensible PCM file reports 0xFFFE
    // rather than 1.
    format = WaveFormat{code, static_cast<int>(rate), static_cast<int>(frames), channels, bytesPerSample};
    return file;
}

void closeWave(std::unique_ptr<WaveFile>& file) { file.reset(); }

std::optional<SoundSamples> readSoundFile(const std::string& path) {
    WaveFormat format;
    auto file = openWave(path, format);
    if (!file) return std::nullopt;
    // A sound without frames cannot be played: it counts as no sound.
    if (format.frames == 0) return std::nullopt;

    // Neither product can overflow, because frames were rounded down from a 32-bit data length and
    // the total stays within it.
    const std::size_t count =
        static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels);
    const std::size_t bytes = count * static_cast<std::size_t>(format.bytesPerSample);
    // The samples must be in the file before a buffer is made for them.
    std::vector<std::uint8_t> raw(bytes <= file->remaining() ? bytes : 0);
    if (!file->readWavSamples(raw, count, format.bytesPerSample)) {
        tell("Failed to read the wav data\n");
        return std::nullopt;
    }
    closeWave(file);

    SoundSamples sound;
    sound.frameCount = format.frames;
    sound.rate = format.rate;
    sound.frames.resize(2 * static_cast<std::size_t>(format.frames));
    // The stride covers all channels while only the first two are read. With six 16-bit channels a
    // frame is 12 bytes: left at 0, right at 2, the other 8 passed over.
    const auto frameBytes = static_cast<std::size_t>(format.channels * format.bytesPerSample);
    // One channel plays on both sides; otherwise the first two channels are left and right.
    const std::size_t rightOffset =
        format.channels == 1 ? 0 : static_cast<std::size_t>(format.bytesPerSample);
    for (std::size_t i = 0; i < static_cast<std::size_t>(format.frames); ++i) {
        const std::uint8_t* frame = raw.data() + i * frameBytes;
        sound.frames[2 * i] = sampleValue(frame, format.bytesPerSample);
        sound.frames[2 * i + 1] = sampleValue(frame + rightOffset, format.bytesPerSample);
    }
    return sound;
}

std::optional<SoundSamples>
findAndReadSound(std::string_view name, std::string_view mediaDirectory,
                 const std::function<std::optional<SoundSamples>(const std::string&)>& reader) {
    // A file that exists but is refused gives no sound either, so the search goes on to the next
    // path.
    for (const auto& path : soundSearchPaths(name, mediaDirectory)) {
        if (auto sound = reader(path)) return sound;
    }
    return std::nullopt;
}

} // namespace vorlak
