#pragma once

/// Single lines of text drawn from a font picture, with colour, underline and blinking escapes.
///
/// A font picture holds the glyph metrics in its bottom 28 rows and the glyph atlas above them. Text
/// is drawn as textured quads, or as GL bitmaps while the texture filter is "no". Metrics are
/// normalised by the font height once, so drawing at any size only multiplies; small fonts are
/// drawn only at whole multiples of their size, where they stay sharp. A picture whose metrics do not
/// fit it gives an empty font. Copies share the glyphs. Main thread only.

#include "ogl/DrawState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

class OpenGLTexFont {
public:
    struct TexFontGlyphSet;
    struct TexFontBitmapSet;

    /// An empty font: draws nothing, isValid is false.
    OpenGLTexFont();
    /// A font made from a W x H RGBA picture, bottom row first; the pixels stay the caller's.
    OpenGLTexFont(int width, int height, std::span<const std::uint8_t> rgba);

    bool isValid() const;

    /// Sizes the font so that its height h0 is drawn `width` pixels wide and `height` high.
    void setSize(float width, float height);
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float getAscent() const;
    float getDescent() const;
    /// The distance between lines.
    float letterSpacing() const;
    /// The offset that centres a line vertically on a point.
    float baselineOffset() const;

    /// The colour slots that escape colours 0 to 4 select.
    void setColor(int slot, const std::array<float, 3>& rgb);

    /// The width that the text takes when drawn; escapes and characters outside 32 to 126 take none.
    float getStringWidth(std::string_view text) const;
    /// Draws the text with its baseline starting at (x, y), at depth z, in the current GL colour until
    /// an escape changes it.
    void draw(std::string_view text, float x, float y, float z) const;
    void drawString(std::string_view text, float x, float y, float z) const { draw(text, x, y, z); }

    /// The colour scaled by a triangle wave between half and full brightness, four times a second.
    static std::array<float, 3> getPulseColor(const std::array<float, 3>& color, float time);

private:
    void drawChars(std::string_view text, float x, float y, float z) const;
    std::array<float, 3> escapeColor(int index) const;
    const TexFontBitmapSet& bitmapsForSize() const;

    std::shared_ptr<TexFontGlyphSet> glyphs;
    mutable std::shared_ptr<TexFontBitmapSet> bitmaps;
    float width = 1.0f;
    float height = 1.0f;
    std::array<std::array<float, 3>, 16> colors;
};

/// 0 cyan, 1 grey, anything else the colour of the text.
void setUnderlineColorMode(int mode);
/// "0", "1" or "2".
std::string getUnderlineColorMode();

/// The built-in fonts by index: 0 "timesbr", 1 "timesbi", 2 "helvbr", 3 "helvbi", 4 "fixedmr",
/// 5 "fixedbr".
inline constexpr int kBuiltinFontCount = 6;

/// A built-in font, loaded on first use with the team radar colours in its colour slots 0 to 6.
/// A missing or bad picture gives an empty font, tried again next time, or ends the program when
/// the font is required.
OpenGLTexFont getFont(int index, bool required);

} // namespace vorlak
