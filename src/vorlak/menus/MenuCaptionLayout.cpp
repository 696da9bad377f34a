/*
 * Centres single captions and finds the base line for a line under another; text is measured at
 * its font's current size, so sizing comes first.
 */
#include "vorlak/menus/MenuCaptionLayout.h"

#include <algorithm>

namespace vorlak {

void centreCaptionAcross(HUDuiCaption& caption, float fontSize, float y, int windowWidth) {
    caption.setFontSize(fontSize, fontSize);
    caption.setPosition(caption.getX(), y);
    recentreCaptionAcross(caption, windowWidth);
}

void recentreCaptionAcross(HUDuiCaption& caption, int windowWidth) {
    const float textWidth = caption.getFont().getStringWidth(caption.getString());
    caption.setPosition((static_cast<float>(windowWidth) - textWidth) / 2.0f, caption.getY());
}

float baseLineUnder(const HUDuiWidget& above, const HUDuiWidget& line, float lines) {
    const OpenGLTexFont& font = line.getFont();
    const float spaced = above.getY() - lines * font.getHeight();
    if (!font.isValid() || !above.getFont().isValid()) return spaced;
    // A tenth of the line's height keeps the two apart where they would touch.
    const float clear =
        above.getY() - above.getFont().getDescent() - font.getAscent() - 0.1f * font.getHeight();
    // Heights count upwards, so the minimum is the lower line: with spaced at 475 and clear at
    // 472, the line goes to 472.
    return std::min(spaced, clear);
}

} // namespace vorlak
