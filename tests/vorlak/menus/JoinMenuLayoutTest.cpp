// The join and start-server menus laid out with the game's font in a real window, small and large:
// every row stands inside the window and no two rows' texts touch, with the longest status texts.

#include "GlTestWindow.h"

#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/StartServerMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorlak {
namespace {

class FixedViewport : public MenuViewport {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    void addResizeHook(AppWindow::Hook, void*) override {}
    void removeResizeHook(AppWindow::Hook, void*) override {}
    int w = 640;
    int h = 480;
};

struct Box {
    float left, right, bottom, top;
};

/// The room a control's label and value take on screen.
Box boxOf(const HUDuiWidget& control) {
    const OpenGLTexFont& font = control.getFont();
    float valueWidth = 0.0f;
    if (const auto* caption = dynamic_cast<const HUDuiCaption*>(&control)) {
        valueWidth = font.getStringWidth(caption->getString());
    } else if (const auto* field = dynamic_cast<const HUDuiTextField*>(&control)) {
        valueWidth = font.getStringWidth(field->getString() + "_");
    } else if (const auto* choice = dynamic_cast<const HUDuiChoice*>(&control)) {
        for (const std::string& entry : choice->getList())
            valueWidth = std::max(valueWidth, font.getStringWidth(entry));
    }
    float left = control.getX();
    if (!control.getLabel().empty())
        left = labelStartX(control.getX(), control.getLabelWidth(),
                           font.getStringWidth(control.getLabel()) + font.getStringWidth("99"));
    // The focus arrow stands left of the value, in the room kept for it.
    if (control.getLabel().empty()) left -= std::floor(1.5f * control.getArrowSize());
    return {left, control.getX() + valueWidth, control.getY() - font.getDescent(),
            control.getY() + font.getAscent()};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

void expectReadableLayout(MenuDialog& menu, int width, int height, const std::string& name) {
    std::vector<Box> boxes;
    for (const auto& control : menu.getControls()) {
        const auto* caption = dynamic_cast<const HUDuiCaption*>(control.get());
        if (caption != nullptr && caption->getString().empty()) continue;
        boxes.push_back(boxOf(*control));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        EXPECT_GE(box.left, 0.0f) << name << " " << width << " row " << i;
        EXPECT_LE(box.right, static_cast<float>(width)) << name << " " << width << " row " << i;
        EXPECT_GE(box.bottom, 0.0f) << name << " " << width << " row " << i;
        EXPECT_LE(box.top, static_cast<float>(height)) << name << " " << width << " row " << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(box, boxes[j])) << name << " " << width << " rows " << i << " and " << j;
    }
}

class JoinMenuLayout : public ::testing::Test {
protected:
    void SetUp() override {
        window = testing_support::openTestWindow(640, 480);
        if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
        VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
        MenuStack::instance().setViewport(&viewport);
        mainMenu = std::make_unique<MainMenu>();
    }
    void TearDown() override {
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        MenuStack::instance().setViewport(nullptr);
        mainMenu.reset();
    }

    AppWindow* window = nullptr;
    FixedViewport viewport;
    std::unique_ptr<MainMenu> mainMenu;
};

TEST_F(JoinMenuLayout, RowsStayApartAndInsideTheWindow) {
    JoinMenu join;
    StartServerMenu startServer;
    join.email().setString("a.rather.long.name@example.org");
    for (const auto& [width, height] :
         {std::array{640, 480}, std::array{1920, 1080}, std::array{1280, 1024}}) {
        viewport.w = width;
        viewport.h = height;
        MenuStack::instance().push(&join);
        join.setStatus("Port is invalid.  Try 5154.");
        expectReadableLayout(join, width, height, "join");
        MenuStack::instance().push(&startServer);
        startServer.setStatus("Failed... server program is not executable.");
        expectReadableLayout(startServer, width, height, "start server");
        // The rows keep one rhythm: the join menu's a 24th and the start-server menu's a 36th of
        // the height apart.
        const auto& rows = startServer.getControls();
        EXPECT_NEAR(rows[1]->getY() - rows[2]->getY(), height / 36.0f, 1e-3f);
        EXPECT_NEAR(join.callsign().getY() - join.team().getY(), height / 24.0f, 1e-3f);
        DrawState::resetAll();
        MenuStack::instance().render();
        MenuStack::instance().pop();
        MenuStack::instance().render();
        MenuStack::instance().pop();
    }
    EXPECT_EQ(testing_support::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace vorlak
