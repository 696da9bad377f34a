#pragma once

/// The help: a ring of full-screen pages that the main menu's Help item opens at its first page.
///
/// Page Down and Enter turn to the next page, Page Up to the previous one, Escape leaves. Every page
/// is a title, a hint on the paging keys and rows of text, each row a label ending at the page's text
/// column and a text beginning there. The first page lists the keys bound to the main commands,
/// looked up again each time it is laid out, so it always shows the current bindings. The pages are
/// made together on first use and live until the main menu deletes them; only one of them is on the
/// menu stack at a time.

#include "vorlak/menus/HelpPages.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

class HUDuiCaption;

/// Page Up, Page Down and Enter turn the page; every other key is a menu's.
class HelpMenuKeyHandler : public MenuDefaultKeyHandler {
public:
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;
};

class HelpMenu : public MenuDialog {
public:
    static constexpr std::string_view kHint = "Page Down for next page";
    static constexpr std::string_view kHintLabel = "Page Up for previous page";
    /// The controls before the rows: the title and the hint.
    static constexpr std::size_t kFirstRow = 2;

    HelpMenu(std::string_view title, HelpColumn column, std::span<const HelpRow> rows);

    MenuKeyHandler* keyHandler() override { return &handler; }
    void onEnter() override {}
    void onResize(int newWidth, int newHeight) override;

    /// The x at which the rows' texts begin and their labels end.
    float textColumnX(int windowWidth, int windowHeight) const;

    /// The page after (forward) or before the current one in the ring; from anything that is not a
    /// page, forward gives the first page and backward the last. The first call makes the pages.
    static HelpMenu* getHelpPage(const MenuDialog* current, bool forward);
    /// Deletes the pages, if they were made; none of them may be on the menu stack.
    static void deleteHelpPages();

protected:
    /// The title only; the page adds its rows.
    HelpMenu(std::string_view title, HelpColumn column);
    /// A caption in the menu font, appended to the controls.
    HUDuiCaption& addCaption(std::string_view text, std::string_view label);

private:
    HelpColumn column;
    HelpMenuKeyHandler handler;
};

/// The first page: what the mouse and the main keys do, with the keys bound now.
class ControlsHelpPage : public HelpMenu {
public:
    /// The text of a command's row for the keys bound to it.
    static constexpr std::string_view kNotMapped = "<not mapped>";
    static constexpr std::string_view kKeySeparator = " or ";

    ControlsHelpPage();

    /// Fills each command's row from the key bindings, then lays the page out.
    void onResize(int newWidth, int newHeight) override;

private:
    /// The row of a command and the first two keys whose press runs exactly that command line.
    struct CommandKeys {
        std::size_t control = 0;
        std::string firstKey;
        std::string secondKey;
    };

    void collectBoundKeys();
    static void onKeyBinding(const std::string& key, bool press, const std::string& command, void* userData);

    std::map<std::string, CommandKeys, std::less<>> commandRows;
};

} // namespace vorlak
