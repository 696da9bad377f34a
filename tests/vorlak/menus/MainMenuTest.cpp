// The main menu and the quit menu with the game's font in a real window: their layout, the focus
// ring of the items, the quit menu's keys, and both drawn at a small and a large window size.

#include "MenuDrawing.h"

#include "config/BuiltinCommands.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HelpMenu.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/QuitMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::brightPixels;
using test::drawTopMenu;
using test::screenHolds;

/// Lit above 150 in every channel.
constexpr int kBright = 151;

KeyEvent special(SpecialKey code) { return KeyEvent::ofSpecial(code); }
KeyEvent character(char c) { return KeyEvent::ofCharacter(c); }

// Each test gets a fresh mainMenu, while the menu stack, the focus and the quit request are shared
// by the whole process. TearDown pops whatever is still on the stack, so a test may end with menus
// open.
class MainMenuTest : public test::MenuWindowTest {
protected:
    // The enum value is an offset from kFirstItem, past the title and the help line, so the enum
    // must keep the order in which the menu holds its items. The menu goes on owning the widget.
    HUDuiWidget* item(MainMenuItem which) {
        return mainMenu->getControls()[MainMenu::kFirstItem + static_cast<std::size_t>(which)].get();
    }
};

TEST_F(MainMenuTest, ItemsStandInAColumnSizedByTheWindowHeight) {
    ASSERT_NE(MainMenu::getMenuFont(), nullptr);
    // The layout is asked for directly, with the menu on no stack, so the numbers below follow
    // from 800 x 600 and not from the size of the real window.
    mainMenu->onResize(800, 600);
    const auto& controls = mainMenu->getControls();
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_FLOAT_EQ(controls[0]->getFont().getHeight(), 60.0f);
    EXPECT_FLOAT_EQ(controls[1]->getFont().getHeight(), 600.0f / 36.0f);
    // Title and help line are centred; the items are 50 pixels high and 60 apart.
    const auto& title = static_cast<const HUDuiCaption&>(*controls[0]);
    // A line of width w is centred when x = (800 - w) / 2, which makes 2x + w equal to 800. A
    // width of 200 would give x = 300.
    EXPECT_NEAR(2.0f * title.getX() + title.getFont().getStringWidth("Vorlak"), 800.0f, 0.01f);
    EXPECT_FLOAT_EQ(title.getY(), 540.0f);
    EXPECT_FLOAT_EQ(controls[1]->getY(), 540.0f - 1.25f * 600.0f / 36.0f);
    // The help line stands at 540 - 20.83 = 519.17, so the first item is at 444.17 and the next
    // three at 384.17, 324.17 and 264.17.
    EXPECT_FLOAT_EQ(controls[2]->getY(), controls[1]->getY() - 75.0f);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_FLOAT_EQ(controls[i]->getFont().getHeight(), 50.0f);
        EXPECT_FLOAT_EQ(controls[i]->getX(), title.getX() + 25.0f);
        if (i > 2) {
            // The difference of two rounded floats in the hundreds loses low bits, so this takes a
            // fixed tolerance where the direct values use EXPECT_FLOAT_EQ.
            EXPECT_NEAR(controls[i - 1]->getY() - controls[i]->getY(), 60.0f, 1e-3f);
        }
    }
    // The menu was never pushed, so nothing on the stack points to it, and the reset in TearDown
    // then finds an empty pointer. The references controls and title dangle from here on.
    mainMenu.reset();
    EXPECT_EQ(MainMenu::getMenuFont(), nullptr);
}

TEST_F(MainMenuTest, TheQuitMenuCentresItsTwoLinesUnderTheTop) {
    MenuStack::instance().push(mainMenu.get());
    item(MainMenuItem::Quit)->setFocus();
    ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    QuitMenu* quit = mainMenu->getQuitMenu();
    ASSERT_NE(quit, nullptr);
    quit->onResize(800, 600);
    // The help line stands a tenth of the height and one and a half of its own lines under the
    // top, the question three and a half of its own lines.
    struct Line {
        std::size_t control;
        float fontHeight;
        float y;
    };
    const float helpLine = 600.0f / 36.0f;
    // With a help line of 16.67 the first y is 600 - 60 - 25 = 515. The question is 60 high, so
    // its y is 600 - 3.5 * 60 = 390.
    for (const Line line : {Line{0, helpLine, 600.0f - 60.0f - 1.5f * helpLine}, Line{1, 60.0f, 390.0f}}) {
        SCOPED_TRACE(line.control);
        const auto& caption = static_cast<const HUDuiCaption&>(*quit->getControls()[line.control]);
        EXPECT_FLOAT_EQ(caption.getFont().getHeight(), line.fontHeight);
        EXPECT_FLOAT_EQ(caption.getY(), line.y);
        EXPECT_NEAR(2.0f * caption.getX() + caption.getFont().getStringWidth(caption.getString()), 800.0f,
                    0.01f);
    }
}

TEST_F(MainMenuTest, UpAndDownWalkOnlyTheFourItems) {
    MenuStack::instance().push(mainMenu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::JoinGame));
    // The first item has the focus after the push, so Up must wrap round to the last one, and Down
    // must wrap back again.
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::UpArrow)));
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Quit));
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::JoinGame));
    // Eight steps go twice round a ring of four, so a title or help line linked into the ring by
    // mistake would get the focus on the way.
    for (int step = 0; step < 8; ++step) {
        HUDui::dispatchKeyPress(special(SpecialKey::DownArrow));
        EXPECT_NE(HUDui::getFocus(), mainMenu->getControls()[0].get());
        EXPECT_NE(HUDui::getFocus(), mainMenu->getControls()[1].get());
    }
}

TEST_F(MainMenuTest, JoinAndOptionsOpenTheirOwnMenuMadeOnce) {
    MenuStack::instance().push(mainMenu.get());
    for (const MainMenuItem which : {MainMenuItem::JoinGame, MainMenuItem::Options}) {
        item(which)->setFocus();
        ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        MenuDialog* opened = MenuStack::instance().top();
        ASSERT_NE(opened, mainMenu.get());
        // The two getters return pointers to different classes, and the conditional operator needs
        // one common type, hence the casts to the base class.
        EXPECT_EQ(opened, which == MainMenuItem::JoinGame
                              ? static_cast<MenuDialog*>(mainMenu->getJoinMenu())
                              : static_cast<MenuDialog*>(mainMenu->getOptionsMenu()));
        // Closed and opened again, it is the same menu with the focus where it was left.
        HUDui::dispatchKeyPress(special(SpecialKey::DownArrow));
        // The focus has to be noted before Escape, because closing the menu hands it back to the
        // main menu's item.
        HUDuiWidget* focus = HUDui::getFocus();
        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
        EXPECT_EQ(MenuStack::instance().top(), mainMenu.get());
        EXPECT_EQ(HUDui::getFocus(), item(which));
        // No setFocus is needed before this Enter: Escape has just put the focus back on the item
        // that opened the menu.
        ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        EXPECT_EQ(MenuStack::instance().top(), opened);
        EXPECT_EQ(HUDui::getFocus(), focus);
        // Each round must leave the main menu on top, since the next one sets the focus on one of
        // its items and presses Enter there.
        MenuStack::instance().pop();
    }
    EXPECT_FALSE(isQuitRequested());
}

TEST_F(MainMenuTest, HelpOpensTheFirstHelpPageAndEscapeComesBack) {
    MenuStack::instance().push(mainMenu.get());
    item(MainMenuItem::Help)->setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    // The page is compared by address, so getHelpPage has to return the same object here as the
    // one the item opened.
    EXPECT_EQ(MenuStack::instance().top(), HelpMenu::getHelpPage(nullptr, true));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
    EXPECT_EQ(MenuStack::instance().top(), mainMenu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Help));
}

TEST_F(MainMenuTest, BothMenusAreDrawnAtTwoWindowSizes) {
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        if (!screenHolds(*window, width, height)) continue;
        // The stack holds the pointer to this viewport that SetUp gave it, so changing the fields
        // is enough to show it the new size. That happens before the menu is pushed and drawn.
        viewport.w = width;
        viewport.h = height;
        MenuStack::instance().push(mainMenu.get());
        item(MainMenuItem::Quit)->setFocus();
        const auto rgb = drawTopMenu(*window, width, height, "main-menu");
        // An empty picture has to end the test here, because brightPixels indexes the buffer by
        // width and height without looking at its length.
        ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
        // Every item shows, the focused one brightest; the title above them.
        for (std::size_t i = MainMenu::kFirstItem; i < mainMenu->getControls().size(); ++i) {
            const HUDuiWidget& row = *mainMenu->getControls()[i];
            const int y = static_cast<int>(row.getY());
            // The box runs from the item's x to the right edge and upwards from its y by a
            // sixteenth of the height, 30 rows at 480 and 67 at 1080.
            EXPECT_GT(brightPixels(rgb, width, height, static_cast<int>(row.getX()), y, width,
                                   y + height / 16, kBright),
                      20)
                << width << " item " << i;
        }
        const int titleY = static_cast<int>(mainMenu->getControls()[0]->getY());
        // Starting a twentieth of the height below the title's y, 24 rows at 480, takes in the
        // parts of letters that hang under it.
        EXPECT_GT(brightPixels(rgb, width, height, 0, titleY - height / 20, width, height, kBright), 50)
            << width;

        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        ASSERT_EQ(MenuStack::instance().top(), mainMenu->getQuitMenu());
        const auto quit = drawTopMenu(*window, width, height, "quit-menu");
        const HUDuiWidget& question = *mainMenu->getQuitMenu()->getControls()[1];
        const int questionY = static_cast<int>(question.getY());
        EXPECT_GT(brightPixels(quit, width, height, 0, questionY, width, questionY + height / 12, kBright),
                  50)
            << width;
        // The first pop takes off the quit menu, the second the main menu, so that the next size
        // starts from an empty stack.
        MenuStack::instance().pop();
        MenuStack::instance().pop();
    }
    // OpenGL keeps an error flag until it is read, so one look after the loop covers the drawing
    // at both sizes.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Quitting cannot be taken back, so this comes last.
TEST_F(MainMenuTest, TheQuitMenuAnswersYesAndGoesBackOnEscape) {
    MenuStack::instance().push(mainMenu.get());
    item(MainMenuItem::Quit)->setFocus();
    ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    QuitMenu* quit = mainMenu->getQuitMenu();
    ASSERT_NE(quit, nullptr);
    ASSERT_EQ(MenuStack::instance().top(), quit);
    EXPECT_EQ(HUDui::getFocus(), quit->getControls()[1].get());

    // Other keys do nothing; Escape returns to the main menu, which opens the same quit menu again.
    for (const KeyEvent key : {character('n'), character('q'), special(SpecialKey::UpArrow)}) {
        // The return value is left unchecked here; what counts is that the quit menu stays on top
        // and no quit is requested.
        HUDui::dispatchKeyPress(key);
        EXPECT_EQ(MenuStack::instance().top(), quit);
        EXPECT_FALSE(isQuitRequested());
    }
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
    EXPECT_EQ(MenuStack::instance().top(), mainMenu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Quit));
    ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), quit);
    EXPECT_FALSE(isQuitRequested());

    EXPECT_TRUE(HUDui::dispatchKeyPress(character('y')));
    EXPECT_TRUE(isQuitRequested());
    // Releases are tried in both letter cases although only the small letter was pressed, so the
    // handler must take a release without its press.
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character('y')));
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character('Y')));
}

} // namespace
} // namespace vorlak
