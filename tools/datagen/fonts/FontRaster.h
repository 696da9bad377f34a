#pragma once

/// Rasterises a system font file with FreeType into the glyphs of one texture font.

#include "FontPicture.h"

#include <filesystem>
#include <optional>

namespace vorlak::datagen {

/// An outline font, anti-aliased, at the smallest pixel size whose ascent plus descent reaches
/// `fontHeight`.
std::optional<RasterFont> rasteriseOutlineFont(const std::filesystem::path& file, int fontHeight);

/// A bitmap font at its own size, pixel for pixel. `extraAscent` rows of leading are added above
/// the glyphs, so that the font's height matches the line pitch it is drawn at.
std::optional<RasterFont> rasteriseBitmapFont(const std::filesystem::path& file, int extraAscent);

} // namespace vorlak::datagen
