#pragma once

/// The layout that menus and help pages share, so that a menu is a table of rows: a heading (a
/// title centred at the top of the window with an optional help line under it), then columns of
/// rows placed down from a base line. Font sizes are shares of the window height; positions are
/// window pixels from the bottom left.

#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiWidget.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace vorlak {

using MenuControls = std::vector<std::unique_ptr<HUDuiWidget>>;

/// Sizes a control's font square to a share of the window height; returns its font height.
float sizeFont(HUDuiWidget& control, float share, int height);

/// Centres a caption's translated text on x, keeping its base line: for titles and for status
/// lines, centred again whenever their text changes.
void centreCaption(HUDuiCaption& caption, float centreX);

/// Where the help line under a title stands across the window.
enum class HintPlace {
    Centred,      ///< its text centred
    RightOfCentre ///< its text starts half a line right of the centre, its label ends left of it
};

/// A menu's heading: the title's font, and the help line's (none when its font share is 0).
struct MenuHeading {
    float titleFont = 1.0f / 10.0f;
    float hintFont = 0.0f;
    /// The help line's base line stands this many of its own font heights under the title's.
    float hintLines = 0.0f;
    HintPlace hintPlace = HintPlace::Centred;
    /// Lowered further where its ascent would come into the title's descent.
    bool clearOfTitle = false;
};

/// Where a title landed.
struct TitlePlacement {
    float textWidth = 0.0f;  ///< width of its translated text
    float fontHeight = 0.0f; ///< its font height in pixels
};

/// The shared first step of every menu's layout: the title centred one font height below the top of
/// the window, then the help line, when there is one, under it.
TitlePlacement placeHeading(HUDuiCaption& title, HUDuiCaption* hint, const MenuHeading& heading, int width,
                            int height);

/// One row's font and the extra room above and below it, each a share of the window height.
struct MenuRowStyle {
    float fontHeight = 1.0f / 30.0f;
    float gapBefore = 0.0f;
    float gapAfter = 0.0f;
};

/// Whether a column steps down after placing each row, so that its first row stands on the top
/// base line, or before, so that the rows hang one step under it.
enum class RowStepping { AfterPlacing, BeforePlacing };

/// A column of rows in window pixels.
struct RowColumn {
    float x = 0.0f;   ///< labels end and values start here
    float top = 0.0f; ///< the base line the column starts from
    /// From one base line to the next; 0 steps by each row's own font line spacing.
    float step = 0.0f;
    RowStepping stepping = RowStepping::AfterPlacing;
    float labelWidth = 0.0f; ///< the least room kept for the labels
};

/// Sizes and places controls[first, first + rows.size()), each in its row's style, down the
/// column; returns the base line a next row would take.
float placeRows(MenuControls& controls, std::size_t first, std::span<const MenuRowStyle> rows,
                const RowColumn& column, int height);

/// Rows of one font share in columns side by side, all starting on the column's top: column c holds
/// the next rowsPerColumn[c] controls from first and stands at x = columnX[c]. A column step of 0
/// stands the rows one font height apart, the height of the first row's font at that share.
void placeRowColumns(MenuControls& controls, std::size_t first, std::span<const std::size_t> rowsPerColumn,
                     std::span<const float> columnX, float fontShare, RowColumn column, int height);

/// The same column with its place as shares of the window: x at left of the width, the top at top
/// of the height, the labels' room labelWidth of the width.
struct MenuColumn {
    float left = 0.5f;
    float top = 0.9f;
    float labelWidth = 0.0f;
};

/// Rows that hang under the column's top, each stepping down by its own font's line spacing.
float layoutMenuRows(MenuControls& controls, std::size_t first, std::span<const MenuRowStyle> styles,
                     const MenuColumn& column, int width, int height);

} // namespace vorlak
