#include "vorlak/menus/MenuDialog.h"

#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiImageCaption.h"

#include <algorithm>

namespace vorlak {

MenuDialog::~MenuDialog() {
    for (auto& control : controls) control.reset();
}

HUDuiCaption& MenuDialog::captionAt(std::size_t index) {
    return static_cast<HUDuiCaption&>(*controls[index]);
}

void MenuDialog::onResize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
}

void MenuDialog::linkControls(std::size_t first, std::size_t last) {
    if (controls.empty()) return;
    if (last >= controls.size()) last = controls.size() - 1;
    if (first > last) first = last;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        HUDuiWidget& control = *controls[i];
        if (i < first || i > last) {
            control.setPrev(nullptr);
            control.setNext(nullptr);
        } else if (first < last) {
            control.setPrev(controls[i == first ? last : i - 1].get());
            control.setNext(controls[i == last ? first : i + 1].get());
        }
    }
    savedFocus = controls[first].get();
}

void MenuDialog::render() {
    for (const auto& control : controls) control->draw();
}

std::vector<MenuTextRow> MenuDialog::shownRows() const {
    std::vector<MenuTextRow> rows;
    for (const auto& control : controls) {
        // An empty caption keeps a row free, as between paragraphs, and draws nothing, unless it
        // holds the row for text to come; an image caption shows its picture, which stands on the
        // descent line.
        const auto* caption = dynamic_cast<const HUDuiCaption*>(control.get());
        if (caption != nullptr && dynamic_cast<const HUDuiImageCaption*>(caption) == nullptr &&
            !caption->holdsItsRow() && caption->getString().empty() && caption->getLabel().empty())
            continue;
        // A held row counts its whole room, filled or not, so that its text coming and going does
        // not change what the menu takes.
        const bool held = caption != nullptr && caption->holdsItsRow();
        const float right =
            held ? std::max(static_cast<float>(width), control->rightEdge()) : control->rightEdge();
        rows.push_back({control->getY(), control->getFont().getDescent(), control->leftEdge(), right});
    }
    return rows;
}

} // namespace vorlak
