/*
 * Checks that font pictures keep the layout the game reads: metric rows first, then an atlas of
 * grey and alpha pixels holding the glyphs. A small handmade font gives exact numbers for metrics,
 * placement and shading, and broken or oversized variants of it must be refused. The same layout
 * rules then run over each built-in font, which is also encoded as PNG and read back through the
 * image loader. The helpers read boxes and pixels out of a picture, and the atlas check builds on
 * them to find overlaps and stray pixels.
 */
#include "BuiltInFonts.h"
#include "FontPicture.h"
#include "FontRaster.h"
#include "media/ImageLoader.h"
#include "media/PngWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vorlak::datagen {
namespace {

// A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass the
// bit test, hence the separate check for positive values.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

struct Box {
    int x, y, width, height;
};

/// The glyph's box as the game finds it: width, height, atlas x, atlas y.
Box boxOf(const FontPicture& picture, int glyph) {
    // Metrics 0 and 1 hold the size and 2 and 3 the position, while Box starts with the position,
    // so the order is swapped here.
    return {readFontMetric(picture, glyph, 2), readFontMetric(picture, glyph, 3),
            readFontMetric(picture, glyph, 0), readFontMetric(picture, glyph, 1)};
}

// Points at the grey byte of an atlas pixel, with alpha right after it. Atlas row 0 lies below the
// metric rows, so kFontMetricRows is added to y. The pointer goes into the picture's own storage
// and is valid only as long as that is.
const std::uint8_t* atlasPixel(const FontPicture& picture, int x, int y) {
    return &picture.pixels[(static_cast<std::size_t>(kFontMetricRows + y) * picture.width + x) * 2];
}

/// Every box lies inside the atlas and no two overlap; everything outside the boxes is black and
/// transparent.
void expectCleanAtlas(const FontPicture& picture) {
    const int atlasHeight = picture.height - kFontMetricRows;
    // Holds the number of the glyph covering each atlas pixel. Glyph numbers start at 1, as entry
    // 0 carries the metrics of the whole font, so 0 can mean that no glyph covers the pixel.
    std::vector<int> owner(static_cast<std::size_t>(picture.width) * atlasHeight, 0);
    for (int glyph = 1; glyph <= kFontCharacterCount; ++glyph) {
        const Box box = boxOf(picture, glyph);
        // A glyph without ink, such as the space, has no box to place.
        if (box.width == 0) continue;
        // The bounds must be asserted before the loops below, which use the box to index owner. A
        // failed ASSERT leaves only this function, and the calling test runs on.
        ASSERT_GE(box.x, 0);
        ASSERT_GE(box.y, 0);
        ASSERT_LE(box.x + box.width, picture.width);
        ASSERT_LE(box.y + box.height, atlasHeight);
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                int& cell = owner[static_cast<std::size_t>(y) * picture.width + x];
                ASSERT_EQ(cell, 0) << "glyphs " << cell << " and " << glyph << " overlap";
                cell = glyph;
            }
    }
    for (int y = 0; y < atlasHeight; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (owner[static_cast<std::size_t>(y) * picture.width + x] == 0) {
                ASSERT_EQ(atlasPixel(picture, x, y)[0], 0) << x << "," << y;
                ASSERT_EQ(atlasPixel(picture, x, y)[1], 0) << x << "," << y;
            }
}

// A font whose glyphs have no ink and an advance of 4, except for 'g' and 'A'. The tests change
// one thing in it at a time, so it has to be acceptable as it stands.
RasterFont smallFont() {
    RasterFont font;
    font.ascent = 5;
    font.descent = 2;
    font.lineSpacing = 8;
    font.glyphs.resize(kFontCharacterCount);
    for (RasterGlyph& glyph : font.glyphs) glyph.advance = 4;
    // 'g': 2 x 3, one row below the baseline, starting one pixel left of the pen.
    RasterGlyph& g = font.glyphs['g' - kFontFirstCharacter];
    // Width, height, left, top, advance, then coverage with the top row first: 10 20, 30 40, 50
    // 60. With top at 2 and a height of 3, the last row falls below the baseline.
    g = {2, 3, -1, 2, 3, {10, 20, 30, 40, 50, 60}};
    font.glyphs['A' - kFontFirstCharacter] = {3, 4, 0, 4, 4, std::vector<std::uint8_t>(12, 255)};
    return font;
}

TEST(FontPicture, holdsTheMetricsAndGlyphsAsTheGameReadsThem) {
    const auto picture = makeFontPicture(smallFont());
    ASSERT_TRUE(picture);
    EXPECT_GE(picture->width, 64);
    EXPECT_TRUE(isPowerOfTwo(picture->width));
    EXPECT_TRUE(isPowerOfTwo(picture->height - kFontMetricRows));
    ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(picture->width) * picture->height * 2);

    EXPECT_EQ(readFontMetric(*picture, 0, 0), 5);
    EXPECT_EQ(readFontMetric(*picture, 0, 1), 2);
    EXPECT_EQ(readFontMetric(*picture, 0, 2), 8);

    // Glyph 1 + i is character 32 + i; glyphs from 64 on use the upper metric rows.
    const int g = 'g' - kFontFirstCharacter + 1;
    // 'g' is character 103, so its glyph number is 103 - 32 + 1 = 72, which makes sure the upper
    // metric rows are tested.
    ASSERT_GE(g, 64);
    const Box box = boxOf(*picture, g);
    EXPECT_EQ(box.width, 4); // the glyph and its transparent ring
    EXPECT_EQ(box.height, 5);
    EXPECT_EQ(readFontMetric(*picture, g, 4), 3);
    // The left edge is -1, and the ring moves it one pixel further, to -2.
    EXPECT_EQ(readFontMetric(*picture, g, 5), -2); // negative values survive the two bytes
    EXPECT_EQ(readFontMetric(*picture, g, 6), 2);  // bottom edge two rows below the baseline

    // Coverage rows come top first; the atlas keeps the bottom row first, inside the ring.
    const std::uint8_t* bottomLeft = atlasPixel(*picture, box.x + 1, box.y + 1);
    // Row 0 of the box is the ring, and rows 1 to 3 hold the glyph from bottom to top, so the top
    // right value 20 is at x + 2, y + 3.
    const std::uint8_t* topRight = atlasPixel(*picture, box.x + 2, box.y + 3);
    EXPECT_EQ(bottomLeft[1], 50);
    EXPECT_EQ(topRight[1], 20);
    // In a font that is not smooth, grey carries the coverage just as alpha does.
    EXPECT_EQ(bottomLeft[0], 50);

    const Box space = boxOf(*picture, 1);
    EXPECT_EQ(space.width, 0);
    // The space has no box but still moves the pen by its advance.
    EXPECT_EQ(readFontMetric(*picture, 1, 4), 4);
    expectCleanAtlas(*picture);
}

TEST(FontPicture, smoothFontsAreBrightUpToTheirEdges) {
    RasterFont font = smallFont();
    font.smooth = true;
    const auto picture = makeFontPicture(font);
    ASSERT_TRUE(picture);
    const Box box = boxOf(*picture, 'g' - kFontFirstCharacter + 1);
    const std::uint8_t* inside = atlasPixel(*picture, box.x + 1, box.y + 1);
    const std::uint8_t* ring = atlasPixel(*picture, box.x, box.y);
    // Grey stays at 255 even where coverage is 50 or 0, so filtering between neighbouring pixels
    // fades the edge through alpha without darkening it.
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 50);
    EXPECT_EQ(ring[0], 255);
    EXPECT_EQ(ring[1], 0);
}

TEST(FontPicture, refusesFontsItCannotHold) {
    RasterFont missing = smallFont();
    missing.glyphs.pop_back();
    EXPECT_FALSE(makeFontPicture(missing));

    RasterFont badCoverage = smallFont();
    // A width of 7 and a height of 4 need 28 coverage values, but the glyph still has 12.
    badCoverage.glyphs['A' - kFontFirstCharacter].width = 7;
    EXPECT_FALSE(makeFontPicture(badCoverage));

    RasterFont tooTall = smallFont();
    // Metrics are stored as signed values in two bytes, which end at 32767.
    tooTall.ascent = 40000;
    EXPECT_FALSE(makeFontPicture(tooTall));

    // The game uploads at most 512 on a side: a glyph wider than that, or more glyphs than that
    // holds, would be squashed.
    RasterFont tooWide = smallFont();
    // The glyph is exactly as wide as the largest atlas, so the transparent ring on both sides
    // pushes it over.
    tooWide.glyphs['A' - kFontFirstCharacter] = {
        kFontAtlasMaximumSide, 1, 0, 1, 4, std::vector<std::uint8_t>(kFontAtlasMaximumSide, 255)};
    EXPECT_FALSE(makeFontPicture(tooWide));

    RasterFont tooMany = smallFont();
    // Each glyph covers 6000 pixels, and 512 x 512 = 262144 pixels hold at most 43 of them, fewer
    // than the font has.
    for (RasterGlyph& glyph : tooMany.glyphs)
        glyph = {60, 100, 0, 100, 60, std::vector<std::uint8_t>(6000, 255)};
    EXPECT_FALSE(makeFontPicture(tooMany));
}

class BuiltInFontTest : public testing::TestWithParam<BuiltInFont> {};

TEST_P(BuiltInFontTest, makesAPictureTheGameAccepts) {
    const BuiltInFont& font = GetParam();
    const auto picture = makeBuiltInFontPicture(font);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(isPowerOfTwo(picture->width));
    EXPECT_TRUE(isPowerOfTwo(picture->height - kFontMetricRows));
    EXPECT_LE(picture->width, 512);
    EXPECT_LE(picture->height - kFontMetricRows, 512);

    const int height = readFontMetric(*picture, 0, 0) + readFontMetric(*picture, 0, 1);
    // A monospacedHeight other than 0 marks a font of fixed height, whose line spacing equals that
    // height and whose glyphs all advance as far as the space does.
    if (font.monospacedHeight != 0) {
        EXPECT_EQ(height, font.monospacedHeight);
        EXPECT_EQ(readFontMetric(*picture, 0, 2), font.monospacedHeight);
        for (int glyph = 2; glyph <= kFontCharacterCount; ++glyph)
            EXPECT_EQ(readFontMetric(*picture, glyph, 4), readFontMetric(*picture, 1, 4)) << glyph;
    } else {
        EXPECT_GE(height, 64);
        EXPECT_GE(readFontMetric(*picture, 0, 2), height);
        // As large as fits: one pixel taller and the glyphs overflow the atlas.
        if (height < font.size) {
            // A font that already reached its wanted size is not tried, since the atlas was not
            // what limited it.
            const auto taller = rasteriseOutlineFont(font.file, height + 1);
            ASSERT_TRUE(taller);
            EXPECT_FALSE(makeFontPicture(*taller));
        }
    }
    // Starts at glyph 2, character 33, because glyph 1 is the space and has no ink.
    for (int glyph = 2; glyph <= kFontCharacterCount; ++glyph) {
        EXPECT_GT(boxOf(*picture, glyph).width, 0) << "character " << glyph + 31 << " has no ink";
        EXPECT_GT(readFontMetric(*picture, glyph, 4), 0);
    }
    expectCleanAtlas(*picture);
}

TEST_P(BuiltInFontTest, readsBackThroughTheGamesImageLoader) {
    const auto picture = makeBuiltInFontPicture(GetParam());
    ASSERT_TRUE(picture);
    const auto file = encodePng({picture->width, picture->height, PngColourType::greyAlpha, picture->pixels});
    ASSERT_TRUE(file);

    const std::string bytes(file->begin(), file->end());
    // Each request for "font" gets a fresh stream over the same bytes, and any other name is
    // answered as a missing file.
    const auto image = loadRgbaImage("font", [&](const std::string& name) -> std::unique_ptr<std::istream> {
        if (name != "font") return nullptr;
        return std::make_unique<std::istringstream>(bytes);
    });
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, picture->width);
    ASSERT_EQ(image->height, picture->height);
    // Grey and alpha arrive as red, green, blue and alpha, in the same row order.
    for (std::size_t i = 0; i < picture->pixels.size() / 2; ++i) {
        // Pixel 3, for example, compares bytes 12 and 15 of the loaded image with bytes 6 and 7 of
        // the picture.
        ASSERT_EQ(image->pixels[4 * i], picture->pixels[2 * i]) << i;
        ASSERT_EQ(image->pixels[4 * i + 3], picture->pixels[2 * i + 1]) << i;
    }
}

// The font's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllFonts, BuiltInFontTest,
                         testing::ValuesIn(builtInFonts().begin(), builtInFonts().end()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlak::datagen
