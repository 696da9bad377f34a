#pragma once

/// The picture that holds one texture font: glyph metrics in its 28 bottom rows, the glyph atlas
/// above them.
///
/// Each metric is a signed 16-bit value split over two rows of one column: the high byte in an
/// even row, the low byte in the row above it. Glyph g (0..63) keeps its seven metrics in column
/// g, rows 0..13; glyphs 64..95 in column g - 64, rows 14..27. Glyph 0 holds the font's ascent,
/// descent and line spacing; glyph 1 + i describes character 32 + i: width, height, atlas x,
/// atlas y, advance, x offset and y offset. Atlas y counts from the first atlas row, and the y
/// offset is how far the glyph's bottom edge lies below the baseline.
///
/// The atlas is grey with alpha on a black, transparent background: grey is the glyph's shape
/// (a drawing without textures thresholds it), alpha its coverage.

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlak::datagen {

/// One glyph as the rasteriser made it.
struct RasterGlyph {
    int width = 0;
    int height = 0;
    int left = 0;                       ///< pixels from the pen to the bitmap's left edge
    int top = 0;                        ///< pixels from the baseline up to the bitmap's top edge
    int advance = 0;                    ///< pixels the pen moves on
    std::vector<std::uint8_t> coverage; ///< width x height values 0..255, top row first
};

/// A whole font at one pixel size: the printable characters 32..126, in order.
struct RasterFont {
    int ascent = 0;
    int descent = 0;
    int lineSpacing = 0;
    /// Anti-aliased glyphs get full brightness around their edges, so that filtering the atlas
    /// blends only coverage and the outlines do not darken.
    bool smooth = false;
    std::vector<RasterGlyph> glyphs;
};

inline constexpr int kFontMetricRows = 28;
inline constexpr int kFontFirstCharacter = 32;
inline constexpr int kFontCharacterCount = 95;
/// The game uploads no texture larger than this on a side, so no atlas is larger either.
inline constexpr int kFontAtlasMaximumSide = 512;

/// Grey and alpha, 2 bytes a pixel, bottom row first.
struct FontPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Packs the glyphs into the smallest atlas whose width and height are powers of two and writes
/// the metrics below it. Empty when the font lacks glyphs, a value does not fit 16 bits or the
/// glyphs do not fit an atlas of kFontAtlasMaximumSide on a side.
std::optional<FontPicture> makeFontPicture(const RasterFont& font);

/// Metric m (0..6) of glyph g (0..95), read back as the game reads it.
int readFontMetric(const FontPicture& picture, int glyph, int metric);

} // namespace vorlak::datagen
