// The key mapping, quick keys and save world menus drawn with the game's font in a real window, at
// a small and a large window size: every row stands inside the window, the two columns of a menu
// stay apart, and each row is drawn.

#include "MenuDrawing.h"

#include "config/ActionKeyMap.h"
#include "config/BuiltinCommands.h"
#include "config/VariableDatabase.h"
#include "ogl/OpenGl.h"
#include "system/AppWindow.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/KeyMappingMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/QuickKeysMenu.h"
#include "vorlak/menus/SaveWorldMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::Box;
using test::ShownControl;

/// Where a control draws: from the start of its label to the end of its text, and from its
/// descent to its ascent.
Box extentOf(const HUDuiWidget& control) {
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
    return {.left = left,
            .bottom = control.getY() - font.getDescent(),
            .right = control.getX() + font.getStringWidth(text),
            .top = control.getY() + font.getAscent()};
}

/// Lit above 120 in every channel.
constexpr int kBright = 121;

class KeyMenusDrawTest : public test::MenuWindowTest {
protected:
    void prepare() override {
        registerBuiltinCommands();
        ActionKeyMap::instance().resetToDefaults();
    }

    /// Draws the menu at both sizes and checks every control with something to show: inside the
    /// window, clear of every other one, and drawn.
    void drawAndCheck(MenuDialog& menu, const std::string& name) {
        for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
            if (!test::screenHolds(*window, width, height)) continue;
            viewport.w = width;
            viewport.h = height;
            MenuStack::instance().push(&menu);
            const auto rgb = test::drawTopMenu(*window, width, height, name);
            ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
            const auto& controls = menu.getControls();
            std::vector<ShownControl> shown;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Box area = extentOf(*controls[i]);
                if (area.right <= area.left) continue; // nothing to draw, as an empty status line
                shown.push_back({i, area});
                EXPECT_GT(test::brightPixels(rgb, width, height, static_cast<int>(area.left),
                                             static_cast<int>(area.bottom), static_cast<int>(area.right),
                                             static_cast<int>(area.top) + 1, kBright),
                          10)
                    << name << " " << width << " control " << i;
            }
            test::expectInsideAndApart(shown, width, height, name);
            MenuStack::instance().pop();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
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
