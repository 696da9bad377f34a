/*
 * Turns a font file into a RasterFont by way of FreeType. Both public functions open the file,
 * settle on a size, take the font's metrics from the face at that size and then render the
 * characters one after another. Each rendered glyph is copied out of FreeType's slot at once,
 * because the next load overwrites it. Any failure gives an empty result, and the library and face
 * are released on every path.
 */
#include "FontRaster.h"

#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vorlak::datagen {

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// The order of the members matters: they are destroyed in reverse, so the face is closed first.
// FT_Done_FreeType also frees the faces still open, and closing one after that would free it
// twice.
struct OpenFace {
    Library library;
    Face face;
};

std::optional<OpenFace> openFace(const std::filesystem::path& file) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return std::nullopt;
    // From here on the library has an owner, so the early return below releases it.
    OpenFace open{Library(rawLibrary), nullptr};
    FT_Face rawFace = nullptr;
    if (FT_New_Face(rawLibrary, file.string().c_str(), 0, &rawFace) != 0) {
        std::fprintf(stderr, "vorlak-datagen: cannot read the font %s\n", file.string().c_str());
        return std::nullopt;
    }
    open.face = Face(rawFace);
    return open;
}

// Rounds FreeType's 26.6 fixed point, 64 units to a pixel, to the nearest whole pixel: 95 gives 1
// and 96 gives 2.
int roundedPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

/// The glyph FreeType rendered last, as 0..255 coverage.
RasterGlyph takeGlyph(FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    RasterGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = roundedPixels(slot->advance.x);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        // Rows are stepped by pitch, not by width, since FreeType may pad them and packs eight
        // monochrome pixels into a byte.
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            std::uint8_t value = 0;
            // The leftmost pixel is the highest bit: x = 10 is read from byte 1 with the mask
            // 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (line[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
            else
                value = line[x];
            glyph.coverage[static_cast<std::size_t>(row) * glyph.width + x] = value;
        }
    }
    return glyph;
}

// Appends the glyphs in character order, so a glyph's index is its character minus
// kFontFirstCharacter. This holds only if font.glyphs is empty at the start. On failure the font
// is left half filled, and both callers drop it.
bool renderCharacters(FT_Face face, FT_Int32 loadFlags, RasterFont& font) {
    for (int c = kFontFirstCharacter; c < kFontFirstCharacter + kFontCharacterCount; ++c) {
        // Index 0 is the font's placeholder glyph, which FT_Load_Char would render without an
        // error, so it has to be ruled out first.
        if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, loadFlags) != 0) {
            std::fprintf(stderr, "vorlak-datagen: the font %s lacks the character '%c'\n", face->family_name,
                         c);
            return false;
        }
        font.glyphs.push_back(takeGlyph(face->glyph));
    }
    return true;
}

} // namespace

std::optional<RasterFont> rasteriseOutlineFont(const std::filesystem::path& file, int fontHeight) {
    auto open = openFace(file);
    if (!open) return std::nullopt;
    FT_Face face = open->face.get();
    if (!FT_IS_SCALABLE(face)) return std::nullopt;

    RasterFont font;
    font.smooth = true;
    // Tries sizes upwards from half the wanted height, for 64 from 32 on, and gives up once the
    // size exceeds the height itself.
    for (int pixels = fontHeight / 2;; ++pixels) {
        if (pixels > fontHeight || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) return std::nullopt;
        font.ascent = roundedPixels(face->size->metrics.ascender);
        // FreeType gives the descender as a negative number below the baseline, while descent
        // counts downwards.
        font.descent = -roundedPixels(face->size->metrics.descender);
        if (font.ascent + font.descent >= fontHeight) break;
    }
    font.lineSpacing = roundedPixels(face->size->metrics.height);
    // Hinting buys nothing at these sizes and would bend the shapes away from their design.
    if (!renderCharacters(face, FT_LOAD_RENDER | FT_LOAD_NO_HINTING, font)) return std::nullopt;
    return font;
}

std::optional<RasterFont> rasteriseBitmapFont(const std::filesystem::path& file, int extraAscent) {
    auto open = openFace(file);
    if (!open) return std::nullopt;
    FT_Face face = open->face.get();
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) return std::nullopt;

    RasterFont font;
    font.ascent = roundedPixels(face->size->metrics.ascender) + extraAscent;
    font.descent = -roundedPixels(face->size->metrics.descender);
    font.lineSpacing = font.ascent + font.descent;
    if (!renderCharacters(face, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, font)) return std::nullopt;
    return font;
}

} // namespace vorlak::datagen
