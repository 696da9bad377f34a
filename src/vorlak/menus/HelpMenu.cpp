/*
 * Builds a ring of help pages once and lets Enter, Page Down and Page Up replace the page on top
 * of the menu stack with its neighbour. The pages are owned by the list here; callers get plain
 * pointers. Each page holds its title, its hint and then its rows, an order the layout depends on.
 * The controls page differs in that some rows show the keys bound to a command, which it reads
 * from the key bindings again at each resize, before laying out.
 */
#include "vorlak/menus/HelpMenu.h"

#include "config/KeyBindings.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vorlak {
namespace {

/// The hint's text starts just right of the centre, its label ends just left of it, a line and a
/// quarter under the title and clear of the title's descenders; the rows are in the hint's font.
constexpr float kRowFontShare = 1.0f / 48.0f;
constexpr MenuHeading kHeading{.titleFont = 1.0f / 15.0f,
                               .hintFont = kRowFontShare,
                               .hintLines = 1.25f,
                               .hintPlace = HintPlace::RightOfCentre,
                               .clearOfTitle = true};

/// The pages in ring order, the controls page first; empty until the help is first opened.
std::vector<std::unique_ptr<HelpMenu>> pages;

void makeHelpPages() {
    pages.push_back(std::make_unique<ControlsHelpPage>());
    for (const HelpPageText& page : textHelpPages())
        pages.push_back(std::make_unique<HelpMenu>(page.title, page.column, page.rows));
}

// The direction is written only when the answer is true. A key's code is looked at only when it
// carries no character.
bool isPageKey(const KeyEvent& key, bool& forward) {
    if (key.character == KeyCharacters::Enter) {
        forward = true;
        return true;
    }
    if (key.character != 0) return false;
    if (key.code == SpecialKey::PageDown) {
        forward = true;
        return true;
    }
    if (key.code == SpecialKey::PageUp) {
        forward = false;
        return true;
    }
    return false;
}

} // namespace

bool HelpMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    bool forward = true;
    if (!isPageKey(key, forward)) return MenuDefaultKeyHandler::onKeyPress(key);
    MenuStack& stack = MenuStack::instance();
    // The page is noted before the pop, because afterwards the top is whatever lay beneath it.
    // Popping before pushing keeps the stack at the same depth however many pages are turned.
    const MenuDialog* current = stack.top();
    stack.pop();
    stack.push(HelpMenu::getHelpPage(current, forward));
    return true;
}

// The release of a paging key is taken without turning a page again.
bool HelpMenuKeyHandler::onKeyRelease(const KeyEvent& key) {
    bool forward = true;
    return isPageKey(key, forward) || MenuDefaultKeyHandler::onKeyRelease(key);
}

HelpMenu::HelpMenu(std::string_view title, HelpColumn column) : column(column) {
    // These two calls fix the indices that onResize uses: 0 for the title and 1 for the hint.
    addCaption(title, {});
    addCaption(kHint, kHintLabel);
    // The hint alone takes the focus: Up and Down never reach the title or the rows.
    linkControls(1, 1);
}

HelpMenu::HelpMenu(std::string_view title, HelpColumn column, std::span<const HelpRow> rows)
    : HelpMenu(title, column) {
    // The rows are added after the ring was linked in the delegated constructor, which leaves them
    // outside it.
    for (const HelpRow& row : rows) addCaption(row.text, row.label);
}

HUDuiCaption& HelpMenu::addCaption(std::string_view text, std::string_view label) {
    auto& caption = addControl<HUDuiCaption>();
    // Without a menu font the caption keeps the font it was made with.
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) caption.setFont(*font);
    caption.setString(text);
    caption.setLabel(label);
    return caption;
}

// In a window of 800 by 600 the centre column starts at 370, the narrow one at 100 and the wide
// one at 280.
float HelpMenu::textColumnX(int windowWidth, int windowHeight) const {
    const auto width = static_cast<float>(windowWidth);
    const auto height = static_cast<float>(windowHeight);
    switch (column) {
    case HelpColumn::Centre:
        return width * 0.5f - height / 20.0f;
    case HelpColumn::Narrow:
        return height / 6.0f;
    case HelpColumn::Wide:
        return width * 0.35f;
    }
    return height / 6.0f;
}

void HelpMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    auto& controls = getControls();
    HUDuiCaption& hint = captionAt(1);
    // The heading comes first because the rows take their line height and their starting point
    // from the hint.
    placeHeading(captionAt(0), &hint, kHeading, newWidth, newHeight);

    // The rows, one line apart, begin a line and a half under the hint.
    const float line = hint.getFont().getHeight();
    const std::vector<MenuRowStyle> rows(controls.size() - kFirstRow, MenuRowStyle{kRowFontShare});
    placeRows(
        controls, kFirstRow, rows,
        RowColumn{.x = textColumnX(newWidth, newHeight), .top = hint.getY() - 1.5f * line, .step = line},
        newHeight);
}

HelpMenu* HelpMenu::getHelpPage(const MenuDialog* current, bool forward) {
    if (pages.empty()) makeHelpPages();
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [current](const auto& page) { return page.get() == current; });
    // A dialog that is no help page, or null, enters the ring at its first page going forward and
    // at its last going back.
    if (found == pages.end()) return forward ? pages.front().get() : pages.back().get();
    const std::size_t count = pages.size();
    const auto index = static_cast<std::size_t>(found - pages.begin());
    // Adding the count before taking 1 away keeps the unsigned index from wrapping below zero: of
    // 5 pages, going back from 0 gives 4.
    return pages[forward ? (index + 1) % count : (index + count - 1) % count].get();
}

// Pointers handed out by getHelpPage end here; the next call to it makes new pages.
void HelpMenu::deleteHelpPages() { pages.clear(); }

ControlsHelpPage::ControlsHelpPage() : HelpMenu(kControlsPageTitle, kControlsPageColumn) {
    for (const ControlsRow& row : controlsPageRows()) {
        if (row.isCommand) {
            // The number of controls is read before the caption is added, so it is the index the
            // new caption will get.
            commandRows[std::string(row.text)].control = getControls().size();
            addCaption({}, row.label);
        } else {
            addCaption(row.text, row.label);
        }
    }
}

// The user data must be the page that started the iteration. The first two keys reported for a
// command are kept in that order; further ones, and commands without a row, are passed over.
void ControlsHelpPage::onKeyBinding(const std::string& key, bool press, const std::string& command,
                                    void* userData) {
    if (!press) return;
    auto& rows = static_cast<ControlsHelpPage*>(userData)->commandRows;
    const auto found = rows.find(command);
    if (found == rows.end()) return;
    CommandKeys& keys = found->second;
    if (keys.firstKey.empty())
        keys.firstKey = key;
    else if (keys.secondKey.empty())
        keys.secondKey = key;
}

void ControlsHelpPage::collectBoundKeys() {
    // Clearing first drops keys that have been unbound since the last collection; otherwise they
    // would fill both places and shut out new ones.
    for (auto& [command, keys] : commandRows) {
        keys.firstKey.clear();
        keys.secondKey.clear();
    }
    KeyBindings::instance().iterate(&ControlsHelpPage::onKeyBinding, this);
    for (const auto& [command, keys] : commandRows) {
        // A command without keys shows the not-mapped text, one key stands alone, and two are
        // joined by the separator.
        std::string text(kNotMapped);
        if (!keys.firstKey.empty()) {
            text = keys.firstKey;
            if (!keys.secondKey.empty()) text += std::string(kKeySeparator) + keys.secondKey;
        }
        captionAt(keys.control).setString(text);
    }
}

void ControlsHelpPage::onResize(int newWidth, int newHeight) {
    collectBoundKeys();
    HelpMenu::onResize(newWidth, newHeight);
}

} // namespace vorlak
