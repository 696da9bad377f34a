/*
 * Builds a complete WAV image in memory, header fields first and samples after, and then writes it
 * to disk in one call. The sizes in the header are worked out from the sample count beforehand, so
 * nothing has to be patched later.
 */
#include "WavWriter.h"

#include <fstream>
#include <string_view>

namespace vorlak::datagen {

namespace {

constexpr int kChannels = 1;
constexpr int kBytesPerSample = 2;

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Lowest byte first, whatever the byte order of the machine: 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

} // namespace

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 22050
    // samples the data takes 44100 bytes and this field holds 44136.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");

    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, kChannels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * kChannels * kBytesPerSample));
    put16(out, kChannels * kBytesPerSample);
    put16(out, 8 * kBytesPerSample);

    putTag(out, "data");
    put32(out, dataBytes);
    for (const std::int16_t sample : samples) put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

bool writeWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate) {
    const auto bytes = encodeWav(samples, sampleRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file did not open, the stream is already in a failed state, the write does nothing
    // and the result is false.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace vorlak::datagen
