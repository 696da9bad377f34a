#pragma once

/// A choice among listed values: Left and Right step through the list with wrap-around, Home and
/// End jump to its ends, and each step runs the change callback. Entries are drawn translated.

#include "vorlak/menus/HUDuiWidget.h"

#include <string>
#include <vector>

namespace vorlak {

class HUDuiChoice : public HUDuiWidget {
public:
    /// Owners append their entries, then call update.
    std::vector<std::string>& getList() { return list; }
    const std::vector<std::string>& getList() const { return list; }
    /// -1 while nothing is selected.
    int getIndex() const { return index; }
    /// Clamped to the list; an empty list selects nothing.
    void setIndex(int value);
    /// Clamps the current index to the list, turning a new choice's -1 into its first entry.
    void update() { setIndex(index); }
    /// Appends n entries that draw a slider, from [O---] to [---O].
    void fillSliderSteps(int n);

    bool handleKeyPress(const KeyEvent& key) override;
    bool handleKeyRelease(const KeyEvent& key) override;

protected:
    void drawContent() override;
    /// The widest entry, so that stepping through the list does not change it.
    float contentWidth() const override;

private:
    int index = -1;
    std::vector<std::string> list;
};

} // namespace vorlak
