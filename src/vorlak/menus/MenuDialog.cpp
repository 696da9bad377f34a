#include "vorlak/menus/MenuDialog.h"

#include "vorlak/menus/HUDuiCaption.h"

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

} // namespace vorlak
