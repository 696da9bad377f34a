// The server browser without a window: its sorted list and pages, the details of a server, its
// keys, and the list server on loopback (a good list, a refused connection, a slow reply, garbage
// and a reply without end). Pings go to loopback, never to the local network.

#include "vorlak/browser/ServerListMenu.h"

#include "LoopbackHttpResponder.h"
#include "network/ServerLink.h"
#include "support/ReportCollector.h"
#include "support/ScriptedServer.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

using Clock = std::chrono::steady_clock;

const NetAddress kLoopback = NetAddress::fromOctets(127, 0, 0, 1);
/// A frame of the poll takes well under a millisecond here; a frozen one would take seconds. The
/// bound leaves room for a busy machine.
constexpr auto kLongestFrame = std::chrono::milliseconds(250);

// One line of a list server's reply: name, version, ping data in hex, address and description. The
// player count becomes two hex digits, so 4 players give "0a040a" in the middle of the data. A
// port goes into the name, as in "beta:5155".
std::string serverLine(const std::string& name, int players = 0, const std::string& address = "127.0.0.1") {
    // maxPlayers 10, rogue count and max.
    char counts[16];
    std::snprintf(counts, sizeof counts, "0a%02x0a", players);
    const std::string hex = "0000000100000000000000000000" + std::string(counts) + std::string(20, '0');
    return name + " " + std::string(serverVersionString()) + " " + hex + " " + address + " " + name +
           " games\n";
}

// A row as a live server would give it. `cached` keeps its default, which the tests expect to be
// false. Without an address the list can only tell such items apart by name and port.
ServerListItem liveItem(const std::string& name, int port, int players, NetAddress address = {}) {
    ServerListItem item;
    item.name = name;
    item.description = name;
    item.ping.serverId.address = address;
    item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(port));
    item.ping.maxPlayers = 20;
    item.ping.rogueMax = 20;
    item.ping.rogueCount = static_cast<std::uint8_t>(players);
    return item;
}

// The age is turned into a time stamp by counting back from now: 120 seconds give a stamp two
// minutes in the past, which the details show as minutes.
ServerListItem cachedItem(const std::string& name, int port, int players, std::int64_t ageSeconds = 60) {
    ServerListItem item = liveItem(name, port, players);
    item.cached = true;
    item.updateTime = static_cast<std::uint32_t>(ServerListItem::currentTime() - ageSeconds);
    return item;
}

// Stands in for the window. Its size never changes, so the resize hooks can be dropped.
class FixedViewport : public MenuViewport {
public:
    int width() const override { return 800; }
    int height() const override { return 600; }
    void addResizeHook(AppWindow::Hook, void*) override {}
    void removeResizeHook(AppWindow::Hook, void*) override {}
};

// The cache, the launch options, the discovery target and the menu stack are shared by the whole
// process, so each test starts by resetting them. A test that wants a list server or cached rows
// must set them up before it pushes the menu, since a showing begins with the push.
class ServerListMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::startNetworkForTests();
        KnownServerCache::instance().clear();
        // With an age of 0 no cached server shows at the start of a showing; tests that want one
        // raise the limit.
        KnownServerCache::instance().setMaxAgeMinutes(0);
        currentLaunchOptions().listServerURL.clear();
        // Pings go to a socket of the test's on loopback, which answers only when a test says so.
        pingTarget = openUdpSocket();
        ASSERT_NE(pingTarget, kNoSocket);
        ASSERT_EQ(bindSocket(pingTarget, SocketAddress{kLoopback, 0}), 0);
        // The system chose the port, so the target is read back from the socket.
        ServerListMenu::setDiscoveryTarget(localAddressOf(pingTarget));
        MenuStack::instance().setViewport(&viewport);
        menu = std::make_unique<ServerListMenu>();
    }
    // The order matters: the stack was given bare pointers to the menu and the viewport, so it is
    // emptied and loses the viewport before either is destroyed. The ping socket closes last, once
    // nothing is aimed at it.
    void TearDown() override {
        while (MenuStack::instance().isActive()) MenuStack::instance().pop();
        MenuStack::instance().setViewport(nullptr);
        menu.reset();
        KnownServerCache::instance().clear();
        ServerListMenu::setDiscoveryTarget(std::nullopt);
        closeNetSocket(pingTarget);
    }

    std::string text(std::size_t control) { return menu->caption(control).getString(); }
    std::string label(std::size_t control) { return menu->caption(control).getLabel(); }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& item : menu->getItems()) result.push_back(item.name);
        return result;
    }
    // Goes through the HUDui dispatch instead of calling the menu, so the focus has to be right
    // for the key to arrive.
    void press(SpecialKey key) { HUDui::dispatchKeyPress(KeyEvent::ofSpecial(key)); }

    /// Polls frame after frame until the condition holds or the time is up; records the longest
    /// frame.
    bool pollUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        // The condition is checked after each poll, so one that already holds still costs a frame.
        // A condition that is never true makes this run for the whole time, which the tests use to
        // let the menu work on before they measure.
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            const auto start = Clock::now();
            menu->poll();
            // Only the poll is timed, not the condition or the sleep. The longest frame and the
            // frame count add up over all calls in a test.
            longestFrame = std::max(longestFrame, Clock::now() - start);
            ++frames;
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    NetSocket pingTarget = kNoSocket;
    FixedViewport viewport;
    std::unique_ptr<ServerListMenu> menu;
    Clock::duration longestFrame{};
    int frames = 0;
};

TEST_F(ServerListMenuTest, ListsLiveServersFirstAndTheSameServerOnce) {
    MenuStack::instance().push(menu.get());
    const NetAddress a = NetAddress::fromOctets(10, 0, 0, 1);
    // Has the most players of the three, yet comes last: live rows go before cached ones, and the
    // player count orders the rows only within each group.
    menu->insertServer(cachedItem("old", 5154, 9), false);
    menu->insertServer(liveItem("few", 5154, 1, a), false);
    menu->insertServer(liveItem("many", 5154, 5), false);
    EXPECT_EQ(names(), (std::vector<std::string>{"many", "few", "old"}));
    EXPECT_EQ(text(ServerListMenu::kStatus), "Servers found: 3");

    // The same address and port replaces the row, whatever the name.
    menu->insertServer(liveItem("few-again", 5154, 7, a), false);
    // With 7 players the replaced row also moves up, ahead of "many" with 5.
    EXPECT_EQ(names(), (std::vector<std::string>{"few-again", "many", "old"}));
    // Servers listed without an address are told apart by name and port.
    menu->insertServer(liveItem("many", 5155, 0), false);
    menu->insertServer(liveItem("other", 5154, 0), false);
    // The five rows are few-again, old, other and two named "many", on ports 5154 and 5155.
    EXPECT_EQ(menu->getItems().size(), 5u);
    // A cached row never replaces a live one, a live one replaces a cached one.
    menu->insertServer(cachedItem("many", 5154, 20), false);
    // Row 1 is still the live "many" with 5 players, behind "few-again" with 7. Had the cached
    // item's 20 players been taken, the row would have changed place.
    EXPECT_FALSE(menu->getItems()[1].cached);
    EXPECT_EQ(menu->getItems()[1].name, "many");
    menu->insertServer(liveItem("old", 5154, 0), false);
    EXPECT_EQ(menu->getItems().size(), 5u);
    for (const auto& item : menu->getItems()) EXPECT_FALSE(item.cached) << item.name;
}

TEST_F(ServerListMenuTest, PagesAndKeysWrapAroundTheList) {
    MenuStack::instance().push(menu.get());
    // Equal player counts keep the order of insertion, so row number and name agree: row 13 is
    // "s13". Sorting by name would put "s10" before "s2".
    for (int i = 0; i < 11; ++i)
        menu->insertServer(liveItem(std::string("s") + std::to_string(i), 5154, 0), false);
    EXPECT_EQ(text(ServerListMenu::kPage), "Page 1 of 2");
    for (int i = 11; i < 25; ++i)
        menu->insertServer(liveItem(std::string("s") + std::to_string(i), 5154, 0), false);
    // A page holds ten rows, so 11 servers need two pages and 25 need three.
    EXPECT_EQ(text(ServerListMenu::kPage), "Page 1 of 3");
    EXPECT_EQ(text(ServerListMenu::kFirstRow), "s0");

    menu->selectRow(3);
    // Moves ten rows on, from 3 to 13. The focus stays on the fourth caption of the page, which
    // now shows another server.
    press(SpecialKey::PageDown);
    EXPECT_EQ(menu->getSelectedRow(), 13);
    EXPECT_EQ(text(ServerListMenu::kPage), "Page 2 of 3");
    EXPECT_EQ(text(ServerListMenu::kFirstRow + 3), "s13");
    EXPECT_EQ(HUDui::getFocus(), &menu->caption(ServerListMenu::kFirstRow + 3));

    struct Case {
        int from;
        SpecialKey key;
        int to;
    };
    // Going past either end wraps to the other end and does not keep the remainder: 20 + 10 is
    // beyond the last row 24 and lands on 0, and 3 - 10 is below 0 and lands on 24.
    for (const Case& c : {Case{24, SpecialKey::DownArrow, 0}, Case{20, SpecialKey::PageDown, 0},
                          Case{0, SpecialKey::UpArrow, 24}, Case{3, SpecialKey::PageUp, 24}}) {
        menu->selectRow(c.from);
        press(c.key);
        EXPECT_EQ(menu->getSelectedRow(), c.to) << c.from;
    }
    // The last case left row 24 selected, so Tab steps past the end to row 0 and brings back the
    // first page.
    HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Tab));
    EXPECT_EQ(menu->getSelectedRow(), 0);
    EXPECT_EQ(text(ServerListMenu::kFirstRow + 4), "s4");
    // The last page shows what is left and empties the other rows.
    menu->selectRow(22);
    // Row 22 lies on the third page, which holds rows 20 to 24: the fifth caption is filled and
    // the sixth is empty.
    EXPECT_EQ(text(ServerListMenu::kFirstRow + 4), "s24");
    EXPECT_EQ(text(ServerListMenu::kFirstRow + 5), "");
}

// The item is inserted without selecting it, so the details must follow row 0 by themselves.
TEST_F(ServerListMenuTest, DetailsShowTheSelectedServer) {
    MenuStack::instance().push(menu.get());
    ServerListItem item = liveItem("h", 5154, 3);
    item.ping.gameStyle = 0x0040 | 0x0001 | 0x0008;
    // Counted in tenths of a second: 150 shows as 15.0 secs.
    item.ping.badFlagTime = 150;
    item.ping.badFlagWins = 2;
    item.ping.maxShots = 3;
    item.ping.maxTeamScore = 30;
    item.ping.redMax = 5;
    item.ping.redCount = 2;
    item.ping.greenMax = 0;
    item.ping.maxTime = 3661;
    menu->insertServer(item, false);
    // The players of all teams added up, 3 rogues and 2 reds, over `maxPlayers`.
    EXPECT_EQ(label(ServerListMenu::kPlayers), "5/20");
    EXPECT_EQ(label(2), "3");   // rogue: the team may take every player
    EXPECT_EQ(label(3), "2/5"); // red
    EXPECT_EQ(label(4), "");    // green: not admitted
    EXPECT_EQ(text(8), "3 Shots");
    EXPECT_EQ(text(9), "Capture-the-Flag");
    EXPECT_EQ(text(12), "15.0 secs To Drop Bad Flag");
    EXPECT_EQ(text(13), "2 Wins Drops Bad Flag");
    EXPECT_EQ(text(14), "Jumping");
    EXPECT_EQ(text(15), "");
    // 3661 seconds are one hour, one minute and one second. Below an hour the hours are left out,
    // as the cases further down show.
    EXPECT_EQ(text(17), "Time limit: 1:01:01");
    EXPECT_EQ(text(18), "Max team score: 30");
    EXPECT_EQ(text(19), "");
    EXPECT_EQ(text(20), "");

    struct Case {
        std::uint16_t seconds;
        const char* shown;
    };
    for (const Case& c : {Case{59, "Time limit: 0:59"}, Case{60, "Time limit: 1:00"}}) {
        item.ping.maxTime = c.seconds;
        // The same name and port replace the row, so the details on show must be refreshed without
        // a new selection.
        menu->insertServer(item, false);
        EXPECT_EQ(text(17), c.shown);
    }
    // `badFlagWins` is still 2 from above and the time is not zero, so only the style can keep
    // both bad flag lines empty.
    item.ping.gameStyle = 0x0200;
    item.ping.badFlagTime = 10;
    menu->insertServer(item, false);
    EXPECT_EQ(text(9), "Rabbit Chase");
    EXPECT_EQ(text(12), "") << "bad flags stay without their style bit";
    EXPECT_EQ(text(13), "");

    // A cached server whose counts were cleared at load shows the room alone, and its age.
    ServerListItem old = cachedItem("old", 5155, 0, 120);
    old.ping.redMax = 4;
    menu->insertServer(old, false);
    // The live server holds row 0, so the cached one is row 1.
    menu->selectRow(1);
    EXPECT_EQ(label(ServerListMenu::kPlayers), "?/20");
    EXPECT_EQ(label(3), "?/4");
    EXPECT_EQ(text(20), "Cached");
    EXPECT_EQ(text(21), "2   mins");
}

TEST_F(ServerListMenuTest, EnterCopiesTheServerAndClosesOnlyWithARow) {
    MenuStack::instance().push(menu.get());
    // The list is empty, so there is nothing to join and the menu must stay open.
    menu->onEnter();
    EXPECT_EQ(MenuStack::instance().top(), menu.get());

    menu->insertServer(liveItem("picked.example", 5160, 1), false);
    // No row was selected by hand: the first one counts as selected. The menu was the only one on
    // the stack, so closing it leaves the stack inactive.
    HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter));
    EXPECT_FALSE(MenuStack::instance().isActive());
    EXPECT_EQ(currentLaunchOptions().serverName, "picked.example");
    EXPECT_EQ(currentLaunchOptions().serverPort, 5160);
}

TEST_F(ServerListMenuTest, ShowsYoungCachedServersAndTurnsTheSpinnerWithoutAListServer) {
    test::ReportCollector reports;
    // The two ages lie on either side of the limit of 5 minutes set below: 4 minutes shows, 6 does
    // not.
    KnownServerCache::instance().insert("young:5154", cachedItem("young", 5154, 0, 4 * 60));
    KnownServerCache::instance().insert("old:5154", cachedItem("old", 5154, 0, 6 * 60));
    KnownServerCache::instance().setMaxAgeMinutes(5);
    MenuStack::instance().push(menu.get());
    // The cached rows are there right after the push, before the first poll.
    EXPECT_EQ(names(), (std::vector<std::string>{"young"}));
    EXPECT_EQ(text(ServerListMenu::kStatus), "Servers found: 1");
    EXPECT_EQ(menu->getListPhase(), ListQueryPhase::Idle);

    ASSERT_TRUE(pollUntil([&] { return text(ServerListMenu::kStatus).ends_with(" Searching"); }, 2000));
    const std::string first = text(ServerListMenu::kStatus);
    // Taken as soon as the first spinner text is seen, so the wait for the next text covers about
    // one whole step of the spinner.
    const auto turned = Clock::now();
    ASSERT_TRUE(pollUntil([&] { return text(ServerListMenu::kStatus) != first; }, 2000));
    EXPECT_GE(Clock::now() - turned, std::chrono::milliseconds(400));
    EXPECT_TRUE(text(ServerListMenu::kStatus).ends_with(" Searching"));
    // Having no list server is a normal setting and must not be reported as an error.
    EXPECT_TRUE(reports.reports().empty());
    EXPECT_TRUE(menu->getListServers().empty());

    // A new showing starts from an empty list; with no maximum age no cached server shows.
    MenuStack::instance().pop();
    KnownServerCache::instance().setMaxAgeMinutes(0);
    MenuStack::instance().push(menu.get());
    EXPECT_TRUE(menu->getItems().empty());
}

TEST_F(ServerListMenuTest, AServerAnsweringThePingIsListedByNameAndAFloodDoesNotFreeze) {
    MenuStack::instance().push(menu.get());
    // Showing the menu is enough to send the ping; no poll has run yet.
    ASSERT_EQ(waitReadable(pingTarget, 2000), 1);
    std::array<std::uint8_t, 64> request{};
    SocketAddress browser;
    // The sender's address is kept, because the replies must go back to the socket the browser
    // pinged from.
    ASSERT_EQ(receiveDatagram(pingTarget, request, &browser), 6);
    EXPECT_EQ(request[3], 0x04);

    // The address is left unset on purpose, so the one found below can only come from the sender
    // of the datagram. The port, however, is the advertised 5170 and not that of the sending
    // socket.
    ServerPingInfo advertised;
    advertised.maxPlayers = 8;
    advertised.serverId.portNetworkOrder = portToNetworkOrder(5170);
    std::ostringstream image;
    advertised.writeImage(image);
    const std::string reply = image.str();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    for (int i = 0; i < 300; ++i) ASSERT_EQ(sendDatagram(pingTarget, bytes, browser), 60);

    ASSERT_TRUE(pollUntil([&] { return !menu->getItems().empty(); }));
    // The first reply already fills the list; this runs on so that the rest of the flood is
    // handled before the longest frame is judged. All 300 replies name the same server and must
    // end as one row.
    pollUntil([] { return false; }, 300);
    EXPECT_LT(longestFrame, kLongestFrame);
    ASSERT_EQ(menu->getItems().size(), 1u);
    const ServerListItem& found = menu->getItems()[0];
    EXPECT_EQ(found.ping.serverId.address, kLoopback);
    EXPECT_EQ(found.port(), 5170);
    EXPECT_FALSE(found.cached);
    EXPECT_TRUE(isUsableHostName(found.name)) << found.name;
    EXPECT_EQ(found.description, found.name + ":5170");
    EXPECT_EQ(KnownServerCache::instance().size(), 0u) << "servers of the local network are not cached";

    // Enter joins it by that name.
    HUDui::dispatchKeyPress(KeyEvent::ofCharacter(KeyCharacters::Enter));
    EXPECT_EQ(currentLaunchOptions().serverName, found.name);
    EXPECT_EQ(currentLaunchOptions().serverPort, 5170);
}

TEST_F(ServerListMenuTest, AGoodListIsListedAndCached) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    // The list ends in a line cut off after 20 characters and without a line break, as when a
    // connection drops midway. Neither it nor the garbage line may become a row, while "nameless"
    // is kept although its address is only "-".
    test::LoopbackHttpResponder server(
        {{header + serverLine("alpha", 2) + serverLine("beta:5155", 4) + serverLine("nameless", 1, "-") +
          "garbage line\n" + serverLine("gamma", 0).substr(0, 20)}});
    currentLaunchOptions().listServerURL = server.url();
    MenuStack::instance().push(menu.get());
    // Waits for the end of the reply, not for the first row, because the checks below need the
    // whole list.
    ASSERT_TRUE(pollUntil([&] {
        const auto& records = menu->getListServers();
        return !records.empty() && records[0].phase == ListServerPhase::Complete;
    }));
    EXPECT_EQ(server.request(), "GET /db/?action=LIST&version=" + std::string(serverVersionString()) +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nCache-control: no-cache\r\n\r\n");
    // Ordered by players: 4, 2, 1.
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha", "nameless"}));
    EXPECT_EQ(menu->getItems()[0].description, "beta:5155; beta:5155 games");
    EXPECT_EQ(KnownServerCache::instance().size(), 3u);
    // The cache is keyed by name and port together.
    EXPECT_NE(KnownServerCache::instance().find("beta:5155"), KnownServerCache::instance().end());
    EXPECT_GT(KnownServerCache::instance().getAddedCount(), 0);
}

TEST_F(ServerListMenuTest, ARefusedConnectionFallsBackOnTheCacheOnce) {
    test::ReportCollector reports;
    // Forty days old, and the age limit is 0: the fallback takes cached servers of any age, unlike
    // the start of a showing.
    KnownServerCache::instance().insert("one:5154", cachedItem("one", 5154, 0, 3600 * 24 * 40));
    KnownServerCache::instance().insert("two:5154", cachedItem("two", 5154, 2));
    currentLaunchOptions().listServerURL =
        std::string("http://127.0.0.1:") + std::to_string(test::refusingPort()) + "/db/";
    MenuStack::instance().push(menu.get());
    // Nothing shows until a poll has found the connection refused.
    EXPECT_TRUE(menu->getItems().empty());
    ASSERT_TRUE(pollUntil([&] { return menu->getItems().size() == 2; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"two", "one"}));
    // Polls on after the fallback, to show that the rows neither multiply nor vanish.
    pollUntil([] { return false; }, 200);
    EXPECT_EQ(menu->getItems().size(), 2u);
    for (const auto& item : menu->getItems()) EXPECT_TRUE(item.cached);
}

TEST_F(ServerListMenuTest, AListServerThatCannotBeUsedIsReportedAndTheCacheFillsIn) {
    test::ReportCollector reports;
    KnownServerCache::instance().insert("one:5154", cachedItem("one", 5154, 0));
    // A wrong scheme, port 0, no URL at all, and a line break that would add a header line to the
    // request.
    for (const std::string url : {"ftp://127.0.0.1/db/", "http://127.0.0.1:0/db/", "nonsense",
                                  "http://127.0.0.1/db/\r\nX-Extra: 1"}) {
        currentLaunchOptions().listServerURL = url;
        MenuStack::instance().push(menu.get());
        menu->poll();
        EXPECT_EQ(names(), (std::vector<std::string>{"one"})) << url;
        // Each showing reports its URL exactly once. The collector lives through the whole loop,
        // so the message is counted with the URL in it.
        EXPECT_EQ(reports.count("Can't open list server: " + url), 1u) << url;
        EXPECT_EQ(menu->getListPhase(), ListQueryPhase::Idle);
        MenuStack::instance().pop();
    }
}

TEST_F(ServerListMenuTest, ASlowReplyLetsTheFramesGoOn) {
    // The line is cut after 30 characters, inside its hex data, and the two parts come 400 ms
    // apart. The menu has to keep the first part until the rest arrives.
    test::LoopbackHttpResponder server({{"HTTP/1.1 200 OK\r\n\r\n", 0},
                                        {serverLine("slow").substr(0, 30), 400},
                                        {serverLine("slow").substr(30), 400}});
    currentLaunchOptions().listServerURL = server.url();
    MenuStack::instance().push(menu.get());
    ASSERT_TRUE(pollUntil([&] { return !menu->getItems().empty(); }));
    // The reply takes about 800 ms and a frame sleeps 2 ms, so some 400 frames would fit; 50
    // leaves room for a slow machine.
    EXPECT_GT(frames, 50) << "the frames went on while the reply came";
    EXPECT_LT(longestFrame, kLongestFrame);
    EXPECT_EQ(names(), (std::vector<std::string>{"slow"}));
}

TEST_F(ServerListMenuTest, GarbageAndAnEndlessReplyNeitherOverrunNorFreeze) {
    // A fixed seed gives the same garbage in every run.
    std::mt19937 random(7);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() % 256);
    // The line break after the garbage lets "after" start on a fresh line. The piece repeated
    // without end has no line break, so what follows is a single line that never finishes.
    test::LoopbackHttpResponder server({{garbage + "\n" + serverLine("after", 1)}, {std::string(4000, 'z')}},
                                       true);
    currentLaunchOptions().listServerURL = server.url();
    MenuStack::instance().push(menu.get());
    ASSERT_TRUE(pollUntil([&] { return !menu->getItems().empty(); }));
    // The reply never ends: every frame still returns, each having read a bounded amount.
    frames = 0;
    pollUntil([] { return false; }, 500);
    EXPECT_GT(frames, 20);
    // The first piece is a little over 20,000 bytes, so this needs about twenty of the 4000-byte
    // pieces to have gone out as well.
    EXPECT_GT(server.sentBytes(), 100'000u);
    EXPECT_LT(longestFrame, kLongestFrame);
    EXPECT_EQ(menu->getListServers()[0].phase, ListServerPhase::Reading);
    for (const auto& item : menu->getItems()) EXPECT_TRUE(isUsableHostName(item.name)) << item.name;
    EXPECT_EQ(menu->getItems().back().name, "after");
    MenuStack::instance().pop(); // closes the connection, which ends the responder's sending
}

} // namespace
} // namespace vorlak
