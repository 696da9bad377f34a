// The server browser drawn in a real window with the game's font, a full page of servers and the
// details of one, at the smallest and a large window size: every readout, the status, the page
// line and the rows stand apart and inside the window.

#include "GlTestWindow.h"
#include "MenuDrawing.h"

#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "support/ScriptedServer.h"
#include "system/AppWindow.h"
#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using test::Box;
using test::drawTopMenu;
using test::expectInsideAndApart;
using test::FixedViewport;
using test::screenHolds;
using test::ShownControl;
using testing_support::openTestWindow;

ServerListItem server(const std::string& name, int port, int players, bool cached) {
    ServerListItem item;
    item.name = name;
    item.description =
        name + (port != 5154 ? std::string(":") + std::to_string(port) : "") + "; " + name + " open games";
    item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(port));
    item.ping.gameStyle = 0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0008 | 0x0020 | 0x0010;
    item.ping.maxShots = 5;
    item.ping.badFlagTime = 300;
    item.ping.badFlagWins = 3;
    item.ping.maxTime = 3600 + 15 * 60;
    item.ping.maxTeamScore = 100;
    item.ping.maxPlayerScore = 250;
    item.ping.maxPlayers = 40;
    item.ping.rogueMax = 10;
    item.ping.redMax = item.ping.greenMax = item.ping.blueMax = item.ping.purpleMax = 10;
    item.ping.observerMax = 5;
    item.ping.rogueCount = static_cast<std::uint8_t>(players);
    item.ping.redCount = 3;
    item.cached = cached;
    if (cached) item.updateTime = static_cast<std::uint32_t>(ServerListItem::currentTime() - 7200);
    return item;
}

/// The box of a caption's text and label, in window pixels.
Box boxOf(HUDuiCaption& caption) {
    const OpenGLTexFont& font = caption.getFont();
    // A label ends the width of "99" left of the text, as the controls draw it.
    const std::string label = caption.getLabel();
    const float labelWidth = label.empty() ? 0.0f : font.getStringWidth(label) + font.getStringWidth("99");
    return Box{.left = caption.getX() - labelWidth,
               .bottom = caption.getY() - font.getDescent(),
               .right = caption.getX() + font.getStringWidth(caption.getString()),
               .top = caption.getY() + font.getAscent()};
}

TEST(ServerListDraw, APageOfServersFitsTheWindowAtTwoSizes) {
    AppWindow* window = openTestWindow(640, 480);
    if (window == nullptr) GTEST_SKIP() << "no display for an OpenGL context";
    test::startNetworkForTests();
    VariableDatabase::instance().set("directory", VORLAK_DATA_DIRECTORY, AccessLevel::Program);
    currentLaunchOptions().listServerURL.clear();
    KnownServerCache::instance().clear();
    // Pings go to a loopback port of the test's own, where nothing answers.
    const NetSocket silent = openUdpSocket();
    ASSERT_EQ(bindSocket(silent, SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 0}), 0);
    ServerListMenu::setDiscoveryTarget(localAddressOf(silent));

    FixedViewport viewport;
    MenuStack::instance().setViewport(&viewport);
    MainMenu mainMenu;
    ServerListMenu menu;
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        if (!screenHolds(*window, width, height)) continue;
        viewport.w = width;
        viewport.h = height;
        MenuStack::instance().push(&menu);
        for (int i = 0; i < 12; ++i)
            menu.insertServer(
                server(std::string("server") + std::to_string(i) + ".example.org", 5154 + i % 3, i, i >= 6),
                false);
        ServerListItem talkative = server("long.example.org", 5154, 1, false);
        talkative.description += std::string(300, 'w');
        menu.insertServer(talkative, false);
        menu.selectRow(7); // a cached one, with its age

        const auto rgb = drawTopMenu(*window, width, height, "server-browser");
        ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
        EXPECT_EQ(menu.caption(ServerListMenu::kPage).getString(), "Page 1 of 2");
        EXPECT_TRUE(
            menu.caption(ServerListMenu::kFirstRow + 5).getString().starts_with("long.example.org; "));
        EXPECT_EQ(menu.caption(20).getString(), "Cached");

        std::vector<ShownControl> shown;
        for (std::size_t i = 0; i < ServerListMenu::kControlCount; ++i) {
            HUDuiCaption& caption = menu.caption(i);
            if (caption.getString().empty() && caption.getLabel().empty()) continue;
            shown.push_back({i, boxOf(caption)});
        }
        expectInsideAndApart(shown, width, height, "server browser");
        MenuStack::instance().pop();
    }
    MenuStack::instance().setViewport(nullptr);
    ServerListMenu::setDiscoveryTarget(std::nullopt);
    closeNetSocket(silent);
}

} // namespace
} // namespace vorlak
