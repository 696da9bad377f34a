#pragma once

/// Layout shared by menus whose rows stand on one rhythm: a title centred at the top of the window,
/// then a column of rows one step apart whatever each row's own font, with extra room opened
/// between groups of rows. Sizes are fractions of the window height, so a menu is a table of rows.

#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiWidget.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace vorlak {

/// One row: its font, and the extra room above and below it, each a fraction of the window height.
struct StepRowStyle {
    float fontHeight = 1.0f / 24.0f;
    float gapBefore = 0.0f;
    float gapAfter = 0.0f;
};

/// Where a centred title landed.
struct TitlePlacement {
    float textWidth = 0.0f;  ///< width of its translated text
    float fontHeight = 0.0f; ///< its font height in pixels
};

/// Sizes the title's font to a fraction of the window height, centres its text across the window
/// and stands it one font height below the top.
TitlePlacement placeTitle(HUDuiCaption& title, int width, int height, float fontHeight);

/// Sizes and places controls[first, first + rows.size()) at x, the first on base line y and each
/// next one `step` pixels lower plus the gaps of the rows. Returns the base line a next row would
/// take.
float layoutStepRows(std::vector<std::unique_ptr<HUDuiWidget>>& controls, std::size_t first,
                     std::span<const StepRowStyle> rows, float x, float y, float step, int height);

/// Centres a caption's translated text on x, keeping its base line: for status lines whose text
/// changes.
void centreCaption(HUDuiCaption& caption, float centerX);

} // namespace vorlak
