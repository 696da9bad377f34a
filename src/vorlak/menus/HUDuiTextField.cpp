/*
 * Edits a string at a cursor that stays between 0 and the text's length, which every insertion,
 * removal and substring here relies on. Key presses go to the special keys first, then Tab and
 * Backspace, then insertion.
 */
#include "vorlak/menus/HUDuiTextField.h"

namespace vorlak {

void HUDuiTextField::setString(std::string_view newText) {
    text = newText;
    cursor = static_cast<int>(text.size());
    fontChanged();
}

// A negative length counts as 0. Cutting "abcdef" to 4 with the cursor at 6 leaves "abcd" and the
// cursor at 4.
void HUDuiTextField::setMaxLength(int n) {
    maxLength = n < 0 ? 0 : n;
    if (text.size() > static_cast<std::size_t>(maxLength)) text.resize(static_cast<std::size_t>(maxLength));
    if (cursor > maxLength) cursor = maxLength;
    fontChanged();
}

void HUDuiTextField::removeBeforeCursor() {
    if (cursor == 0) return;
    text.erase(static_cast<std::size_t>(cursor - 1), 1);
    --cursor;
    fontChanged();
}

bool HUDuiTextField::handleSpecialKey(SpecialKey code) {
    const int length = static_cast<int>(text.size());
    switch (code) {
    case SpecialKey::Home:
        cursor = 0;
        return true;
    case SpecialKey::End:
        cursor = length;
        return true;
    case SpecialKey::LeftArrow:
        if (cursor > 0) --cursor;
        return true;
    case SpecialKey::RightArrow:
        if (cursor < length) ++cursor;
        return true;
    case SpecialKey::Delete:
        // Delete is Backspace one character on.
        if (cursor < length) {
            // In "abc" with the cursor at 1, the cursor goes to 2, "b" is erased and the cursor
            // returns to 1, leaving "ac".
            ++cursor;
            removeBeforeCursor();
        }
        return true;
    default:
        return walkFocus(code);
    }
}

bool HUDuiTextField::handleKeyPress(const KeyEvent& key) {
    // This refuses every key, Tab, Up and Down included, so such a field does not move the focus
    // on by itself.
    if (!editable) return false;
    if (key.character == 0) return handleSpecialKey(key.code);
    if (key.character == KeyCharacters::Tab) {
        focusNext();
        return true;
    }
    if (key.character == KeyCharacters::Backspace) {
        removeBeforeCursor();
        return true;
    }
    // Enter, Escape and other control characters stay available to the caller.
    if (!isPrintableKey(key.character)) return false;
    // A text stored longer than the maximum takes no more either.
    if (text.size() >= static_cast<std::size_t>(maxLength)) return true;
    text.insert(static_cast<std::size_t>(cursor), 1, key.character);
    ++cursor;
    fontChanged();
    return true;
}

// The release of a printable key is taken whatever its press did, even in a full field or one that
// is not editable.
bool HUDuiTextField::handleKeyRelease(const KeyEvent& key) { return isPrintableKey(key.character); }

void HUDuiTextField::drawContent() {
    const OpenGLTexFont& font = getFont();
    if (!font.isValid()) return;
    setTextColor();
    font.drawString(text, getX(), getY(), 0.0f);
    if (hasFocus() && editable) {
        const float offset =
            font.getStringWidth(std::string_view(text).substr(0, static_cast<std::size_t>(cursor)));
        font.drawString("_", getX() + offset, getY(), 0.0f);
    }
}

// The cursor's room is counted without the focus too, so the width does not change as the focus
// comes and goes.
float HUDuiTextField::contentWidth() const {
    const OpenGLTexFont& font = getFont();
    return font.isValid() ? font.getStringWidth(text) + font.getStringWidth("_") : 0.0f;
}

} // namespace vorlak
