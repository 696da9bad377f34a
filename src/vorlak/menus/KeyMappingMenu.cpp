#include "vorlak/menus/KeyMappingMenu.h"

#include "config/ActionKeyMap.h"
#include "config/KeyBindings.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/QuickKeysMenu.h"
#include "vorlak/play/MessagePosting.h"

#include <algorithm>

namespace vorlak {

namespace {

constexpr std::string_view kUnmapped = "<not mapped>";
constexpr std::string_view kWaiting = "???";
constexpr std::string_view kOr = " or ";

/// The title, the help line clear of it, and two columns of rows: the reset item and the first half
/// of the actions, then the rest and the quick keys item.
constexpr MenuHeading kHeading{
    .titleFont = 1.0f / 10.0f, .hintFont = 1.0f / 28.0f, .hintLines = 1.1f, .clearOfTitle = true};
constexpr float kRowFont = 1.0f / 38.0f;
constexpr float kLeftColumn = 0.3f;
constexpr float kRightColumn = 0.8f;

/// Whether two key texts name one key; "I" and "Shift+i" do. Texts that name no key compare as text.
bool isSameKeyText(std::string_view a, std::string_view b) {
    const KeyBindings& bindings = KeyBindings::instance();
    KeyEvent keyA;
    KeyEvent keyB;
    if (bindings.parseKey(a, keyA) && bindings.parseKey(b, keyB)) return isSameKey(keyA, keyB);
    return a == b;
}

} // namespace

std::string keyMappingRowText(std::string_view first, std::string_view second, bool editing) {
    if (first.empty()) return std::string(editing ? kWaiting : kUnmapped);
    std::string text(first);
    if (!second.empty())
        text.append(kOr).append(second);
    else if (editing)
        text.append(kOr).append(kWaiting);
    return text;
}

bool KeyMappingMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    if (key.character == KeyCharacters::Escape || !menu.editedAction())
        return MenuDefaultKeyHandler::onKeyPress(key);
    menu.setKey(key);
    return true;
}

bool KeyMappingMenuKeyHandler::onKeyRelease(const KeyEvent&) { return true; }

KeyMappingMenu::KeyMappingMenu() : handler(*this) {
    addControl<HUDuiCaption>().setString(kTitle);
    addControl<HUDuiCaption>().setString(kHelpLine);
    addControl<HUDuiCaption>().setLabel(kResetItem);
    for (const KeyMappingAction& action : kActions) addControl<HUDuiCaption>().setLabel(action.label);
    addControl<HUDuiCaption>().setLabel(kQuickKeysItem);
    if (const OpenGLTexFont* font = MainMenu::getMenuFont())
        for (const auto& control : getControls()) control->setFont(*font);
    linkControls(kResetControl, kQuickKeysControl);
    refresh();
}

KeyMappingMenu::~KeyMappingMenu() = default;

std::optional<std::size_t> KeyMappingMenu::focusedAction() {
    const HUDuiWidget* focus = HUDui::getFocus();
    for (std::size_t i = 0; i < kActions.size(); ++i)
        if (getControls()[kFirstActionControl + i].get() == focus) return i;
    return std::nullopt;
}

void KeyMappingMenu::onEnter() {
    const HUDuiWidget* focus = HUDui::getFocus();
    if (focus != nullptr && focus == getControls()[kResetControl].get()) {
        ActionKeyMap::instance().resetToDefaults();
    } else if (focus != nullptr && focus == getControls()[kQuickKeysControl].get()) {
        if (!quickKeysMenu) quickKeysMenu = std::make_unique<QuickKeysMenu>();
        MenuStack::instance().push(quickKeysMenu.get());
    } else if (const auto action = focusedAction()) {
        editing = action;
        // With both places taken the next key becomes the action's only one. The table learns
        // first of keys bound since start-up by a typed command, so that those go too.
        if (!keys[*action].second.empty()) {
            ActionKeyMap::instance().loadFromKeyBindings();
            ActionKeyMap::instance().deassociate(std::string(kActions[*action].command));
        }
    }
    refresh();
}

void KeyMappingMenu::onHide() {
    editing.reset();
    updateRestartKeyHint();
}

void KeyMappingMenu::setKey(const KeyEvent& key) {
    // A key whose text would not read back (line feed, Ctrl+A's control character) could not be
    // saved: it names nothing a player could bind, and editing waits for another key.
    if (!editing || !KeyBindings::instance().hasKeyText(key)) return;
    const RowKeys& row = keys[*editing];
    const std::string name = KeyBindings::formatKey(key);
    const bool shown = (!row.first.empty() && row.second.empty() && isSameKeyText(name, row.first)) ||
                       (!row.second.empty() && isSameKeyText(name, row.second));
    if (shown) return;
    ActionKeyMap::instance().associate(name, std::string(kActions[*editing].command), true);
    editing.reset();
    refresh();
}

void KeyMappingMenu::collectBinding(const std::string& key, bool press, const std::string& command,
                                    void* menu) {
    if (!press) return;
    auto& self = *static_cast<KeyMappingMenu*>(menu);
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        if (kActions[i].command != command) continue;
        RowKeys& row = self.keys[i];
        if (row.first.empty())
            row.first = key;
        else if (row.second.empty())
            row.second = key;
    }
}

void KeyMappingMenu::refresh() {
    for (RowKeys& row : keys) row = RowKeys{};
    KeyBindings::instance().iterate(collectBinding, this);
    for (std::size_t i = 0; i < kActions.size(); ++i)
        captionAt(kFirstActionControl + i)
            .setString(keyMappingRowText(keys[i].first, keys[i].second, editing == i));
}

void KeyMappingMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    HUDuiCaption& help = captionAt(1);
    const TitlePlacement title = placeHeading(captionAt(0), &help, kHeading, newWidth, newHeight);

    // Both columns start on one base line, one row's font size apart; the right one is the longer.
    const std::size_t count = getControls().size() - kResetControl;
    const std::array<std::size_t, 2> rows{count / 2, count - count / 2};
    const std::array<float, 2> columnX{kLeftColumn * width, kRightColumn * width};
    const RowColumn column{.top = help.getY() - 0.6f * title.fontHeight,
                           .step = kRowFont * static_cast<float>(newHeight)};
    placeRowColumns(getControls(), kResetControl, rows, columnX, kRowFont, column, newHeight);
    refresh();
}

} // namespace vorlak
