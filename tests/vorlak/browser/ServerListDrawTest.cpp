// The server browser drawn in a real window with the game's font, a full page of servers and the
// details of one, at the smallest and a large window size: every readout, the status, the page
// line and the rows stand apart and inside the window.

#include "GlTestWindow.h"

#include "config/VariableDatabase.h"
#include "media/PngWriter.h"
#include "network/ServerLink.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "support/ScriptedServer.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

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
struct Box {
    float left, right, bottom, top;
};

Box boxOf(HUDuiCaption& caption) {
    const OpenGLTexFont& font = caption.getFont();
    // A label ends the width of "99" left of the text, as the controls draw it.
    const std::string label = caption.getLabel();
    const float labelWidth = label.empty() ? 0.0f : font.getStringWidth(label) + font.getStringWidth("99");
    return Box{caption.getX() - labelWidth, caption.getX() + font.getStringWidth(caption.getString()),
               caption.getY() - font.getDescent(), caption.getY() + font.getAscent()};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::vector<std::uint8_t> drawTopMenu(AppWindow& window, int width, int height) {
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
        writePngFile(std::filesystem::path(folder) /
                         (std::string("server-browser-") + std::to_string(width) + ".png"),
                     {width, height, PngColourType::rgb, rgb});
    return rgb;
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
    DisplayDevice* display = window->getDisplay();
    for (const auto& [width, height] : {std::array{640, 480}, std::array{1920, 1080}}) {
        if (VORLAK_WINDOWS_BUILD && display != nullptr &&
            (width + 64 > display->getWidth() || height + 64 > display->getHeight()))
            continue;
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

        const auto rgb = drawTopMenu(*window, width, height);
        ASSERT_FALSE(rgb.empty()) << "the screen holds no " << width << " x " << height << " window";
        EXPECT_EQ(menu.caption(ServerListMenu::kPage).getString(), "Page 1 of 2");
        EXPECT_TRUE(
            menu.caption(ServerListMenu::kFirstRow + 5).getString().starts_with("long.example.org; "));
        EXPECT_EQ(menu.caption(20).getString(), "Cached");

        std::vector<Box> boxes;
        for (std::size_t i = 0; i < ServerListMenu::kControlCount; ++i) {
            HUDuiCaption& caption = menu.caption(i);
            if (caption.getString().empty() && caption.getLabel().empty()) continue;
            const Box box = boxOf(caption);
            EXPECT_GE(box.left, 0.0f) << width << " control " << i;
            EXPECT_LE(box.right, static_cast<float>(width)) << width << " control " << i;
            EXPECT_GE(box.bottom, 0.0f) << width << " control " << i;
            EXPECT_LE(box.top, static_cast<float>(height)) << width << " control " << i;
            for (std::size_t j = 0; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(box, boxes[j])) << width << " control " << i << " meets an earlier one";
            boxes.push_back(box);
        }
        MenuStack::instance().pop();
    }
    MenuStack::instance().setViewport(nullptr);
    ServerListMenu::setDiscoveryTarget(std::nullopt);
    closeNetSocket(silent);
}

} // namespace
} // namespace vorlak
