#pragma once

/// Writes sound effects as RIFF WAVE files: one "fmt " chunk of 16 bytes (PCM, mono, 16 bits)
/// and one "data" chunk, all numbers little-endian.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vorlak::datagen {

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate);

/// Replaces the file at the path; false when it could not be written.
bool writeWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate);

} // namespace vorlak::datagen
