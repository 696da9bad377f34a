// Menus on the stack, the focus ring a menu links, and the default keys, without a window.

#include "vorlak/menus/MenuStack.h"

#include "MenuView.h"

#include "config/BuiltinCommands.h"
#include "config/KeyBindings.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vorlak {
namespace {

/// A menu of two titles and four items that logs what the stack does to it.
class LoggingMenu : public MenuDialog {
public:
    LoggingMenu(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {
        for (int i = 0; i < 6; ++i)
            addControl<HUDuiCaption>().setString(std::string("item ").append(std::to_string(i)));
        linkControls(2, 5);
    }
    MenuKeyHandler* keyHandler() override { return &MenuDefaultKeyHandler::getInstance(); }
    void onShow() override { log.push_back(name + " show"); }
    void onHide() override { log.push_back(name + " hide"); }
    void onEnter() override { log.push_back(name + " enter " + focusedIndex()); }
    void onResize(int width, int height) override {
        MenuDialog::onResize(width, height);
        log.push_back(name + " resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    HUDuiWidget* item(std::size_t i) { return getControls()[i].get(); }
    std::string focusedIndex() {
        for (std::size_t i = 0; i < getControls().size(); ++i)
            if (getControls()[i]->hasFocus()) return std::to_string(i);
        return "none";
    }

private:
    std::string name;
    std::vector<std::string>& log;
};

class MenuStackTest : public test::MenuViewTest {
protected:
    std::vector<std::string> log;
    // Outlive the pops of TearDown.
    LoggingMenu a{"A", log};
    LoggingMenu b{"B", log};
};

KeyEvent down() { return KeyEvent::ofSpecial(SpecialKey::DownArrow); }
KeyEvent up() { return KeyEvent::ofSpecial(SpecialKey::UpArrow); }

TEST_F(MenuStackTest, LinkedItemsWrapAndTitlesAreNeverFocused) {
    LoggingMenu& menu = a;
    MenuStack::instance().push(&menu);
    EXPECT_EQ(HUDui::getFocus(), menu.item(2));
    std::string visited;
    for (int i = 0; i < 5; ++i) {
        HUDui::dispatchKeyPress(down());
        visited += menu.focusedIndex();
    }
    EXPECT_EQ(visited, "34523");
    HUDui::dispatchKeyPress(up());
    HUDui::dispatchKeyPress(up());
    EXPECT_EQ(menu.focusedIndex(), "5");
    EXPECT_EQ(menu.item(0)->getNext(), menu.item(0));
    EXPECT_EQ(menu.item(1)->getPrev(), menu.item(1));
}

TEST_F(MenuStackTest, PushAndPopKeepEachMenusFocusAndOrder) {
    MenuStack& stack = MenuStack::instance();
    stack.push(&a);
    HUDui::dispatchKeyPress(down());
    EXPECT_EQ(a.focusedIndex(), "3");
    stack.push(&b);
    EXPECT_EQ(stack.top(), &b);
    EXPECT_EQ(b.focusedIndex(), "2");
    stack.pop();
    EXPECT_EQ(stack.top(), &a);
    EXPECT_EQ(a.focusedIndex(), "3");
    EXPECT_EQ(log, (std::vector<std::string>{"A resize 640x480", "A show", "A hide", "B resize 640x480",
                                             "B show", "B hide", "A resize 640x480", "A show"}));
    EXPECT_EQ(viewport.hooks.size(), 1u);

    stack.push(nullptr);
    EXPECT_EQ(stack.top(), &a);
}

TEST_F(MenuStackTest, ResizeLaysOutOnlyTheTopMenu) {
    MenuStack::instance().push(&a);
    MenuStack::instance().push(&b);
    log.clear();
    viewport.resize(1920, 1080);
    EXPECT_EQ(log, (std::vector<std::string>{"B resize 1920x1080"}));
    EXPECT_EQ(b.getWidth(), 1920);
    EXPECT_EQ(a.getWidth(), 640);
}

TEST_F(MenuStackTest, EnterActsAndEscapeOnTheLastMenuClearsEverything) {
    MenuStack& stack = MenuStack::instance();
    stack.push(&a);
    HUDui::dispatchKeyPress(down());
    log.clear();
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter)));
    EXPECT_TRUE(HUDui::dispatchKeyRelease(KeyEvent::ofCharacter(KeyCharacters::Enter)));
    EXPECT_EQ(log, (std::vector<std::string>{"A enter 3"}));

    EXPECT_TRUE(HUDui::dispatchKeyRelease(KeyEvent::ofCharacter(KeyCharacters::Escape)));
    EXPECT_FALSE(HUDui::dispatchKeyRelease(KeyEvent::ofCharacter('a')));
    EXPECT_TRUE(HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Escape)));
    EXPECT_FALSE(stack.isActive());
    EXPECT_EQ(HUDui::getFocus(), nullptr);
    EXPECT_EQ(HUDui::getDefaultKeyHandler(), nullptr);
    EXPECT_TRUE(viewport.hooks.empty());
    stack.pop();
    EXPECT_FALSE(stack.isActive());
}

TEST_F(MenuStackTest, TheKeyBoundToQuitQuitsFromAnyMenu) {
    MenuStack::instance().push(&a);
    const KeyEvent longer = KeyEvent::ofCharacter('w');
    const KeyEvent quit = KeyEvent::ofSpecial(SpecialKey::F12);
    KeyBindings::instance().bind(longer, true, "quit now");
    KeyBindings::instance().bind(quit, true, "quit");
    // A caption takes a character that the handler leaves it, but not F12.
    EXPECT_TRUE(HUDui::dispatchKeyPress(longer));
    EXPECT_FALSE(isQuitRequested());
    EXPECT_TRUE(HUDui::dispatchKeyPress(quit));
    EXPECT_TRUE(isQuitRequested());
    KeyBindings::instance().unbind(longer, true);
    KeyBindings::instance().unbind(quit, true);
}

TEST_F(MenuStackTest, TheShownRowsAreTheControlsThatShowSomething) {
    MenuStack::instance().push(&a);
    auto caption = [&](std::size_t i) -> HUDuiCaption& { return static_cast<HUDuiCaption&>(*a.item(i)); };
    for (std::size_t i = 0; i < 6; ++i)
        a.item(i)->setPosition(100.0f, 400.0f - 50.0f * static_cast<float>(i));
    // Empty rows, as between paragraphs or below a list's last entry, show nothing; a label alone
    // shows, and so does an empty row held for an entry to come.
    caption(1).setString("");
    caption(3).setString("");
    caption(3).setHoldsRow(true);
    caption(4).setString("");
    caption(4).setLabel("Label:");
    caption(5).setString("");
    const std::vector<MenuTextRow> rows = a.shownRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FLOAT_EQ(rows[0].baseline, 400.0f);
    EXPECT_FLOAT_EQ(rows[1].baseline, 300.0f);
    EXPECT_FLOAT_EQ(rows[2].baseline, 250.0f);
    EXPECT_FLOAT_EQ(rows[3].baseline, 200.0f);
    // Without a font the text has no width. Every row starts at the focus arrow's room, whether it
    // has the focus (the first item) or not; the held row reaches across to the menu's right edge.
    ASSERT_EQ(HUDui::getFocus(), a.item(2));
    const float arrowStart = 100.0f - focusArrowRoom(a.item(0)->getArrowSize());
    EXPECT_LT(arrowStart, 100.0f);
    for (const MenuTextRow& row : rows) EXPECT_FLOAT_EQ(row.left, arrowStart);
    EXPECT_FLOAT_EQ(rows[0].right, 100.0f);
    EXPECT_FLOAT_EQ(rows[1].right, 100.0f);
    EXPECT_FLOAT_EQ(rows[2].right, 640.0f);
    for (std::size_t i = 0; i < 6; ++i) {
        caption(i).setString("");
        caption(i).setLabel("");
        caption(i).setHoldsRow(false);
    }
    EXPECT_TRUE(a.shownRows().empty());
}

TEST(MenuLayout, RowsGoDownFromTheTopInWindowFractions) {
    std::vector<std::unique_ptr<HUDuiWidget>> controls;
    for (int i = 0; i < 4; ++i) controls.push_back(std::make_unique<HUDuiTextField>());
    const std::array rows{MenuRowStyle{0.1f, 0.0f, 0.1f}, MenuRowStyle{0.05f}, MenuRowStyle{0.05f}};
    const float end = layoutMenuRows(controls, 1, rows, MenuColumn{0.5f, 1.0f, 0.25f}, 800, 400);
    // Without a font a row is its font height: 40, a gap of 40, then 20 and 20.
    EXPECT_FLOAT_EQ(controls[1]->getY(), 360.0f);
    EXPECT_FLOAT_EQ(controls[2]->getY(), 300.0f);
    EXPECT_FLOAT_EQ(controls[3]->getY(), 280.0f);
    EXPECT_FLOAT_EQ(end, 280.0f);
    EXPECT_FLOAT_EQ(controls[2]->getX(), 400.0f);
    EXPECT_FLOAT_EQ(controls[2]->getLabelWidth(), 200.0f);
    EXPECT_FLOAT_EQ(controls[0]->getY(), 0.0f);
}

TEST(MenuLayout, ColumnsOfRowsStepAfterPlacingWithTheirGaps) {
    std::vector<std::unique_ptr<HUDuiWidget>> controls;
    for (int i = 0; i < 6; ++i) controls.push_back(std::make_unique<HUDuiTextField>());
    // The first row on the top, the second set apart by a tenth of the height before it and a
    // twentieth after, each row 10 pixels under the one above.
    const std::array rows{MenuRowStyle{0.05f}, MenuRowStyle{0.05f, 0.1f, 0.05f}, MenuRowStyle{0.05f}};
    const float end = placeRows(controls, 0, rows, RowColumn{.x = 30.0f, .top = 300.0f, .step = 10.0f}, 400);
    EXPECT_FLOAT_EQ(controls[0]->getY(), 300.0f);
    EXPECT_FLOAT_EQ(controls[1]->getY(), 250.0f);
    EXPECT_FLOAT_EQ(controls[2]->getY(), 220.0f);
    EXPECT_FLOAT_EQ(end, 210.0f);
    EXPECT_FLOAT_EQ(controls[1]->getX(), 30.0f);

    // Side by side, each column from the same top, hanging one step under it.
    const std::array<std::size_t, 2> perColumn{2, 4};
    const std::array<float, 2> columnX{100.0f, 500.0f};
    placeRowColumns(controls, 0, perColumn, columnX, 0.05f,
                    RowColumn{.top = 300.0f, .step = 10.0f, .stepping = RowStepping::BeforePlacing}, 400);
    EXPECT_FLOAT_EQ(controls[0]->getY(), 290.0f);
    EXPECT_FLOAT_EQ(controls[1]->getY(), 280.0f);
    EXPECT_FLOAT_EQ(controls[2]->getY(), 290.0f);
    EXPECT_FLOAT_EQ(controls[5]->getY(), 260.0f);
    EXPECT_FLOAT_EQ(controls[1]->getX(), 100.0f);
    EXPECT_FLOAT_EQ(controls[2]->getX(), 500.0f);
}

} // namespace
} // namespace vorlak
