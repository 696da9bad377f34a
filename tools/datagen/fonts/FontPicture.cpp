/*
 * Turns a rasterised font into one grey and alpha picture. makeFontPicture() tries packGlyphs() at
 * each allowed atlas width and keeps the best layout; only then does it allocate the pixels, write
 * the metrics and draw the glyphs. Placements count from the first atlas row, and drawGlyph() adds
 * the metric rows below it. writeMetric() and readFontMetric() share one rule for columns and rows
 * and must change together.
 */
#include "FontPicture.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace vorlak::datagen {

namespace {

// A transparent ring around every glyph keeps filtered neighbours from bleeding into each other.
constexpr int kGlyphPadding = 1;
// This gap comes on top of the padding rings, so the ink of two neighbours is at least three
// pixels apart.
constexpr int kGlyphGap = 1;
constexpr int kMinimumWidth = 64; // the metric rows need one column per glyph

// Position of a padded box, not of the ink inside it. The default 0, 0 stays in place for glyphs
// without ink.
struct Placement {
    int x = 0;
    int y = 0; ///< atlas row of the box's bottom edge, counted from the first atlas row
};

// Size of the glyph with its ring, so 5 x 7 ink takes a 7 x 9 box. Width and height become 0
// together when either side of the bitmap is 0, which lets callers test the width alone.
int boxWidth(const RasterGlyph& glyph) {
    return glyph.width > 0 && glyph.height > 0 ? glyph.width + 2 * kGlyphPadding : 0;
}
int boxHeight(const RasterGlyph& glyph) {
    return glyph.width > 0 && glyph.height > 0 ? glyph.height + 2 * kGlyphPadding : 0;
}

// A value that is already a power of two is kept: 64 stays 64 and 65 becomes 128.
int nextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

/// Shelf packing, tallest glyphs first. Pixel column 0 and row 0 stay empty: glyphs without ink
/// point there, at a black pixel. Returns the atlas rows used, or nothing when a glyph is wider
/// than the atlas.
std::optional<int> packGlyphs(const RasterFont& font, int width, std::vector<Placement>& placements) {
    std::vector<int> order(font.glyphs.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not glyphs, so that placements keep character order. The stable sort leaves
    // equally tall glyphs in that order too, which keeps the layout the same on every run.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return boxHeight(font.glyphs[a]) > boxHeight(font.glyphs[b]); });

    placements.assign(font.glyphs.size(), Placement{});
    int x = 1;
    int shelfBottom = 1;
    int shelfHeight = 0;
    for (const int index : order) {
        const RasterGlyph& glyph = font.glyphs[index];
        const int w = boxWidth(glyph);
        const int h = boxHeight(glyph);
        if (w == 0) continue;
        // Leaves column 0 and the last column empty: an atlas 64 wide takes boxes of up to 62. A
        // glyph that passes also fits a fresh shelf, where x is 1 and the test below asks for the
        // same room.
        if (w + 2 > width) return std::nullopt;
        if (x + w + 1 > width) {
            shelfBottom += shelfHeight + kGlyphGap;
            shelfHeight = 0;
            x = 1;
        }
        placements[index] = {x, shelfBottom};
        x += w + kGlyphGap;
        shelfHeight = std::max(shelfHeight, h);
    }
    // The extra row keeps the top edge empty. A single 7 x 9 box needs 1 + 9 + 1 = 11 rows.
    return shelfBottom + shelfHeight + 1;
}

// Must be asked before writeMetric(), whose narrowing would otherwise change a larger value
// without notice.
bool fitsMetric(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

void writeMetric(FontPicture& picture, int glyph, int metric, int value) {
    // Seven metrics of two rows each fill 14 rows, so glyphs from 64 on start again at column 0 in
    // the next 14. Metric 2 of glyph 70 lands in column 6, rows 18 and 19.
    const int column = glyph < 64 ? glyph : glyph - 64;
    const int row = (glyph < 64 ? 0 : 14) + 2 * metric;
    // Negative offsets keep their two's complement bits: -2 becomes 0xfffe, stored as 0xff and
    // 0xfe.
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    const auto put = [&](int r, std::uint8_t byte) {
        const std::size_t at = (static_cast<std::size_t>(r) * picture.width + column) * 2;
        picture.pixels[at] = byte;
        picture.pixels[at + 1] = 255;
    };
    put(row, static_cast<std::uint8_t>(bits >> 8));
    put(row + 1, static_cast<std::uint8_t>(bits & 0xff));
}

/// Copies a glyph into its box, flipping its rows so that the picture's bottom row comes first.
void drawGlyph(FontPicture& picture, const RasterGlyph& glyph, Placement at, bool smooth) {
    const auto pixel = [&](int x, int y) -> std::uint8_t* {
        return &picture.pixels[(static_cast<std::size_t>(kFontMetricRows + y) * picture.width + x) * 2];
    };
    // Anything outside the bitmap counts as 0, so the ring and the neighbour search below need no
    // edge cases. For a glyph 7 high, gy 0 reads stored row 6.
    const auto coverage = [&](int gx, int gy) -> int { // gy counts from the glyph's bottom row
        if (gx < 0 || gy < 0 || gx >= glyph.width || gy >= glyph.height) return 0;
        return glyph.coverage[static_cast<std::size_t>(glyph.height - 1 - gy) * glyph.width + gx];
    };
    for (int by = 0; by < glyph.height + 2 * kGlyphPadding; ++by) {
        for (int bx = 0; bx < glyph.width + 2 * kGlyphPadding; ++bx) {
            const int gx = bx - kGlyphPadding;
            const int gy = by - kGlyphPadding;
            const int alpha = coverage(gx, gy);
            int grey = alpha;
            // Grey is 255 wherever the pixel or one of its eight neighbours has coverage, while
            // alpha keeps the true value. The shape grows by one pixel, which is just what the
            // padding ring has room for.
            if (smooth) {
                int near = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near = std::max(near, coverage(gx + dx, gy + dy));
                grey = near > 0 ? 255 : 0;
            }
            std::uint8_t* p = pixel(at.x + bx, at.y + by);
            p[0] = static_cast<std::uint8_t>(grey);
            p[1] = static_cast<std::uint8_t>(alpha);
        }
    }
}

} // namespace

std::optional<FontPicture> makeFontPicture(const RasterFont& font) {
    if (font.glyphs.size() != static_cast<std::size_t>(kFontCharacterCount)) return std::nullopt;
    // drawGlyph() computes indexes from width and height, so the coverage must have exactly that
    // many values.
    for (const RasterGlyph& glyph : font.glyphs) {
        if (glyph.width < 0 || glyph.height < 0 ||
            glyph.coverage.size() != static_cast<std::size_t>(glyph.width) * glyph.height)
            return std::nullopt;
    }

    // The smallest atlas area wins; of equal areas the squarer one, since older cards cap the side.
    std::optional<FontPicture> best;
    std::vector<Placement> bestPlacements;
    long bestArea = std::numeric_limits<long>::max();
    for (int width = kMinimumWidth; width <= kFontAtlasMaximumSide; width *= 2) {
        std::vector<Placement> placements;
        const auto rows = packGlyphs(font, width, placements);
        // A width too narrow for one glyph does not end the search, since a wider atlas may still
        // take it.
        if (!rows) continue;
        const int atlasHeight = nextPowerOfTwo(*rows);
        // The limit is for the atlas alone. The metric rows come on top, so the picture can be 512
        // + 28 = 540 high.
        if (atlasHeight > kFontAtlasMaximumSide) continue;
        const long area = static_cast<long>(width) * atlasHeight;
        // 128 x 128 replaces 64 x 256, as the areas are equal and the longer side is shorter.
        // Between 128 x 256 and 256 x 128 the narrower one, tried first, stays.
        if (area < bestArea ||
            (area == bestArea && best &&
             std::max(width, atlasHeight) < std::max(best->width, best->height - kFontMetricRows))) {
            bestArea = area;
            best = FontPicture{width, atlasHeight + kFontMetricRows, {}};
            bestPlacements = std::move(placements);
        }
    }
    if (!best) return std::nullopt;

    FontPicture& picture = *best;
    // Zero in both bytes is the black, transparent background, so only metrics and inked boxes
    // need writing.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 2, 0);

    const std::array fontMetrics{font.ascent, font.descent, font.lineSpacing};
    for (int m = 0; m < 3; ++m) {
        if (!fitsMetric(fontMetrics[m])) return std::nullopt;
        writeMetric(picture, 0, m, fontMetrics[m]);
    }
    for (int i = 0; i < kFontCharacterCount; ++i) {
        const RasterGlyph& glyph = font.glyphs[i];
        const Placement at = bestPlacements[i];
        // A glyph without ink, such as a blank, keeps only its advance. For ink 7 high with its
        // top 6 above the baseline, the y offset is 7 - 6 + 1 = 2.
        const bool inked = boxWidth(glyph) > 0;
        // The box includes the padding ring, so offsets move out by the same amount.
        const std::array metrics{
            inked ? glyph.width + 2 * kGlyphPadding : 0,
            inked ? glyph.height + 2 * kGlyphPadding : 0,
            inked ? at.x : 0,
            inked ? at.y : 0,
            glyph.advance,
            inked ? glyph.left - kGlyphPadding : 0,
            inked ? glyph.height - glyph.top + kGlyphPadding : 0,
        };
        for (int m = 0; m < 7; ++m) {
            if (!fitsMetric(metrics[m])) return std::nullopt;
            writeMetric(picture, i + 1, m, metrics[m]);
        }
        if (inked) drawGlyph(picture, glyph, at, font.smooth);
    }
    return best;
}

int readFontMetric(const FontPicture& picture, int glyph, int metric) {
    const int column = glyph < 64 ? glyph : glyph - 64;
    const int row = (glyph < 64 ? 0 : 14) + 2 * metric;
    const auto red = [&](int r) {
        return picture.pixels[(static_cast<std::size_t>(r) * picture.width + column) * 2];
    };
    // The cast to 16 signed bits restores the sign: 0xff and 0xfe give -2 again, not 65534.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(red(row) << 8 | red(row + 1)));
}

} // namespace vorlak::datagen
