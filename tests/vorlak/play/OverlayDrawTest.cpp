// The overlays of a frame drawn in a real window and read back while a menu is open: the panel
// stays under a menu that leaves it room, and waits under one whose text reaches down into its
// own: the tab labels, the message lines or the radar.

#include "MenuDrawing.h"

#include "network/NetAddress.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/ViewRenderer.h"
#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HelpMenu.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/FrameRenderer.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::brightPixels;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
/// Lit above 150 in every channel: the panel's white text, not the translucent backdrop.
constexpr int kBright = 151;

/// A menu of one line of text in the menu font, where the test puts it.
class OneLineMenu : public MenuDialog {
public:
    OneLineMenu() {
        line.setFont(*MainMenu::getMenuFont());
        line.setString("Players gather on the server of their group");
    }
    MenuKeyHandler* keyHandler() override { return &MenuDefaultKeyHandler::getInstance(); }
    void onEnter() override {}
    void onResize(int newWidth, int newHeight) override {
        MenuDialog::onResize(newWidth, newHeight);
        // The size of the browser's rows.
        const float size = static_cast<float>(newHeight) / 36.0f;
        line.setFontSize(size, size);
        line.setPosition(x, baseline);
    }

    float x = 80.0f;
    float baseline = 0.0f;
    HUDuiCaption& line = addControl<HUDuiCaption>();
};

class OverlayDrawTest : public test::MenuWindowTest {
protected:
    void prepare() override {
        // The browser asks no list server, and its ping goes to a loopback port where nothing answers.
        currentLaunchOptions().listServerURL.clear();
        ServerListMenu::setDiscoveryTarget(SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 9});
    }
    void dropMenus() override { browser.reset(); }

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
        ServerListMenu::setDiscoveryTarget(std::nullopt);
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

    /// The browser on top, its first page holding the servers that have answered so far.
    ServerListMenu& showServers(int count) {
        if (!browser) browser = std::make_unique<ServerListMenu>();
        MenuStack::instance().push(browser.get());
        for (int i = 0; i < count; ++i) {
            ServerListItem item;
            item.name = "server" + std::to_string(i) + ".example.org";
            item.description = item.name + "; a game of capture the flag with jumping and ricochet";
            item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(5154 + i));
            browser->insertServer(item, false);
        }
        browser->selectRow(0);
        return *browser;
    }

    std::unique_ptr<ServerListMenu> browser;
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

TEST_F(OverlayDrawTest, ThePanelWaitsOnlyUnderAMenuWhoseTextMeetsItsOwn) {
    // At radar size 4 the message area and the radar end at 133 and the raised tabs at 163; the tab
    // labels stand on 143 and their glyphs reach 149. The tabs run from 145 to 445 across, their
    // labels from 175. At size 10 the area ends at 181, the tabs at 211. The browser's rows and the
    // test's line have letters reaching 2.6 below the baseline; the line starts at 80 unless the
    // case puts it elsewhere.
    ASSERT_EQ(panel->getLayout().messages.y + panel->getLayout().messages.height, 133);
    // The edge's outline stands in the columns beside the tabs.
    const PanelArea edge = panel->clearance().tabsEdge;
    EXPECT_EQ(edge.left, 144.0f);
    EXPECT_EQ(edge.right, 446.0f);
    enum class Shown { Servers, ControlsHelp, Credits, Line };
    OneLineMenu line;
    struct Case {
        const char* name;
        int radarSize;
        Shown shown;
        /// Servers in the browser, or the line's baseline.
        float value;
        bool waits;
        float lineX = 80.0f;
    };
    const Case cases[] = {
        {"a page of nine servers", 4, Shown::Servers, 9, false},
        // Its last row stands on 161.4, the tabs' edge at the foot of its letters.
        {"a full page of ten", 4, Shown::Servers, 10, false},
        {"the controls help", 4, Shown::ControlsHelp, 0, true},
        {"a line whose descenders graze the tabs' top", 4, Shown::Line, 161, false},
        {"a line above the labels whose descenders reach them", 4, Shown::Line, 151, true},
        {"a line in the tabs' top that their edge strikes through", 4, Shown::Line, 158, true},
        {"a line over the labels, their glyphs reaching its letters", 4, Shown::Line, 151, true, 200},
        {"the same line right of the tabs, above the message lines", 4, Shown::Line, 151, false, 470},
        // Its last line, the version, stands on 207.7, in the tabs' top.
        {"the credits beside the larger radar", 10, Shown::Credits, 0, true},
        // The browser's rows reach the message lines beside the larger radar, however few have
        // filled in.
        {"one server beside the larger radar", 10, Shown::Servers, 1, true},
        {"ten servers beside the larger radar", 10, Shown::Servers, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->setRadarSize(c.radarSize);
        panel->layout();
        switch (c.shown) {
        case Shown::Servers:
            showServers(static_cast<int>(c.value));
            break;
        case Shown::ControlsHelp:
            MenuStack::instance().push(HelpMenu::getHelpPage(nullptr, true));
            break;
        case Shown::Credits:
            MenuStack::instance().push(HelpMenu::getHelpPage(nullptr, false));
            break;
        case Shown::Line:
            line.baseline = c.value;
            line.x = c.lineX;
            MenuStack::instance().push(&line);
            break;
        }
        EXPECT_EQ(menuMeetsPanelText(MenuStack::instance().top(), &*panel), c.waits);
        MenuStack::instance().pop();
    }
}

TEST(MenuMeetsPanel, ARowMeetsThePanelOnlyWhereItLiesAcrossOneOfItsAreas) {
    // A translucent panel at 1920 x 1080, radar size 10: the radar's square and the message area
    // end at 401, the one from 30 to 402 across and the other from 432 to 1890; the tab labels'
    // glyphs reach 420 from 463 to 711, and the raised tabs' edge runs at 431 from 432 to 734, the
    // outline's columns beside the tabs included.
    const PanelClearance translucent{{{30, 402, 401}, {432, 1890, 401}, {463, 711, 420}}, {432, 734, 431}};
    // An opaque panel's strip, cleared across the whole width up to 200.
    constexpr float kWhole = std::numeric_limits<float>::infinity();
    const PanelClearance opaque{{{-kWhole, kWhole, 200}}, {}};
    struct Case {
        const char* name;
        const PanelClearance& panel;
        MenuTextRow row;
        bool meets;
    };
    const Case cases[] = {
        // Start Server's status line, from its focus arrow's room to the end of its text.
        {"a status line right of the tabs, above the message lines",
         translucent,
         {412.2f, 5.8f, 762, 1118},
         false},
        {"the same line over the tab labels", translucent, {412.2f, 5.8f, 500, 856}, true},
        {"the same line lower, reaching down to the message lines",
         translucent,
         {405, 5.8f, 762, 1118},
         true},
        {"a line above the radar's square", translucent, {412.2f, 5.8f, 40, 380}, false},
        {"a line left of the labels that the tabs' edge strikes through",
         translucent,
         {424, 5.8f, 380, 460},
         true},
        {"a line that ends in the outline's column left of the tabs",
         translucent,
         {424, 5.8f, 380, 432.5f},
         true},
        {"the same line higher, the edge at the foot of its letters",
         translucent,
         {426, 5.8f, 380, 460},
         false},
        {"a line at the far right of an opaque strip", opaque, {190, 3, 1500, 1900}, true},
        {"a line above an opaque strip", opaque, {210, 3, 0, 1900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuMeetsPanel(std::span(&c.row, 1), c.panel), c.meets);
    }
}

TEST_F(OverlayDrawTest, AFullPageOfServersKeepsThePanel) {
    for (int line = 0; line < 3; ++line) panel->addMessage(std::string(200, '#'), 3);
    ServerListMenu& servers = showServers(10);
    const auto rgb = drawOverlays("server-page-of-ten");
    const PanelRect area = panel->getLayout().messages;
    EXPECT_GT(brightPixels(rgb, kWidth, kHeight, area.x + area.width / 2, area.y, area.x + area.width,
                           area.y + 30, kBright),
              100);
    // The page drawn alone: its last row comes down to the labels' glyph tops but lets nothing of
    // its letters fall between them and the message area across the labels, which the panel keeps
    // lit beside it.
    const PanelClearance clearance = panel->clearance();
    const PanelArea labels =
        *std::max_element(clearance.text.begin(), clearance.text.end(),
                          [](const PanelArea& a, const PanelArea& b) { return a.top < b.top; });
    const auto left = static_cast<int>(labels.left);
    const auto right = static_cast<int>(labels.right) + 1;
    const auto labelsTop = static_cast<int>(labels.top);
    EXPECT_GT(brightPixels(rgb, kWidth, kHeight, left, area.y + area.height, right, labelsTop + 1, kBright),
              20);
    test::startFrame(kWidth, kHeight);
    renderMenus();
    const auto page = test::readFrame(kWidth, kHeight);
    test::keepPicture("overlays-server-page-of-ten-alone", kWidth, kHeight, page);
    const int lastBaseline = static_cast<int>(servers.getControls().back()->getY());
    EXPECT_GT(brightPixels(page, kWidth, kHeight, 0, lastBaseline - 3, kWidth, lastBaseline + 10, 100), 100);
    EXPECT_EQ(brightPixels(page, kWidth, kHeight, left, area.y + area.height, right, labelsTop, 100), 0);
    MenuStack::instance().pop();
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
