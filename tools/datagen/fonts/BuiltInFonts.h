#pragma once

/// The game's six built-in fonts: which system font each is made from, and at what size.
///
/// The message panel draws "fixedmr" 7 pixels and "fixedbr" 11 pixels high, one line every 7 or
/// 11 pixels, so their ascent plus descent is exactly that. The other four are drawn up to a tenth
/// of the window's height (menu titles), so they are made as large as their atlas allows: the
/// largest height up to the one a 1080-line window shows unmagnified.

#include "FontPicture.h"

#include <optional>
#include <span>
#include <string_view>

namespace vorlak::datagen {

enum class FontSource { outline, bitmap };

struct BuiltInFont {
    std::string_view name; ///< picture name, without extension
    const char* file;
    FontSource source;
    int size; ///< outline: the largest font height tried, in pixels; bitmap: rows of leading added above
    int monospacedHeight; ///< the exact height a monospaced font must have, or 0
};

std::span<const BuiltInFont> builtInFonts();

/// The font's picture: a bitmap font at its own size, an outline font at the largest height whose
/// glyphs fit the atlas.
std::optional<FontPicture> makeBuiltInFontPicture(const BuiltInFont& font);

} // namespace vorlak::datagen
