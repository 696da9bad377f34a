#pragma once

/// The display formats that the screen offers, thirty to a page in three columns of ten: Enter
/// switches to the highlighted one for good, T for a ten-second trial after which the game
/// switches back by itself.
///
/// A format that fails to switch is flagged and shown as "<unloadable>" from then on, and never
/// tried again from here. The menu keeps no setting: the format in use when the program ends is
/// saved by the game.

#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <string_view>
#include <vector>

namespace vorlak {

class HUDuiCaption;
class VideoFormatMenu;

/// Moves the highlight with Tab, the arrows and the page keys, and tries a format with T.
class VideoFormatMenuKeyHandler : public MenuDefaultKeyHandler {
public:
    explicit VideoFormatMenuKeyHandler(VideoFormatMenu& menu) : menu(menu) {}
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;

private:
    VideoFormatMenu& menu;
};

class VideoFormatMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "Video Format";
    static constexpr std::string_view kHelpLine =
        "Press Enter to select and T to test a format. Esc to exit.";
    static constexpr std::string_view kNotAvailable = "<switching not available>";
    static constexpr std::string_view kUnloadable = "<unloadable>";
    static constexpr std::string_view kPageText = "Page {1} of {2}";
    static constexpr int kRowsPerPage = 30;
    static constexpr int kRowsPerColumn = 10;
    /// The controls before the rows: title, help line, current format and page.
    static constexpr std::size_t kFirstRow = 4;

    /// Lists the formats of the game's display.
    VideoFormatMenu();
    VideoFormatMenu(const VideoFormatMenu&) = delete;
    VideoFormatMenu& operator=(const VideoFormatMenu&) = delete;

    MenuKeyHandler* keyHandler() override { return &handler; }
    void onShow() override;
    void onEnter() override;
    void onResize(int newWidth, int newHeight) override;

    /// Highlights a format by its absolute index, wrapping at both ends, and shows its page.
    void setSelected(int index);
    int getSelected() const { return selected; }
    /// Switches to the highlighted format, for a trial or for good; a format that fails is flagged.
    void tryFormat(bool trial);
    bool isUnloadable(int index) const;

    HUDuiCaption& currentFormatCaption();
    HUDuiCaption& pageCaption();
    /// One of the thirty rows of the page shown.
    HUDuiCaption& row(int rowIndex);

private:
    void fillPage(int page);
    /// The shown name of a format: its own, or "<unloadable>" once it failed.
    std::string_view formatName(int index) const;

    VideoFormatMenuKeyHandler handler;
    int formatCount = 0;
    int selected = -1;
    std::vector<bool> unloadable;
};

} // namespace vorlak
