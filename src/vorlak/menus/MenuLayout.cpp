#include "vorlak/menus/MenuLayout.h"

namespace vorlak {

float layoutMenuRows(std::vector<std::unique_ptr<HUDuiWidget>>& controls, std::size_t first,
                     std::span<const MenuRowStyle> styles, const MenuColumn& column, int width, int height) {
    const float windowWidth = static_cast<float>(width);
    const float windowHeight = static_cast<float>(height);
    const float x = column.left * windowWidth;
    float y = column.top * windowHeight;
    for (std::size_t row = 0; row < styles.size() && first + row < controls.size(); ++row) {
        HUDuiWidget& control = *controls[first + row];
        const float fontSize = styles[row].fontHeight * windowHeight;
        control.setFontSize(fontSize, fontSize);
        control.setLabelWidth(column.labelWidth * windowWidth);
        // The font's own line spacing, once it is sized; a row is its font height otherwise.
        const float line = control.getFont().isValid() ? control.getFont().letterSpacing() : fontSize;
        y -= line;
        control.setPosition(x, y);
        y -= styles[row].gapLines * line;
    }
    return y;
}

} // namespace vorlak
