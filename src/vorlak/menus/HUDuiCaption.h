#pragma once

/// A line of text that can take the focus but not be edited: a menu item, a title or a help line.
/// The text is drawn translated, with its numbered placeholders filled when it has parameters.

#include "vorlak/menus/HUDuiWidget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class HUDuiCaption : public HUDuiWidget {
public:
    /// With parameters they replace the caption's own; without, it keeps those it has.
    void setString(std::string_view text, const std::vector<std::string>* parameters = nullptr);
    /// Translated, then "{1}", "{2}" ... filled from the parameters when there are any.
    std::string getString() const;
    /// Drawn dimmer while it does not have the focus.
    void setDimUnfocused(bool on) { dimUnfocused = on; }
    /// A row whose text comes and goes, as a list's entries do while the list fills in: it counts
    /// as showing something even while it is empty, so that what the menu leaves room for does not
    /// change with each entry.
    void setHoldsRow(bool on) { holdsRow = on; }
    bool holdsItsRow() const { return holdsRow; }

    bool handleKeyPress(const KeyEvent& key) override;
    bool handleKeyRelease(const KeyEvent& key) override;

protected:
    void drawContent() override;
    float contentWidth() const override;

private:
    std::string text;
    std::optional<std::vector<std::string>> parameters;
    bool dimUnfocused = false;
    bool holdsRow = false;
};

} // namespace vorlak
