// The key mapping, quick keys and save world menus drawn with the game's font in a real window, at
// a small and a large window size: every row stands inside the window, the two columns of a menu
// stay apart, and each row is drawn.

#include "GlTestWindow.h"

#include "config/ActionKeyMap.h"
#include "config/BuiltinCommands.h"
#include "config/VariableDatabase.h"
#include "media/PngWriter.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/KeyMappingMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/QuickKeysMenu.h"
#include "vorlak/menus/SaveWorldMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using testing_support::openTestWindow;

class FixedViewport : public MenuViewport {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    void addResizeHook(AppWindow::Hook, void*) override {}
    void removeResizeHook(AppWindow::Hook, void*) override {}
    int w = 640;
    int h = 480;
};

/// Where a control draws: from the start of its label to the end of its text, and from its
/// descent to its ascent.
struct Extent {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

Extent extentOf(const HUDuiWidget& control) {
    const OpenGLTexFont& font = control.getFont();
    std::string text;
    if (const auto* caption = dynamic_cast<const HUDuiCaption*>(&control)) text = caption->getString();
    if (const auto* field = dynamic_cast<const HUDuiTextField*>(&control)) text = field->getString() + "_";
    const std::string label = control.getLabel();
    float left = control.getX();
    if (!label.empty()) {
        const float room =
            std::max(control.getLabelWidth(), font.getStringWidth(label) + font.getStringWidth("99"));
        left = control.getX() - room;
    }
    return {left, control.getX() + font.getStringWidth(text), control.getY() - font.getDescent(),
            control.getY() + font.getAscent()};
}

bool overlap(const Extent& a, const Extent& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

int brightPixels(const std::vector<std::uint8_t>& rgb, int width, int height, const Extent& area) {
    int count = 0;
    const int x0 = std::max(0, static_cast<int>(area.left));
    const int x1 = std::min(width, static_cast<int>(area.right));
    const int y0 = std::max(0, static_cast<int>(area.bottom));
    const int y1 = std::min(height, static_cast<int>(area.top) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (pixel[0] > 120 && pixel[1] > 120 && pixel[2] > 120) ++count;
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

class KeyMenusDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = openTestWindow(640, 480);
        if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
        VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        registerBuiltinCommands();
        ActionKeyMap::instance().resetToDefaults();
        MenuStack::instance().setViewport(&viewport);
        mainMenu = std::make_unique<MainMenu>();
    }
    void TearDown() override {
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        MenuStack::instance().setViewport(nullptr);
        mainMenu.reset();
    }

    /// Draws the menu at both sizes and checks every control with something to show: inside the
    /// window, clear of every other one, and drawn.
    void drawAndCheck(MenuDialog& menu, const std::string& name) {
        DisplayDevice* display = window->getDisplay();
        for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
            // Windows draws nothing of a window that, with its frame, reaches beyond the screen.
            constexpr int kFrameRoom = 64;
            if (VORLAK_WINDOWS_BUILD && display != nullptr &&
                (width + kFrameRoom > display->getWidth() || height + kFrameRoom > display->getHeight()))
                continue;
            viewport.w = width;
            viewport.h = height;
            MenuStack::instance().push(&menu);
            const auto rgb = drawTopMenu(*window, width, height, name);
            ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
            const auto& controls = menu.getControls();
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Extent area = extentOf(*controls[i]);
                if (area.right <= area.left) continue; // nothing to draw, as an empty status line
                EXPECT_GE(area.left, 0.0f) << name << " " << width << " control " << i;
                EXPECT_LE(area.right, static_cast<float>(width)) << name << " " << width << " control " << i;
                EXPECT_GE(area.bottom, 0.0f) << name << " " << width << " control " << i;
                EXPECT_LE(area.top, static_cast<float>(height)) << name << " " << width << " control " << i;
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(overlap(area, extentOf(*controls[j])))
                        << name << " " << width << " controls " << j << " and " << i;
                EXPECT_GT(brightPixels(rgb, width, height, area), 10)
                    << name << " " << width << " control " << i;
            }
            MenuStack::instance().pop();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    AppWindow* window = nullptr;
    FixedViewport viewport;
    std::unique_ptr<MainMenu> mainMenu;
};

TEST_F(KeyMenusDrawTest, KeyMappingMenu) {
    KeyMappingMenu menu;
    drawAndCheck(menu, "key-mapping-menu");
}

TEST_F(KeyMenusDrawTest, QuickKeysMenuWithMessagesInBothColumns) {
    VariableDatabase& variables = VariableDatabase::instance();
    variables.set("quickMessage1", "Help me at the red base!", AccessLevel::Program);
    variables.set("quickTeamMessage10", "Cover the flag, I am coming", AccessLevel::Program);
    QuickKeysMenu menu;
    drawAndCheck(menu, "quick-keys-menu");
}

TEST_F(KeyMenusDrawTest, SaveWorldMenuWithItsStatus) {
    SaveWorldMenu menu;
    menu.fileNameField().setString("my-world.vkw");
    MenuStack::instance().push(&menu);
    menu.onEnter();
    MenuStack::instance().pop();
    EXPECT_EQ(menu.statusLine().getString(), "No world loaded to save");
    drawAndCheck(menu, "save-world-menu");
}

} // namespace
} // namespace vorlak
