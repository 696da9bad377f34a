/*
 * Stores the caption's text untranslated and works out the shown string at each draw or
 * measurement, so a change of catalogue appears without setting the text again. As a control it
 * only passes the focus on and keeps typed characters from going further.
 */
#include "vorlak/menus/HUDuiCaption.h"

#include "config/TranslationCatalog.h"
#include "ogl/OpenGl.h"

namespace vorlak {

void HUDuiCaption::setString(std::string_view newText, const std::vector<std::string>* newParameters) {
    text = newText;
    if (newParameters) parameters = *newParameters;
    fontChanged();
}

std::string HUDuiCaption::getString() const {
    if (!parameters) return localText(text);
    const TranslationCatalog* catalog = TranslationCatalogSet::getCurrent();
    if (catalog) return catalog->formatMessage(text, *parameters);
    // Without a catalogue the placeholders are filled all the same, never read as a format.
    std::string filled;
    // With the parameters "a" and "b", "{1} of {2}" gives "a of b". "{3}" is then out of range and
    // vanishes, while "{}" and "{x}" are copied as they stand. The limit of six digits keeps stoul
    // within its range.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1 && close - i - 1 <= 6 &&
            text.find_first_not_of("0123456789", i + 1) == close) {
            const std::size_t number = std::stoul(text.substr(i + 1, close - i - 1));
            if (number >= 1 && number <= parameters->size()) filled += (*parameters)[number - 1];
            i = close;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

bool HUDuiCaption::handleKeyPress(const KeyEvent& key) {
    if (key.character == 0) return walkFocus(key.code);
    if (key.character == KeyCharacters::Tab) {
        focusNext();
        return true;
    }
    // Typed characters count as taken though they do nothing; Enter and Escape are left for the
    // caller.
    return key.character != KeyCharacters::Enter && key.character != KeyCharacters::Escape;
}

bool HUDuiCaption::handleKeyRelease(const KeyEvent&) { return false; }

void HUDuiCaption::drawContent() {
    if (!getFont().isValid()) return;
    setTextColor();
    if (dimUnfocused && !hasFocus()) glColor3f(0.4f, 0.4f, 0.4f);
    getFont().drawString(getString(), getX(), getY(), 0.0f);
}

float HUDuiCaption::contentWidth() const {
    return getFont().isValid() ? getFont().getStringWidth(getString()) : 0.0f;
}

} // namespace vorlak
