#pragma once

/// The three generators of the game's data: every picture, font and sound is made here, at build
/// time, from code alone. Each writes its files into the data directory it is given and returns
/// false when a file could not be written. Runs are deterministic: the same bytes every time.

#include <filesystem>

namespace vorlak::datagen {

bool writePictures(const std::filesystem::path& dataDirectory);
bool writeFonts(const std::filesystem::path& dataDirectory);
bool writeSounds(const std::filesystem::path& dataDirectory);

} // namespace vorlak::datagen
