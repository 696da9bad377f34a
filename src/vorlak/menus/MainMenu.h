#pragma once

/// The menu that Esc opens: the way to join a game, the options, help and leaving or quitting.
///
/// It is the root of all menus: the playing start makes it once and deletes it at the end. Each
/// item opens a menu that the main menu makes on first use and keeps, so that a menu reopens as
/// it was left. It also holds the font that every menu draws with, so no menu may be made before
/// it or used after it.

#include "ogl/OpenGLTexFont.h"
#include "vorlak/menus/MenuDialog.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlak {

class JoinMenu;
class OptionsMenu;
class QuitMenu;

/// The main menu's items, in the order they stand.
enum class MainMenuItem : int { JoinGame = 0, Options = 1, Help = 2, Quit = 3 };

class MainMenu : public MenuDialog {
public:
    /// The item texts, top to bottom.
    static constexpr std::array<std::string_view, 4> kItems{"Join Game", "Options", "Help", "Quit"};
    static constexpr std::string_view kTitle = "Vorlak";
    static constexpr std::string_view kHelpLine = "Up/Down arrows to move, Enter to select, Esc to dismiss";
    /// The controls before the items: the title and the help line.
    static constexpr std::size_t kFirstItem = 2;

    MainMenu();
    ~MainMenu() override;

    /// The font of every menu: the main menu's own, or null while there is no main menu.
    static const OpenGLTexFont* getMenuFont();

    MenuKeyHandler* keyHandler() override;
    void onEnter() override;
    void onResize(int newWidth, int newHeight) override;

    /// The item that has the keyboard focus, or none.
    std::optional<MainMenuItem> focusedItem();
    /// The sub-menus once they have been opened, else null.
    JoinMenu* getJoinMenu() const { return joinMenu.get(); }
    OptionsMenu* getOptionsMenu() const { return optionsMenu.get(); }
    QuitMenu* getQuitMenu() const { return quitMenu.get(); }

private:
    OpenGLTexFont font;
    std::unique_ptr<JoinMenu> joinMenu;
    std::unique_ptr<OptionsMenu> optionsMenu;
    std::unique_ptr<QuitMenu> quitMenu;
};

} // namespace vorlak
