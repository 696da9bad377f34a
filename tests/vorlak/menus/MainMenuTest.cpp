// The main menu and the quit menu with the game's font in a real window: their layout, the focus
// ring of the items, the quit menu's keys, and both drawn at a small and a large window size.

#include "GlTestWindow.h"

#include "config/BuiltinCommands.h"
#include "config/VariableDatabase.h"
#include "media/PngWriter.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HelpMenu.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/OptionsMenu.h"
#include "vorlak/menus/QuitMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::openTestWindow;

/// A view of the size the test sets; menus lay out in it.
class FixedViewport : public MenuViewport {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    void addResizeHook(AppWindow::Hook, void*) override {}
    void removeResizeHook(AppWindow::Hook, void*) override {}
    int w = 640;
    int h = 480;
};

KeyEvent special(SpecialKey code) { return KeyEvent::ofSpecial(code); }
KeyEvent character(char c) { return KeyEvent::ofCharacter(c); }

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = openTestWindow(640, 480);
        if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
        VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        MenuStack::instance().setViewport(&viewport);
        menu = std::make_unique<MainMenu>();
    }
    void TearDown() override {
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        MenuStack::instance().setViewport(nullptr);
        menu.reset();
    }

    HUDuiWidget* item(MainMenuItem which) {
        return menu->getControls()[MainMenu::kFirstItem + static_cast<std::size_t>(which)].get();
    }

    AppWindow* window = nullptr;
    FixedViewport viewport;
    std::unique_ptr<MainMenu> menu;
};

TEST_F(MainMenuTest, ItemsStandInAColumnSizedByTheWindowHeight) {
    ASSERT_NE(MainMenu::getMenuFont(), nullptr);
    menu->onResize(800, 600);
    const auto& controls = menu->getControls();
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_FLOAT_EQ(controls[0]->getFont().getHeight(), 60.0f);
    EXPECT_FLOAT_EQ(controls[1]->getFont().getHeight(), 600.0f / 36.0f);
    // Title and help line are centred; the items are 50 pixels high and 60 apart.
    const auto& title = static_cast<const HUDuiCaption&>(*controls[0]);
    EXPECT_NEAR(2.0f * title.getX() + title.getFont().getStringWidth("Vorlak"), 800.0f, 0.01f);
    EXPECT_FLOAT_EQ(title.getY(), 540.0f);
    EXPECT_FLOAT_EQ(controls[1]->getY(), 540.0f - 1.25f * 600.0f / 36.0f);
    EXPECT_FLOAT_EQ(controls[2]->getY(), controls[1]->getY() - 75.0f);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_FLOAT_EQ(controls[i]->getFont().getHeight(), 50.0f);
        EXPECT_FLOAT_EQ(controls[i]->getX(), title.getX() + 25.0f);
        if (i > 2) {
            EXPECT_NEAR(controls[i - 1]->getY() - controls[i]->getY(), 60.0f, 1e-3f);
        }
    }
    menu.reset();
    EXPECT_EQ(MainMenu::getMenuFont(), nullptr);
}

TEST_F(MainMenuTest, UpAndDownWalkOnlyTheFourItems) {
    MenuStack::instance().push(menu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::JoinGame));
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::UpArrow)));
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Quit));
    EXPECT_TRUE(HUDui::dispatchKeyPress(special(SpecialKey::DownArrow)));
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::JoinGame));
    for (int step = 0; step < 8; ++step) {
        HUDui::dispatchKeyPress(special(SpecialKey::DownArrow));
        EXPECT_NE(HUDui::getFocus(), menu->getControls()[0].get());
        EXPECT_NE(HUDui::getFocus(), menu->getControls()[1].get());
    }
}

TEST_F(MainMenuTest, JoinAndOptionsOpenTheirOwnMenuMadeOnce) {
    MenuStack::instance().push(menu.get());
    for (const MainMenuItem which : {MainMenuItem::JoinGame, MainMenuItem::Options}) {
        item(which)->setFocus();
        ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        MenuDialog* opened = MenuStack::instance().top();
        ASSERT_NE(opened, menu.get());
        EXPECT_EQ(opened, which == MainMenuItem::JoinGame ? static_cast<MenuDialog*>(menu->getJoinMenu())
                                                          : static_cast<MenuDialog*>(menu->getOptionsMenu()));
        // Closed and opened again, it is the same menu with the focus where it was left.
        HUDui::dispatchKeyPress(special(SpecialKey::DownArrow));
        HUDuiWidget* focus = HUDui::getFocus();
        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
        EXPECT_EQ(MenuStack::instance().top(), menu.get());
        EXPECT_EQ(HUDui::getFocus(), item(which));
        ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        EXPECT_EQ(MenuStack::instance().top(), opened);
        EXPECT_EQ(HUDui::getFocus(), focus);
        MenuStack::instance().pop();
    }
    EXPECT_FALSE(isQuitRequested());
}

TEST_F(MainMenuTest, HelpOpensTheFirstHelpPageAndEscapeComesBack) {
    MenuStack::instance().push(menu.get());
    item(MainMenuItem::Help)->setFocus();
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), HelpMenu::getHelpPage(nullptr, true));
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
    EXPECT_EQ(MenuStack::instance().top(), menu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Help));
}

int brightPixels(const std::vector<std::uint8_t>& rgb, int width, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(y0, 0); y < y1; ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (pixel[0] > 150 && pixel[1] > 150 && pixel[2] > 150) ++count;
        }
    return count;
}

/// Sizes the window and draws the stack's top menu as the game does, then reads it back.
std::vector<std::uint8_t> drawTopMenu(AppWindow& window, int width, int height, const std::string& name) {
    window.setSize(width, height);
    int shownWidth = 0;
    int shownHeight = 0;
    for (int i = 0; i < 50 && (shownWidth != width || shownHeight != height); ++i) {
        window.yieldToSystem();
        window.getSize(shownWidth, shownHeight);
    }
    if (shownWidth != width || shownHeight != height) return {};
    // The context takes the new size of its drawable at a swap.
    window.swapBuffers();
    window.makeCurrent();
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawState::resetAll();
    MenuStack::instance().render();
    DrawState::resetAll();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (const char* folder = std::getenv("VORLAK_TEST_PICTURES"); folder != nullptr && *folder != '\0')
        writePngFile(std::filesystem::path(folder) / (name + "-" + std::to_string(width) + ".png"),
                     {width, height, PngColourType::rgb, rgb});
    return rgb;
}

TEST_F(MainMenuTest, BothMenusAreDrawnAtTwoWindowSizes) {
    DisplayDevice* display = window->getDisplay();
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        // Windows draws nothing of a window that, with its frame, reaches beyond the screen; an X
        // server draws it all.
        constexpr int kFrameRoom = 64;
        if (VORLAK_WINDOWS_BUILD && display != nullptr &&
            (width + kFrameRoom > display->getWidth() || height + kFrameRoom > display->getHeight()))
            continue;
        viewport.w = width;
        viewport.h = height;
        MenuStack::instance().push(menu.get());
        item(MainMenuItem::Quit)->setFocus();
        const auto rgb = drawTopMenu(*window, width, height, "main-menu");
        ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
        // Every item shows, the focused one brightest; the title above them.
        for (std::size_t i = MainMenu::kFirstItem; i < menu->getControls().size(); ++i) {
            const HUDuiWidget& row = *menu->getControls()[i];
            const int y = static_cast<int>(row.getY());
            EXPECT_GT(brightPixels(rgb, width, static_cast<int>(row.getX()), y, width, y + height / 16), 20)
                << width << " item " << i;
        }
        const int titleY = static_cast<int>(menu->getControls()[0]->getY());
        EXPECT_GT(brightPixels(rgb, width, 0, titleY - height / 20, width, height), 50) << width;

        EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
        ASSERT_EQ(MenuStack::instance().top(), menu->getQuitMenu());
        const auto quit = drawTopMenu(*window, width, height, "quit-menu");
        const HUDuiWidget& question = *menu->getQuitMenu()->getControls()[1];
        const int questionY = static_cast<int>(question.getY());
        EXPECT_GT(brightPixels(quit, width, 0, questionY, width, questionY + height / 12), 50) << width;
        MenuStack::instance().pop();
        MenuStack::instance().pop();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Quitting cannot be taken back, so this comes last.
TEST_F(MainMenuTest, TheQuitMenuAnswersYesAndGoesBackOnEscape) {
    MenuStack::instance().push(menu.get());
    item(MainMenuItem::Quit)->setFocus();
    ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    QuitMenu* quit = menu->getQuitMenu();
    ASSERT_NE(quit, nullptr);
    ASSERT_EQ(MenuStack::instance().top(), quit);
    EXPECT_EQ(HUDui::getFocus(), quit->getControls()[1].get());

    // Other keys do nothing; Escape returns to the main menu, which opens the same quit menu again.
    for (const KeyEvent key : {character('n'), character('q'), special(SpecialKey::UpArrow)}) {
        HUDui::dispatchKeyPress(key);
        EXPECT_EQ(MenuStack::instance().top(), quit);
        EXPECT_FALSE(isQuitRequested());
    }
    EXPECT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Escape)));
    EXPECT_EQ(MenuStack::instance().top(), menu.get());
    EXPECT_EQ(HUDui::getFocus(), item(MainMenuItem::Quit));
    ASSERT_TRUE(HUDui::dispatchKeyPress(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), quit);
    EXPECT_FALSE(isQuitRequested());

    EXPECT_TRUE(HUDui::dispatchKeyPress(character('y')));
    EXPECT_TRUE(isQuitRequested());
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character('y')));
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character('Y')));
}

} // namespace
} // namespace vorlak
