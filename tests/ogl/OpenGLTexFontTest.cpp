/*
 * Builds tiny font pictures in memory and checks what OpenGLTexFont makes of them: whether a
 * picture is accepted, which size and string width come out, and which pixels a drawn text lights.
 * A test fills a FontPicture, calls font() for a fresh font, sets its size and then measures it or
 * draws through drawAndRead. That helper leaves its frame in place, so the readPixel calls after
 * it look at the same picture. The texture filter is global state, so the test that changes it
 * sets 6 again.
 */
#include "ogl/OpenGLTexFont.h"
#include "GlTestWindow.h"
#include "ogl/AnsiText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::GlTest;
using testing_support::isBlack;
using testing_support::Pixel;
using testing_support::readPixel;
using testing_support::startPixelFrame;

/// A font picture of 64 x 44 pixels: metrics in the bottom 28 rows, a 64 x 16 atlas above them.
/// Only 'A' has a shape: an 8 x 10 block at the atlas origin.
class FontPicture {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 44;

    // Glyph 0 holds values for the whole font, because characters start at ' ' - 31 = 1. The
    // defaults make a font of 12 + 4 = 16 pixels, so size 16 draws it unscaled.
    FontPicture(int ascent = 12, int descent = 4) {
        setMetric(0, 0, ascent);
        setMetric(0, 1, descent);
        setMetric(0, 2, 18);
        setGlyph(' ', 0, 0, 0, 0, 5);
        setGlyph('A', 8, 10, 0, 0, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) {
                at(x, 28 + y)[0] = 255;
                at(x, 28 + y)[3] = 255;
            }
    }

    void setGlyph(char c, int width, int height, int atlasX, int atlasY, int advance) {
        const int glyph = c - 31;
        for (const auto& [metric, value] :
             {std::pair{0, width}, {1, height}, {2, atlasX}, {3, atlasY}, {4, advance}, {5, 1}, {6, 0}})
            setMetric(glyph, metric, value);
    }

    void setMetric(int glyph, int metric, int value) {
        const int column = glyph < 64 ? glyph : glyph - 64;
        // A value takes two rows, so seven metrics fill 14 rows, and glyphs from 64 on reuse the
        // columns 14 rows further on. The advance of 'A', glyph 34, lies in column 34, rows 8 and
        // 9; that of 'a', glyph 66, would lie in column 2, rows 22 and 23.
        const int row = glyph < 64 ? 2 * metric : 14 + 2 * metric;
        // The high byte goes first, in the red channel. A negative value keeps its 16-bit pattern:
        // -4 becomes 0xFFFC, stored as 255 and 252.
        const auto bits = static_cast<std::uint16_t>(value);
        at(column, row)[0] = static_cast<std::uint8_t>(bits >> 8);
        at(column, row + 1)[0] = static_cast<std::uint8_t>(bits & 0xFF);
    }

    OpenGLTexFont font() const { return OpenGLTexFont(kWidth, kHeight, pixels); }

private:
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4]; }
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 4, 0);
};

using FontGl = GlTest;

TEST_F(FontGl, BadPicturesGiveAnEmptyFont) {
    EXPECT_TRUE(FontPicture().font().isValid());
    EXPECT_FALSE(OpenGLTexFont().isValid());
    FontPicture outside;
    outside.setGlyph('A', 8, 10, 60, 0, 10); // reaches past the atlas's right edge
    EXPECT_FALSE(outside.font().isValid());
    FontPicture tooHigh;
    tooHigh.setGlyph('B', 4, 4, 0, 14, 5); // past the atlas's top
    EXPECT_FALSE(tooHigh.font().isValid());
    FontPicture negative;
    negative.setGlyph('C', -4, 4, 0, 0, 5);
    EXPECT_FALSE(negative.font().isValid());
    EXPECT_FALSE(FontPicture(0, 0).font().isValid()); // no height to normalise by
    // The buffer has the full 32 * 44 * 4 bytes, so a wrong length is not why this picture is
    // refused.
    const std::vector<std::uint8_t> narrow(32 * 44 * 4, 0);
    EXPECT_FALSE(OpenGLTexFont(32, 44, narrow).isValid());
}

TEST_F(FontGl, SmallFontsScaleByWholeSteps) {
    struct Case {
        int ascent, descent;
        float asked, size;
    };
    // The 12-pixel font falls back to 12 when asked for 20 or 5 but takes 30 as asked, while the
    // 16-pixel font takes 20 unchanged.
    for (const auto& [ascent, descent, asked, size] :
         {Case{9, 3, 20, 12}, Case{9, 3, 30, 30}, Case{9, 3, 5, 12}, Case{12, 4, 20, 20}}) {
        OpenGLTexFont font = FontPicture(ascent, descent).font();
        font.setSize(asked, asked);
        EXPECT_EQ(font.getWidth(), size) << ascent + descent << " asked " << asked;
        EXPECT_EQ(font.getHeight(), size);
    }
}

TEST_F(FontGl, MeasuresOnlyWhatIsDrawn) {
    OpenGLTexFont font = FontPicture().font();
    font.setSize(32, 32);
    const std::string red(ColorStrings[1]);
    // Size 32 on a 16-pixel font doubles everything: two advances of 10 give 40. The ascent of 12
    // becomes 24 and the descent of 4 becomes 8, which puts the baseline offset at -8.
    EXPECT_FLOAT_EQ(font.getStringWidth("AA"), 2 * 10 * 2.0f);
    EXPECT_FLOAT_EQ(font.getStringWidth(red + "AA"), font.getStringWidth("AA"));
    EXPECT_FLOAT_EQ(font.getStringWidth("A\033[31xA \t"), font.getStringWidth("AA ")); // 'x' is taken
    EXPECT_FLOAT_EQ(font.getStringWidth("A\033"), font.getStringWidth("A"));
    EXPECT_FLOAT_EQ(font.getAscent(), 24.0f);
    EXPECT_FLOAT_EQ(font.baselineOffset(), (8.0f - 24.0f) / 2.0f);
}

/// Draws at (10, 20) with the font at its own size: 'A' covers x 11..18 and y 20..29.
Pixel drawAndRead(const OpenGLTexFont& font, const std::string& text, int x, int y) {
    startPixelFrame();
    glColor3f(1.0f, 1.0f, 1.0f);
    font.draw(text, 10.0f, 20.0f, 0.0f);
    // Put the draw state back before reading, so that one drawing's state does not carry over into
    // the next.
    DrawState::resetAll();
    return readPixel(x, y);
}

TEST_F(FontGl, DrawsGlyphsInTheirPlaceAndColour) {
    OpenGLTexFont font = FontPicture().font();
    font.setSize(16, 16);
    font.setColor(1, {1.0f, 0.0f, 0.0f});
    const std::string red(ColorStrings[1]);

    EXPECT_EQ(drawAndRead(font, "A", 14, 25), (Pixel{255, 255, 255, 255}));
    // Column 19 and row 30 are the first ones past the glyph, and column 10 is the last one before
    // it. With the lit corner at (11, 20), these checks catch a shift of a single pixel.
    EXPECT_TRUE(isBlack(readPixel(11 + 8, 25)));
    EXPECT_TRUE(isBlack(readPixel(14, 30)));
    EXPECT_FALSE(isBlack(readPixel(11, 20)));
    EXPECT_TRUE(isBlack(readPixel(10, 20)));

    EXPECT_EQ(drawAndRead(font, red + "A", 14, 25), (Pixel{255, 0, 0, 255}));
    const Pixel grey = drawAndRead(font, "\033[0mA", 14, 25);
    EXPECT_NEAR(grey[0], 128, 2);
    EXPECT_EQ(grey[0], grey[2]);
    EXPECT_EQ(drawAndRead(font, "\033[31xA", 14, 25), (Pixel{255, 255, 255, 255})); // abandoned
    EXPECT_EQ(drawAndRead(font, " A", 14 + 5, 25), (Pixel{255, 255, 255, 255})); // after the space's advance
    EXPECT_EQ(drawAndRead(font, "A\033", 14, 25), (Pixel{255, 255, 255, 255}));

    // Colour and underline together: the glyph stays red, the line one pixel below the baseline is
    // cyan and one pixel longer than the advance. The line lies on a pixel edge, so the driver may
    // draw it in the row on either side.
    setUnderlineColorMode(0);
    EXPECT_EQ(drawAndRead(font, "\033[31;4mA", 14, 25), (Pixel{255, 0, 0, 255}));
    // Take row 18 only if row 19 stayed black. The last check on this line then wants the next row
    // down black as well, so the line is one pixel thick in either case.
    const int row = isBlack(readPixel(15, 19)) ? 18 : 19;
    const Pixel line = readPixel(15, row);
    EXPECT_NEAR(line[1], 204, 2);
    EXPECT_NEAR(line[0], 128, 2);
    // The line starts at x 10 and is 10 + 1 pixels long, so pixel 20 is lit; 22 is surely beyond
    // its end.
    EXPECT_FALSE(isBlack(readPixel(20, row)));
    EXPECT_TRUE(isBlack(readPixel(22, row)));
    EXPECT_TRUE(isBlack(readPixel(15, row == 18 ? 17 : 18)));
    EXPECT_EQ(getUnderlineColorMode(), "0");
}

TEST_F(FontGl, BlinkingPulsesBetweenHalfAndFullBrightness) {
    // The factor is 1 at time 0, 0.5 at 0.125 and 1 again at 0.25. It scales the channels alike:
    // at 0.125 the colour (1, 0.5, 0) becomes (0.5, 0.25, 0).
    for (const auto& [time, factor] : {std::pair{0.0f, 1.0f}, std::pair{0.125f, 0.5f},
                                       std::pair{0.0625f, 0.75f}, std::pair{0.25f, 1.0f}}) {
        const auto color = OpenGLTexFont::getPulseColor({1.0f, 0.5f, 0.0f}, time);
        EXPECT_FLOAT_EQ(color[0], factor) << time;
        EXPECT_FLOAT_EQ(color[1], 0.5f * factor) << time;
    }
}

TEST_F(FontGl, WithoutTexturingBitmapsDrawOnePixelRightAndUp) {
    OpenGLTexFont font = FontPicture().font();
    font.setSize(16, 16);
    // The filter is changed after the font was made, so drawing has to follow the current setting.
    // The block then covers x 12..19 and y 21..30 instead of 11..18 and 20..29.
    Texture::setFilter(0);
    drawAndRead(font, "A", 0, 0);
    Texture::setFilter(6);
    EXPECT_FALSE(isBlack(readPixel(19, 29)));
    EXPECT_FALSE(isBlack(readPixel(12, 21)));
    EXPECT_TRUE(isBlack(readPixel(11, 20)));
    EXPECT_TRUE(isBlack(readPixel(20, 25)));
    EXPECT_TRUE(isBlack(readPixel(15, 31)));
}

TEST_F(FontGl, AMissingOptionalFontIsEmpty) {
    // Must live until the end of the test, so that both lookups run in a folder without font
    // files.
    const testing_support::EmptyWorkingFolder withoutData;
    EXPECT_FALSE(getFont(2, false).isValid());
    EXPECT_FALSE(getFont(9, false).isValid());
}

} // namespace
} // namespace vorlak
