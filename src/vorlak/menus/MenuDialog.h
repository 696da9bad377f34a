#pragma once

/// One full-screen menu: the controls it owns, the key handler that sees keys before them, its
/// action for Enter and the layout step that places the controls for the window size.
///
/// Titles and help lines come first in the controls and stay out of the focus ring, so that Up
/// and Down walk only the items. A menu keeps its focus while covered or closed and reopens there.

#include "vorlak/menus/HUDuiWidget.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vorlak {

class HUDuiCaption;
class MenuKeyHandler;

/// Where a line of a menu's text stands, in window pixels from the lower left: its baseline, how
/// far its letters reach below it, and where it starts and ends across.
struct MenuTextRow {
    float baseline = 0.0f;
    float descent = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom() const { return baseline - descent; }
};

class MenuDialog {
public:
    MenuDialog() = default;
    MenuDialog(const MenuDialog&) = delete;
    MenuDialog& operator=(const MenuDialog&) = delete;
    /// Deletes the controls first to last.
    virtual ~MenuDialog();

    /// The handler installed while the menu is on top: MenuDefaultKeyHandler's instance or one of
    /// the menu's own.
    virtual MenuKeyHandler* keyHandler() = 0;
    /// The menu became the top, after its layout.
    virtual void onShow() {}
    /// Enter; menus decide by the focused control.
    virtual void onEnter() = 0;
    /// The menu stopped being the top.
    virtual void onHide() {}
    /// The layout step; overrides call this first, then size and place their controls.
    virtual void onResize(int newWidth, int newHeight);

    std::vector<std::unique_ptr<HUDuiWidget>>& getControls() { return controls; }
    /// A control that the menu made as a caption, by its place among the controls.
    HUDuiCaption& captionAt(std::size_t index);
    /// Appends a control and returns it for setting up.
    template <class Control>
    Control& addControl() {
        auto control = std::make_unique<Control>();
        Control& made = *control;
        controls.push_back(std::move(control));
        return made;
    }
    /// Rings the controls first to last for Up, Down and Tab and focuses the first; every control
    /// outside the ring links only to itself.
    void linkControls(std::size_t first, std::size_t last);
    HUDuiWidget* getSavedFocus() const { return savedFocus; }
    void setSavedFocus(HUDuiWidget* control) { savedFocus = control; }

    /// Every control, in order.
    void render();
    /// Every control that shows anything, as a line of text from its label or the focus arrow's
    /// room to the end of its content. A caption that holds its row counts while it is empty and
    /// reaches the menu's right edge, the widest its text can be.
    std::vector<MenuTextRow> shownRows() const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    int height = 0;
    int width = 0;
    std::vector<std::unique_ptr<HUDuiWidget>> controls;
    HUDuiWidget* savedFocus = nullptr;
};

} // namespace vorlak
