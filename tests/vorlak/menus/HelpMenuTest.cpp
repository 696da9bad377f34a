// The help pages without a window: turning the pages round the ring, the layout of a page, and the
// controls page listing the keys bound at the time it is laid out.

#include "vorlak/menus/HelpMenu.h"

#include "BindingLists.h"
#include "MenuView.h"

#include "config/KeyBindings.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MenuStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

std::string rowText(MenuDialog& page, std::size_t row) {
    return static_cast<HUDuiCaption&>(*page.getControls()[HelpMenu::kFirstRow + row]).getString();
}

std::string pageTitle(const MenuDialog* page) {
    return static_cast<HUDuiCaption&>(*const_cast<MenuDialog*>(page)->getControls()[0]).getString();
}

using testsupport::clearBindings;

void bind(const char* keyText, const char* command, bool press = true) {
    KeyEvent key;
    ASSERT_TRUE(KeyBindings::instance().parseKey(keyText, key)) << keyText;
    KeyBindings::instance().bind(key, press, command);
}

class HelpMenuTest : public test::MenuViewTest {
protected:
    void SetUp() override {
        viewport.w = 800;
        MenuViewTest::SetUp();
        clearBindings();
    }
    void TearDown() override {
        MenuViewTest::TearDown();
        HelpMenu::deleteHelpPages();
        clearBindings();
    }
};

TEST_F(HelpMenuTest, PageKeysTurnRoundTheRingOfNinePages) {
    const std::vector<std::string> titles{"Controls",  "General",    "Environment", "Flags I", "Flags II",
                                          "Flags III", "Readouts I", "Readouts II", "Credits"};
    MenuStack& stack = MenuStack::instance();
    HelpMenu* first = HelpMenu::getHelpPage(nullptr, true);
    stack.push(first);
    EXPECT_EQ(HUDui::getFocus(), first->getControls()[1].get()) << "the hint alone has the focus";
    for (std::size_t turn = 1; turn <= titles.size(); ++turn) {
        const KeyEvent key = turn % 2 ? KeyEvent::ofSpecial(SpecialKey::PageDown)
                                      : KeyEvent::ofCharacter(KeyCharacters::Enter);
        EXPECT_TRUE(HUDui::dispatchKeyPress(key));
        EXPECT_TRUE(HUDui::dispatchKeyRelease(key));
        EXPECT_EQ(pageTitle(stack.top()), titles[turn % titles.size()]);
    }
    // One page on the stack at a time: Page Up from the first page shows the last, and Escape
    // then leaves the help altogether.
    EXPECT_EQ(stack.top(), first);
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofSpecial(SpecialKey::PageUp)));
    EXPECT_EQ(pageTitle(stack.top()), "Credits");
    EXPECT_EQ(HelpMenu::getHelpPage(nullptr, false), stack.top());
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Escape)));
    EXPECT_FALSE(stack.isActive());
    // Up and Down stay on the hint; other keys change nothing.
    stack.push(first);
    for (const KeyEvent key : {KeyEvent::ofSpecial(SpecialKey::UpArrow),
                               KeyEvent::ofSpecial(SpecialKey::DownArrow), KeyEvent::ofCharacter('x')}) {
        HUDui::dispatchKeyPress(key);
        EXPECT_EQ(stack.top(), first);
        EXPECT_EQ(HUDui::getFocus(), first->getControls()[1].get());
    }
}

TEST_F(HelpMenuTest, EveryPageHasItsRowsUnderTheTitleAndTheHint) {
    // Each page's rows and, at 800 x 480, its text column: half the width less a twentieth of the
    // height for the controls and the credits, 0.35 of the width for the two pages of flag names,
    // a sixth of the height for running text.
    struct PageShape {
        std::size_t rows;
        float column;
    };
    const std::vector<PageShape> shapes{{35, 376.0f}, {19, 80.0f}, {17, 80.0f}, {18, 80.0f}, {18, 280.0f},
                                        {19, 280.0f}, {18, 80.0f}, {18, 80.0f}, {22, 376.0f}};
    HelpMenu* page = HelpMenu::getHelpPage(nullptr, true);
    for (const PageShape& shape : shapes) {
        SCOPED_TRACE(pageTitle(page));
        EXPECT_EQ(page->getControls().size(), HelpMenu::kFirstRow + shape.rows);
        page->onResize(800, 480);
        const auto& controls = page->getControls();
        EXPECT_FLOAT_EQ(controls[0]->getY(), 480.0f - 32.0f);
        EXPECT_FLOAT_EQ(controls[1]->getY(), 448.0f - 12.5f);
        EXPECT_FLOAT_EQ(controls[1]->getX(), 405.0f);
        EXPECT_EQ(controls[1]->getLabel(), "Page Up for previous page");
        const float column = page->textColumnX(800, 480);
        EXPECT_FLOAT_EQ(column, shape.column);
        for (std::size_t i = HelpMenu::kFirstRow; i < controls.size(); ++i) {
            EXPECT_FLOAT_EQ(controls[i]->getX(), column);
            EXPECT_FLOAT_EQ(controls[i]->getY(), 435.5f - 15.0f - 10.0f * static_cast<float>(i - 2));
        }
        page = HelpMenu::getHelpPage(page, true);
    }
}

TEST_F(HelpMenuTest, TheControlsPageShowsTheKeysBoundWhenItIsLaidOut) {
    bind("Left Mouse", "fire");
    bind("Enter", "fire");
    bind("F", "fire");
    bind("F", "fire", false); // a release binding never counts
    bind("Space", "drop", false);
    bind("Pause", "pause");
    bind("1", "set displayRadarRange 0.25 ");
    bind("2", "quit now");
    HelpMenu* page = HelpMenu::getHelpPage(nullptr, true);
    MenuStack::instance().push(page);

    const std::string fireKeys = rowText(*page, 1);
    EXPECT_NE(fireKeys.find(" or "), std::string::npos) << fireKeys;
    EXPECT_EQ(fireKeys.find(" or ", fireKeys.find(" or ") + 1), std::string::npos)
        << "a third key is dropped";
    EXPECT_EQ(rowText(*page, 2), "<not mapped>") << "drop is bound on release only";
    EXPECT_EQ(rowText(*page, 18), "Pause");
    EXPECT_EQ(rowText(*page, 4), "<not mapped>") << "a trailing blank is another command line";
    EXPECT_EQ(rowText(*page, 20), "<not mapped>");
    EXPECT_EQ(rowText(*page, 0), "Mouse Position");
    EXPECT_EQ(rowText(*page, 34), "Esc");

    // Rebinding while the page is closed shows on the next opening.
    MenuStack::instance().pop();
    KeyEvent pause;
    ASSERT_TRUE(KeyBindings::instance().parseKey("Pause", pause));
    KeyBindings::instance().unbind(pause, true);
    bind("P", "pause");
    bind("1", "set displayRadarRange 0.25");
    MenuStack::instance().push(page);
    EXPECT_EQ(rowText(*page, 18), "P");
    EXPECT_EQ(rowText(*page, 4), "1");
}

} // namespace
} // namespace vorlak
