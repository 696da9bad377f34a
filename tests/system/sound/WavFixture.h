/*
 * Builds sound files byte by byte, so that the loading tests need no stored media, and provides
 * emptied temporary folders to hold them.
 */
#pragma once

/// Writes a small 16-bit PCM WAVE file of one repeated value, for the loading tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vorlak::testing {

inline void writeConstantWav(const std::filesystem::path& path, int frames, std::int16_t value,
                             int channels = 1) {
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&out](std::uint32_t v) {
        // Lowest byte first, as RIFF requires: 22050 is 0x5622 and goes out as 22 56 00 00.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 mono frames hold 200 data bytes, which
    // gives 236.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(22050);
    put32(22050u * 2u * static_cast<std::uint32_t>(channels));
    put16(static_cast<std::uint16_t>(2 * channels));
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (int i = 0; i < frames * channels; ++i) put16(static_cast<std::uint16_t>(value));
}

/// A fresh, empty folder for one test's files.
inline std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    // Deletes what an earlier run left, so tests that share a name would erase each other's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace vorlak::testing
