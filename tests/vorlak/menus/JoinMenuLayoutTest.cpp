// The join and start-server menus laid out with the game's font in a real window, small and large:
// every row stands inside the window and no two rows' texts touch, with the longest status texts.

#include "GlTestWindow.h"
#include "MenuDrawing.h"

#include "config/VariableDatabase.h"
#include "ogl/DrawState.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/JoinMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/StartServerMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::Box;
using test::drawEachControl;
using test::expectDrawnApart;
using test::expectInsideAndApart;
using test::resizeWindow;
using test::screenHolds;
using test::ShownControl;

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
    return {.left = left,
            .bottom = control.getY() - font.getDescent(),
            .right = control.getX() + valueWidth,
            .top = control.getY() + font.getAscent()};
}

/// Every row with a text stands inside the window, and no two touch, all but the one passed over.
void expectReadableLayout(MenuDialog& menu, int width, int height, const std::string& name,
                          const HUDuiWidget* passedOver = nullptr) {
    std::vector<ShownControl> shown;
    const auto& controls = menu.getControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto* caption = dynamic_cast<const HUDuiCaption*>(controls[i].get());
        if (caption != nullptr && caption->getString().empty()) continue;
        if (controls[i].get() == passedOver) continue;
        shown.push_back({i, boxOf(*controls[i])});
    }
    expectInsideAndApart(shown, width, height, name);
}

using JoinMenuLayout = test::MenuWindowTest;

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
        // Start's larger font stands one status line over the status: their fonts' room overlaps,
        // and their letters are seen apart by drawing them.
        expectReadableLayout(startServer, width, height, "start server", &startServer.start());
        if (screenHolds(*window, width, height) && resizeWindow(*window, width, height))
            expectDrawnApart(drawEachControl(startServer, width, height), width, height,
                             "start server at " + std::to_string(width));
        // The rows keep one rhythm: the join menu's a 24th and the start-server menu's a 36th of
        // the height apart. Start alone stands a 24th lower still, and the status line under it
        // steps back into the rhythm.
        const auto& rows = startServer.getControls();
        const float line = height / 36.0f;
        EXPECT_NEAR(rows[1]->getY() - rows[2]->getY(), line, 1e-3f);
        EXPECT_NEAR(rows[14]->getY() - startServer.start().getY(), line + height / 24.0f, 1e-3f);
        EXPECT_NEAR(startServer.start().getY() - startServer.status().getY(), line, 1e-3f);
        EXPECT_NEAR(startServer.status().getY() - rows[17]->getY(), line, 1e-3f);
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
