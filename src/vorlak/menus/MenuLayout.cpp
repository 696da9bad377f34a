/*
 * Turns shares of the window size into font sizes and pixel positions for headings and columns of
 * rows. Each font is sized before it is measured, because text widths and line heights follow from
 * the size just set. Both kinds of column end in placeRows, which does the stepping, and y falls
 * from row to row. Nothing is kept between calls, so a resize repeats the whole layout.
 */
#include "vorlak/menus/MenuLayout.h"

#include <algorithm>
#include <vector>

namespace vorlak {

namespace {

/// The base line of a line set `lines` of its own font heights under the line `above`, lowered where
/// that would bring its ascent into the other's descent. Both fonts are sized already.
float baseLineUnder(const HUDuiWidget& above, const HUDuiWidget& line, float lines) {
    const OpenGLTexFont& font = line.getFont();
    const float spaced = above.getY() - lines * font.getHeight();
    // The ascent and descent count only when both fonts are valid; otherwise the plain spacing
    // stands.
    if (!font.isValid() || !above.getFont().isValid()) return spaced;
    // A tenth of the line's height keeps the two apart where they would touch.
    const float clear =
        above.getY() - above.getFont().getDescent() - font.getAscent() - 0.1f * font.getHeight();
    // y grows upwards, so the smaller value is the lower line. With the title at 500, its descent
    // 5, and a line of height 20 and ascent 15 set one line under it, spaced is 480 and clear is
    // 478, so 478 wins.
    return std::min(spaced, clear);
}

} // namespace

float sizeFont(HUDuiWidget& control, float share, int height) {
    const float size = share * static_cast<float>(height);
    control.setFontSize(size, size);
    return control.getFont().getHeight();
}

void centreCaption(HUDuiCaption& caption, float centreX) {
    caption.setPosition(centreX - caption.getFont().getStringWidth(caption.getString()) / 2.0f,
                        caption.getY());
}

TitlePlacement placeHeading(HUDuiCaption& title, HUDuiCaption* hint, const MenuHeading& heading, int width,
                            int height) {
    const auto windowWidth = static_cast<float>(width);
    TitlePlacement placed;
    placed.fontHeight = sizeFont(title, heading.titleFont, height);
    placed.textWidth = title.getFont().getStringWidth(title.getString());
    title.setPosition((windowWidth - placed.textWidth) / 2.0f,
                      static_cast<float>(height) - placed.fontHeight);
    if (hint == nullptr || heading.hintFont <= 0.0f) return placed;

    const float line = sizeFont(*hint, heading.hintFont, height);
    const float y = heading.clearOfTitle ? baseLineUnder(title, *hint, heading.hintLines)
                                         : title.getY() - heading.hintLines * line;
    // The y must be set before centring, since centreCaption takes it back from the caption.
    hint->setPosition(hint->getX(), y);
    if (heading.hintPlace == HintPlace::Centred)
        centreCaption(*hint, windowWidth / 2.0f);
    else
        hint->setPosition((windowWidth + line) / 2.0f, y);
    return placed;
}

float placeRows(MenuControls& controls, std::size_t first, std::span<const MenuRowStyle> rows,
                const RowColumn& column, int height) {
    const auto windowHeight = static_cast<float>(height);
    float y = column.top;
    // Stops at the shorter of the two, so styles beyond the last control are ignored.
    for (std::size_t row = 0; row < rows.size() && first + row < controls.size(); ++row) {
        HUDuiWidget& control = *controls[first + row];
        const MenuRowStyle& style = rows[row];
        const float size = style.fontHeight * windowHeight;
        control.setFontSize(size, size);
        control.setLabelWidth(column.labelWidth);
        // A column without a step of its own steps by the font's line spacing, once it is sized; a
        // row is its font size otherwise.
        float step = column.step;
        if (step <= 0.0f) step = control.getFont().isValid() ? control.getFont().letterSpacing() : size;
        y -= style.gapBefore * windowHeight;
        // With top 900, step 30 and no gaps, two rows stand at 870 and 840 here, but at 900 and
        // 870 when stepping after. Both return 840, which can serve as the top of a further column
        // of the same stepping.
        if (column.stepping == RowStepping::BeforePlacing) {
            y -= step;
            control.setPosition(column.x, y);
            y -= style.gapAfter * windowHeight;
        } else {
            control.setPosition(column.x, y);
            y -= step + style.gapAfter * windowHeight;
        }
    }
    return y;
}

void placeRowColumns(MenuControls& controls, std::size_t first, std::span<const std::size_t> rowsPerColumn,
                     std::span<const float> columnX, float fontShare, RowColumn column, int height) {
    if (first >= controls.size()) return;
    // Filled in here because placeRows would take a step of 0 as the font's line spacing, not its
    // height. The column is a copy, so the caller's stays as it was.
    if (column.step <= 0.0f) column.step = sizeFont(*controls[first], fontShare, height);
    std::size_t start = first;
    for (std::size_t c = 0; c < rowsPerColumn.size() && c < columnX.size(); ++c) {
        const std::vector<MenuRowStyle> rows(rowsPerColumn[c], MenuRowStyle{fontShare});
        column.x = columnX[c];
        placeRows(controls, start, rows, column, height);
        // Moves on by the full count even when the controls ran out; placeRows then finds no row
        // to place.
        start += rowsPerColumn[c];
    }
}

float layoutMenuRows(MenuControls& controls, std::size_t first, std::span<const MenuRowStyle> styles,
                     const MenuColumn& column, int width, int height) {
    const RowColumn place{.x = column.left * static_cast<float>(width),
                          .top = column.top * static_cast<float>(height),
                          .step = 0.0f,
                          .stepping = RowStepping::BeforePlacing,
                          .labelWidth = column.labelWidth * static_cast<float>(width)};
    return placeRows(controls, first, styles, place, height);
}

} // namespace vorlak
