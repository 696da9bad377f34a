#pragma once

/// The layout that menus and help pages share: a column of rows placed down from the top of the
/// window, every size a fraction of the window height, so that a menu is a table of rows.

#include "vorlak/menus/HUDuiWidget.h"

#include <memory>
#include <span>
#include <vector>

namespace vorlak {

/// One row's font, as a fraction of the window height, and the gap under it in lines.
struct MenuRowStyle {
    float fontHeight = 1.0f / 30.0f;
    float gapLines = 0.0f;
};

/// Where a column of rows starts and how wide its labels are, as fractions of the window.
struct MenuColumn {
    float left = 0.5f;
    float top = 0.9f;
    float labelWidth = 0.0f;
};

/// Sizes and places controls[first, first + styles.size()) one row under another, each in the style
/// of its row, and returns the base line under the last row.
float layoutMenuRows(std::vector<std::unique_ptr<HUDuiWidget>>& controls, std::size_t first,
                     std::span<const MenuRowStyle> styles, const MenuColumn& column, int width, int height);

} // namespace vorlak
