#pragma once

/// The question before the program ends: Enter or Y quits, Escape goes back.

#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <string_view>

namespace vorlak {

/// Y quits at once; every other key is a menu's.
class QuitMenuKeyHandler : public MenuDefaultKeyHandler {
public:
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;
};

class QuitMenu : public MenuDialog {
public:
    static constexpr std::string_view kHelpLine = "Enter to quit, Esc to resume";
    static constexpr std::string_view kQuestion = "Really quit?";

    QuitMenu();

    MenuKeyHandler* keyHandler() override { return &handler; }
    void onEnter() override;
    void onResize(int newWidth, int newHeight) override;

private:
    QuitMenuKeyHandler handler;
};

} // namespace vorlak
