// Every menu opened by keys from the main menu, as a player reaches it, and drawn at the smallest
// and at a large window size with the game's font. Each control is drawn alone first to find the
// pixels it covers: none may reach the window's edge or touch another control's pixels. With
// VORLAK_TEST_PICTURES naming a folder, each menu's picture is saved there as "<menu>-<w>x<h>.png".

#include "MenuDrawing.h"

#include "config/ActionKeyMap.h"
#include "config/BuiltinCommands.h"
#include "config/VariableDatabase.h"
#include "network/NetAddress.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"
#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/KeyMappingMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/VideoFormatMenu.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::drawEachControl;
using test::expectDrawnApart;
using test::keepPicture;
using test::readFrame;
using test::resizeWindow;
using test::screenHolds;
using test::startFrame;

void press(const KeyEvent& key) { HUDui::dispatchKeyPress(key); }
void pressEnter() { press(KeyEvent::ofCharacter(KeyCharacters::Enter)); }
void pressDown(int times) {
    for (int i = 0; i < times; ++i) press(KeyEvent::ofSpecial(SpecialKey::DownArrow));
}

/// A menu to look at and the keys that open it from the main menu, which is on the stack with
/// its first item focused.
struct MenuShot {
    std::string name;
    std::function<void(MainMenu&)> open;
};

void openJoinMenu(MainMenu&) { pressEnter(); }

void openOptionsMenu(MainMenu&) {
    pressDown(1);
    pressEnter();
}

/// An item of the options menu; a menu that is not there (the video formats need two or more)
/// leaves the options menu on top, which the caller notices.
void openOptionsItem(MainMenu& main, OptionsItem which) {
    openOptionsMenu(main);
    if (HUDuiWidget* item = main.getOptionsMenu()->item(which)) {
        item->setFocus();
        pressEnter();
    }
}

/// The browser with a few rows, as the local network and a list server might fill it. Nothing
/// leaves the machine: there is no list server and the ping goes to a loopback port.
void openServerList(MainMenu& main) {
    openJoinMenu(main);
    main.getJoinMenu()->findServer().setFocus();
    pressEnter();
    ServerListMenu* browser = main.getJoinMenu()->getServerListMenu();
    for (const char* const name : {"127.0.0.1", "localhost", "arena.local"}) {
        ServerListItem item;
        item.name = name;
        item.description = std::string(name) + ":5154  a game on this machine's network";
        browser->insertServer(item, false);
    }
    browser->selectRow(0);
}

/// The video format menu, which the options menu offers only where the screen has two formats or
/// more, made by the test where it has one so that it is looked at all the same.
std::unique_ptr<VideoFormatMenu> ownVideoFormatMenu;

template <class Menu>
void openOrPushOwn(MainMenu& main, OptionsItem which, std::unique_ptr<Menu>& own) {
    openOptionsItem(main, which);
    if (MenuStack::instance().top() != main.getOptionsMenu()) return;
    if (!own) own = std::make_unique<Menu>();
    MenuStack::instance().push(own.get());
}

void openKeyMapping(MainMenu& main) { openOptionsItem(main, OptionsItem::KeyMapping); }

void openQuickKeys(MainMenu& main) {
    openKeyMapping(main);
    MenuDialog* keyMapping = MenuStack::instance().top();
    keyMapping->getControls()[KeyMappingMenu::kQuickKeysControl]->setFocus();
    pressEnter();
}

std::vector<MenuShot> menuShots() {
    std::vector<MenuShot> shots{
        {"main-menu", [](MainMenu&) {}},
        {"quit-menu",
         [](MainMenu&) {
             pressDown(3);
             pressEnter();
         }},
        {"join-menu", openJoinMenu},
        {"start-server-menu",
         [](MainMenu& main) {
             openJoinMenu(main);
             main.getJoinMenu()->startServer().setFocus();
             pressEnter();
         }},
        {"server-list-menu", openServerList},
        {"options-menu", openOptionsMenu},
        {"video-format-menu",
         [](MainMenu& main) { openOrPushOwn(main, OptionsItem::VideoFormat, ownVideoFormatMenu); }},
        {"gui-options-menu", [](MainMenu& main) { openOptionsItem(main, OptionsItem::GuiOptions); }},
        {"key-mapping-menu", openKeyMapping},
        {"quick-keys-menu", openQuickKeys},
        {"save-world-menu", [](MainMenu& main) { openOptionsItem(main, OptionsItem::SaveWorld); }},
    };
    for (int page = 0; page < 9; ++page)
        shots.push_back({std::string("help-").append(std::to_string(page + 1)), [page](MainMenu&) {
                             pressDown(2);
                             pressEnter();
                             for (int turn = 0; turn < page; ++turn)
                                 press(KeyEvent::ofSpecial(SpecialKey::PageDown));
                         }});
    return shots;
}

class MenuPicturesTest : public test::MenuWindowTest {
protected:
    void prepare() override {
        // The keys a new player has, so that the help shows them.
        registerBuiltinCommands();
        ActionKeyMap::instance().resetToDefaults();
        currentLaunchOptions().listServerURL.clear();
        ServerListMenu::setDiscoveryTarget(SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 9});
    }
    void dropMenus() override { ownVideoFormatMenu.reset(); }
    void TearDown() override {
        MenuWindowTest::TearDown();
        ServerListMenu::setDiscoveryTarget(std::nullopt);
        unregisterBuiltinCommands();
    }

    /// Checks the top menu's controls one by one, then draws it whole and keeps the picture.
    void lookAtTopMenu(const std::string& name, int width, int height) {
        MenuDialog* menu = MenuStack::instance().top();
        ASSERT_NE(menu, nullptr);
        expectDrawnApart(drawEachControl(*menu, width, height), width, height, name);

        startFrame(width, height);
        MenuStack::instance().render();
        keepPicture(name + "-" + std::to_string(width) + "x" + std::to_string(height), width, height,
                    readFrame(width, height));
    }
};

TEST_F(MenuPicturesTest, EveryMenuFitsTheWindowWithoutOverlapsAtBothSizes) {
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        if (!screenHolds(*window, width, height)) {
            std::printf("the screen holds no %d x %d window: not drawn\n", width, height);
            continue;
        }
        ASSERT_TRUE(resizeWindow(*window, width, height)) << width << " x " << height;
        viewport.w = width;
        viewport.h = height;
        for (const MenuShot& shot : menuShots()) {
            SCOPED_TRACE(shot.name + " at " + std::to_string(width));
            MenuStack::instance().push(mainMenu.get());
            mainMenu->getControls()[MainMenu::kFirstItem]->setFocus();
            MenuDialog* before = MenuStack::instance().top();
            shot.open(*mainMenu);
            // Every menu is reached by its keys; a menu that does not open is a fault, not a
            // picture to skip.
            if (shot.name != "main-menu" && MenuStack::instance().top() == before) {
                ADD_FAILURE() << shot.name << ": not reached from the main menu";
            } else if (shot.name != "main-menu" && shot.name != "options-menu" &&
                       MenuStack::instance().top() == mainMenu->getOptionsMenu()) {
                ADD_FAILURE() << shot.name << ": not opened by the options menu";
            } else {
                lookAtTopMenu(shot.name, width, height);
            }
            while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace vorlak
