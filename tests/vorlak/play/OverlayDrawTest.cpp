// The overlays of a frame drawn in a real window and read back while a menu is open: the panel
// stays under a menu that leaves it room, and waits under one whose rows reach down into it.

#include "MenuDrawing.h"

#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/menus/HelpMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/FrameRenderer.h"
#include "vorlak/play/PlayingState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::brightPixels;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
/// Lit above 150 in every channel: the panel's white text, not the translucent backdrop.
constexpr int kBright = 151;

class OverlayDrawTest : public test::MenuWindowTest {
protected:
    void SetUp() override {
        MenuWindowTest::SetUp();
        if (window == nullptr) return;
        view.emplace(*window);
        renderer.emplace(*view);
        // The translucent panel of a new player's settings, over the picture that fills the view.
        renderer->setPanelOpacity(0.3f);
        view->setFullHeight(true);
        view->onResize();
        panel.emplace(*view, *renderer);
        panel->layout();
        PlayingState& state = playingState();
        state.mainView = &*view;
        state.renderer = &*renderer;
        state.controlPanel = &*panel;
        // As start-up leaves the context: every draw is clipped to its box.
        glEnable(GL_SCISSOR_TEST);
    }

    void TearDown() override {
        PlayingState& state = playingState();
        state.controlPanel = nullptr;
        state.renderer = nullptr;
        state.mainView = nullptr;
        MenuWindowTest::TearDown();
        panel.reset();
        renderer.reset();
        view.reset();
    }

    /// The overlays over a black picture, read back and kept as "overlays-<name>.png".
    std::vector<std::uint8_t> drawOverlays(const std::string& name) {
        test::startFrame(kWidth, kHeight);
        renderOverlays();
        auto rgb = test::readFrame(kWidth, kHeight);
        test::keepPicture("overlays-" + name, kWidth, kHeight, rgb);
        return rgb;
    }

    std::optional<MainView> view;
    std::optional<ViewRenderer> renderer;
    std::optional<ControlPanel> panel;
};

TEST_F(OverlayDrawTest, ThePanelShowsUnderAMenuThatLeavesItRoomAndWaitsUnderOneThatReachesIntoIt) {
    ASSERT_EQ(view->getWidth(), kWidth);
    ASSERT_EQ(view->getHeight(), kHeight);
    // Full lines of text across the message area, as the banner and the messages of play give.
    for (int line = 0; line < 3; ++line) panel->addMessage(std::string(200, '#'), 3);

    struct Case {
        const char* name;
        MenuDialog* menu;
        bool panelShown;
    };
    const Case cases[] = {
        {"main-menu", mainMenu.get(), true},
        // The key list runs down through the tabs into the message lines.
        {"controls-help", HelpMenu::getHelpPage(nullptr, true), false},
    };

    const PanelRect area = panel->getLayout().messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuStack::instance().push(c.menu);
        const auto rgb = drawOverlays(c.name);
        // The right half of the bottom lines, clear of every menu's rows.
        const int text = brightPixels(rgb, kWidth, kHeight, area.x + area.width / 2, area.y,
                                      area.x + area.width, area.y + 30, kBright);
        if (c.panelShown)
            EXPECT_GT(text, 100);
        else
            EXPECT_EQ(text, 0);
        // The menu itself is drawn either way.
        EXPECT_GT(brightPixels(rgb, kWidth, kHeight, 0, kHeight / 2, kWidth, kHeight, kBright), 100);
        MenuStack::instance().pop();
    }
}

TEST_F(OverlayDrawTest, AnOpaquePanelUnderAMenuThatCoversItLeavesABlackStrip) {
    // An opaque panel takes the strip below the 3-D view, which nothing but the panel clears.
    renderer->setPanelOpacity(1.0f);
    view->onResize();
    panel->layout();
    ASSERT_GT(view->getHeight(), view->getViewHeight());
    MenuStack::instance().push(HelpMenu::getHelpPage(nullptr, true));
    test::startFrame(kWidth, kHeight);
    // What the strip held from an earlier frame.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderOverlays();
    const auto rgb = test::readFrame(kWidth, kHeight);
    test::keepPicture("overlays-opaque-controls-help", kWidth, kHeight, rgb);
    const PanelRect area = panel->getLayout().messages;
    EXPECT_EQ(brightPixels(rgb, kWidth, kHeight, area.x + area.width / 2, area.y, area.x + area.width,
                           area.y + 30, kBright),
              0);
    MenuStack::instance().pop();
}

} // namespace
} // namespace vorlak
