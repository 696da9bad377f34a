#pragma once

/// The keys of the game's actions, and the way to put a new key on one.
///
/// Each row names an action and shows up to two of the keys whose press runs it. Enter on a row
/// starts editing it, and the next key pressed is bound to the action. The menu keeps no bindings
/// of its own: it reads the key bindings whenever it lays out or something changed, and changes
/// them only through the table of bindable actions, whose "bind" and "unbind" lines reach the
/// configuration file. It also puts every key back to its default and opens the quick keys.

#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlak {

class KeyMappingMenu;
class QuickKeysMenu;

/// While a row is being edited every key with a text of its own but Escape becomes its binding;
/// otherwise a menu's keys.
class KeyMappingMenuKeyHandler : public MenuDefaultKeyHandler {
public:
    explicit KeyMappingMenuKeyHandler(KeyMappingMenu& menu) : menu(menu) {}
    bool onKeyPress(const KeyEvent& key) override;
    /// Takes every release, so that the release of a key just bound never reaches the game.
    bool onKeyRelease(const KeyEvent& key) override;

private:
    KeyMappingMenu& menu;
};

/// One row of the menu: its label and the command line of its action.
struct KeyMappingAction {
    std::string_view label;
    std::string_view command;
};

/// What a row shows for its first and second key (empty when there is none), while it is or is not
/// being edited.
std::string keyMappingRowText(std::string_view first, std::string_view second, bool editing);

class KeyMappingMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "Key Mapping";
    static constexpr std::string_view kHelpLine =
        "Use up/down arrows to navigate, enter key to enter edit mode";
    static constexpr std::string_view kResetItem = "Reset Defaults";
    static constexpr std::string_view kQuickKeysItem = "Define Quick Keys";

    /// The rows, top to bottom and then the second column. Some labels end with a blank: they are
    /// the catalogue's keys as they stand.
    static constexpr std::array<KeyMappingAction, 33> kActions{{
        {"Fire shot:", "fire"},
        {"Drop flag:", "drop"},
        {"Identify/Lock On:", "identify"},
        {"Radar Short:", "set displayRadarRange 0.25"},
        {"Radar Medium:", "set displayRadarRange 0.5"},
        {"Radar Long:", "set displayRadarRange 1.0"},
        {"Send to All:", "send all"},
        {"Send to Teammates:", "send team"},
        {"Send to Nemesis:", "send nemesis"},
        {"Send to Recipient:", "send recipient"},
        {"Jump:", "jump"},
        {"Binoculars:", "toggle displayBinoculars"},
        {"Toggle Score:", "toggle displayScore"},
        {"Tank Labels:", "toggle displayLabels"},
        {"Flag Help:", "toggle displayFlagHelp"},
        {"Time Forward:", "time forward"},
        {"Time Backward:", "time backward"},
        {"Pause/Resume:", "pause"},
        {"Self Destruct/Cancel:", "destruct"},
        {"Fast Quit:", "quit"},
        {"Scroll Backward:", "scrollpanel up"},
        {"Scroll Forward:", "scrollpanel down"},
        {"Slow Keyboard Motion:", "toggle slowKeyboard"},
        {"Toggle Radar Flags:", "toggle displayRadarFlags"},
        {"Toggle Main Flags:", "toggle displayMainFlags"},
        {"Silence/UnSilence Key:", "silence"},
        {"Server Command Key:", "servercommand"},
        {"Hunt Key:", "hunt"},
        {"AutoPilot Key: ", "autopilot"},
        {"Main Message Tab: ", "messagepanel all"},
        {"Chat Message Tab: ", "messagepanel chat"},
        {"Server Message Tab: ", "messagepanel server"},
        {"Misc Message Tab: ", "messagepanel misc"},
    }};

    /// Controls: the title, the help line, "Reset Defaults", the action rows, "Define Quick Keys".
    static constexpr std::size_t kResetControl = 2;
    static constexpr std::size_t kFirstActionControl = 3;
    static constexpr std::size_t kQuickKeysControl = kFirstActionControl + kActions.size();

    KeyMappingMenu();
    ~KeyMappingMenu() override;

    MenuKeyHandler* keyHandler() override { return &handler; }
    void onEnter() override;
    /// Leaving the menu, or covering it, ends editing; the heads-up display learns the key that
    /// now enters the game.
    void onHide() override;
    void onResize(int newWidth, int newHeight) override;

    /// The row of an action being edited, if any (an index into kActions).
    std::optional<std::size_t> editedAction() const { return editing; }
    /// Binds the key to the edited row's action and ends editing, unless the row shows that key
    /// already or the key has no text that reads back; nothing while no row is edited.
    void setKey(const KeyEvent& key);
    /// Reads the rows' keys afresh from the key bindings.
    void refresh();

    /// The quick keys menu once it has been opened, else null.
    QuickKeysMenu* getQuickKeysMenu() const { return quickKeysMenu.get(); }

private:
    struct RowKeys {
        std::string first;
        std::string second;
    };
    static void collectBinding(const std::string& key, bool press, const std::string& command, void* menu);
    std::optional<std::size_t> focusedAction();

    std::array<RowKeys, kActions.size()> keys;
    KeyMappingMenuKeyHandler handler;
    std::optional<std::size_t> editing;
    std::unique_ptr<QuickKeysMenu> quickKeysMenu;
};

} // namespace vorlak
