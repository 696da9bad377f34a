#pragma once

/// An editable line of text with a cursor: Home, End, Left and Right move it, Backspace and Delete
/// remove, printable characters insert up to the maximum length. The text is drawn as typed,
/// untranslated, with "_" at the cursor while the field has the focus.

#include "vorlak/menus/HUDuiWidget.h"

#include <string>
#include <string_view>

namespace vorlak {

class HUDuiTextField : public HUDuiWidget {
public:
    /// Stored whole, even past the maximum length; the cursor goes to its end.
    void setString(std::string_view text);
    const std::string& getString() const { return text; }
    /// Cuts the text to n characters and keeps the cursor within it. 0 takes no typed character.
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength; }
    int getCursor() const { return cursor; }
    /// A field that is not editable takes no key press and draws no cursor.
    void setEditable(bool on) { editable = on; }

    bool handleKeyPress(const KeyEvent& key) override;
    bool handleKeyRelease(const KeyEvent& key) override;

protected:
    void drawContent() override;
    /// The text and the cursor after it.
    float contentWidth() const override;

private:
    bool handleSpecialKey(SpecialKey code);
    void removeBeforeCursor();

    int maxLength = 0;
    std::string text;
    int cursor = 0;
    bool editable = true;
};

} // namespace vorlak
