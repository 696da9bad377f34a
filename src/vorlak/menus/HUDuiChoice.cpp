/*
 * Keeps an index into a list of strings, which the arrow keys, Home and End change before the
 * callback runs, so the callback already reads the new choice. Setting the index from code runs no
 * callback, which lets an owner show a value without applying it.
 */
#include "vorlak/menus/HUDuiChoice.h"

#include <algorithm>
#include <utility>

namespace vorlak {

void HUDuiChoice::setIndex(int value) {
    const int count = static_cast<int>(list.size());
    if (value < 0)
        index = 0;
    else if (value >= count)
        index = count - 1;
    else
        index = value;
}

// Each entry is n + 2 characters long with the knob at i + 1: for n = 4 the third entry, i = 2, is
// "[--O-]".
void HUDuiChoice::fillSliderSteps(int n) {
    for (int i = 0; i < n; ++i) {
        std::string step(static_cast<std::size_t>(n) + 2, '-');
        step.front() = '[';
        step[static_cast<std::size_t>(i) + 1] = 'O';
        step.back() = ']';
        list.push_back(std::move(step));
    }
}

bool HUDuiChoice::handleKeyPress(const KeyEvent& key) {
    if (key.character == KeyCharacters::Tab) {
        focusNext();
        return true;
    }
    if (key.character != 0)
        return key.character != KeyCharacters::Enter && key.character != KeyCharacters::Escape;

    const int last = static_cast<int>(list.size()) - 1;
    switch (key.code) {
    case SpecialKey::Home:
    case SpecialKey::End:
    case SpecialKey::LeftArrow:
    case SpecialKey::RightArrow:
        // With nothing selected the key is taken, but no callback runs.
        if (index == -1) return true;
        if (key.code == SpecialKey::Home)
            index = 0;
        else if (key.code == SpecialKey::End)
            index = last;
        else if (key.code == SpecialKey::LeftArrow)
            index = index == 0 ? last : index - 1;
        else
            index = index >= last ? 0 : index + 1;
        // This runs even when the index stays the same, as when Left or Right wraps round in a
        // list of one entry.
        runCallback();
        return true;
    default:
        return walkFocus(key.code);
    }
}

bool HUDuiChoice::handleKeyRelease(const KeyEvent&) { return false; }

void HUDuiChoice::drawContent() {
    if (!getFont().isValid() || index < 0 || list.empty()) return;
    setTextColor();
    getFont().drawString(localText(list[static_cast<std::size_t>(index)]), getX(), getY(), 0.0f);
}

float HUDuiChoice::contentWidth() const {
    if (!getFont().isValid()) return 0.0f;
    float widest = 0.0f;
    for (const std::string& entry : list)
        widest = std::max(widest, getFont().getStringWidth(localText(entry)));
    return widest;
}

} // namespace vorlak
