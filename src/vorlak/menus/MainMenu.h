#pragma once

/// The menu that Esc opens: the way to join a game, the options, help and leaving or quitting.

#include "vorlak/menus/MenuDialog.h"

namespace vorlak {

class MainMenu : public MenuDialog {
public:
    MainMenu();
    ~MainMenu() override;
};

} // namespace vorlak
