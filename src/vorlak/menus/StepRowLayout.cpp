/*
 * Turns fractions of the window height into pixel positions; y grows upward, so a running base
 * line shrinks with each row placed.
 */
#include "vorlak/menus/StepRowLayout.h"

namespace vorlak {

TitlePlacement placeTitle(HUDuiCaption& title, int width, int height, float fontHeight) {
    const float size = fontHeight * static_cast<float>(height);
    title.setFontSize(size, size);
    TitlePlacement placed;
    // Measured after the resize, because the text's width depends on the font size.
    placed.textWidth = title.getFont().getStringWidth(title.getString());
    placed.fontHeight = title.getFont().getHeight();
    title.setPosition((static_cast<float>(width) - placed.textWidth) / 2.0f,
                      static_cast<float>(height) - placed.fontHeight);
    return placed;
}

float layoutStepRows(std::vector<std::unique_ptr<HUDuiWidget>>& controls, std::size_t first,
                     std::span<const StepRowStyle> rows, float x, float y, float step, int height) {
    const auto windowHeight = static_cast<float>(height);
    // Ends when either the styles or the controls run out, so a short control list is never
    // overrun.
    for (std::size_t row = 0; row < rows.size() && first + row < controls.size(); ++row) {
        HUDuiWidget& control = *controls[first + row];
        const StepRowStyle& style = rows[row];
        const float size = style.fontHeight * windowHeight;
        control.setFontSize(size, size);
        y -= style.gapBefore * windowHeight;
        control.setPosition(x, y);
        // With step 30, height 600 and gapAfter 0.05, y drops by 60 here, whatever the row's font
        // size.
        y -= step + style.gapAfter * windowHeight;
    }
    return y;
}

void centreCaption(HUDuiCaption& caption, float centerX) {
    caption.setPosition(centerX - caption.getFont().getStringWidth(caption.getString()) / 2.0f,
                        caption.getY());
}

} // namespace vorlak
