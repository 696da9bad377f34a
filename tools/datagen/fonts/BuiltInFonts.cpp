#include "BuiltInFonts.h"

#include "FontFiles.h"
#include "FontRaster.h"

#include <array>

namespace vorlak::datagen {

namespace {

constexpr int kTitleFontHeight = 112;

constexpr std::array kBuiltInFonts{
    BuiltInFont{"timesbr", fontfiles::kSerifBold, FontSource::outline, kTitleFontHeight, 0},
    BuiltInFont{"timesbi", fontfiles::kSerifBoldItalic, FontSource::outline, kTitleFontHeight, 0},
    BuiltInFont{"helvbr", fontfiles::kSansBold, FontSource::outline, kTitleFontHeight, 0},
    BuiltInFont{"helvbi", fontfiles::kSansBoldItalic, FontSource::outline, kTitleFontHeight, 0},
    // 5 x 7 cells: ascent 6, descent 1, lines touching as the panel stacks them.
    BuiltInFont{"fixedmr", fontfiles::kFixedSmall, FontSource::bitmap, 0, 7},
    // 6 x 10 bold cells with one row of leading on top.
    BuiltInFont{"fixedbr", fontfiles::kFixedBold, FontSource::bitmap, 1, 11},
};

} // namespace

std::span<const BuiltInFont> builtInFonts() { return kBuiltInFonts; }

std::optional<FontPicture> makeBuiltInFontPicture(const BuiltInFont& font) {
    if (font.source == FontSource::bitmap) {
        const auto raster = rasteriseBitmapFont(font.file, font.size);
        return raster ? makeFontPicture(*raster) : std::nullopt;
    }
    // Smaller heights until the glyphs fit; below half the height the font is not worth having.
    for (int height = font.size; height >= font.size / 2; --height) {
        const auto raster = rasteriseOutlineFont(font.file, height);
        if (!raster) return std::nullopt;
        if (auto picture = makeFontPicture(*raster)) return picture;
    }
    return std::nullopt;
}

} // namespace vorlak::datagen
