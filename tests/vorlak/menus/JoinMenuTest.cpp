// The join menu without a window: what Connect answers, the team choice, the fields it loads and
// stores, and a join attempt's errors and end.

#include "vorlak/menus/JoinMenu.h"

#include "MenuView.h"

#include "config/ErrorReporting.h"
#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlak {
namespace {

// Each test drives one JoinMenu by calling its methods directly, playing the part of the frame
// loop and the network itself. Values pass between the menu's fields and the shared launch
// options, and a started join leaves its callback and the menu's pointer in the playing state. The
// tests then call onJoinError and onJoinDone by hand to end the attempt. The launch options, the
// playing state, the menu stack and the error callback outlive a single test, so the fixture sets
// them up and clears them around each one.
std::vector<std::string> earlierErrors;
// Stands for the error callback installed before a join starts. The menu replaces it during an
// attempt but must still pass errors on to it and put it back at the end.
void earlierCallback(const char* message) { earlierErrors.emplace_back(message); }

class JoinMenuTest : public test::MenuViewTest {
protected:
    void SetUp() override {
        MenuViewTest::SetUp();
        earlierErrors.clear();
        // The options are filled before the menu is made and shown, because the tests expect its
        // fields to start with these values.
        currentLaunchOptions() = LaunchOptions{};
        currentLaunchOptions().setCallsign("tester");
        currentLaunchOptions().setServerName("localhost");
        currentLaunchOptions().email = "me@here";
        setErrorCallback(&earlierCallback);
        menu = std::make_unique<JoinMenu>();
        MenuStack::instance().push(menu.get());
    }
    void TearDown() override {
        MenuViewTest::TearDown();
        menu.reset();
        // Cleared only after the menu is gone: deleting a menu in the middle of an attempt puts
        // the earlier callback back, which would undo an earlier clearing.
        setErrorCallback(nullptr);
        playingState().joinCallback = nullptr;
        playingState().joinCallbackData = nullptr;
    }

    // Focus goes to the Connect item first, as onEnter acts on the focused control.
    void connect() {
        menu->connect().setFocus();
        menu->onEnter();
    }

    // The fixture owns the menu and the stack is handed a plain pointer, so a popped menu can be
    // pushed again.
    std::unique_ptr<JoinMenu> menu;
};

TEST_F(JoinMenuTest, ConnectAnswersTheFirstMissingOrBadValue) {
    struct Case {
        std::string callsign, server, port, status;
    };
    // The first row lacks both callsign and server and gets the callsign's message, which fixes
    // the order of the checks. The port rows cover zero, a number above 65535, one too large for
    // 64 bits, text without a number and a negative number.
    const std::vector<Case> cases{
        {"", "", "5154", "You must enter a callsign."},
        {"me", "", "5154", "You must enter a server."},
        {"me", "host", "0", "Port is invalid.  Try 5154."},
        {"me", "host", "70000", "Port is invalid.  Try 5154."},
        {"me", "host", "99999999999999999999", "Port is invalid.  Try 5154."},
        {"me", "host", "abc", "Port is invalid.  Try 5154."},
        {"me", "host", "-5154", "Port is invalid.  Try 5154."},
    };
    for (const Case& c : cases) {
        menu->callsign().setString(c.callsign);
        menu->server().setString(c.server);
        menu->port().setString(c.port);
        connect();
        EXPECT_EQ(menu->status().getString(), c.status) << c.callsign << " " << c.server << " " << c.port;
        EXPECT_FALSE(menu->isJoinPending());
        EXPECT_EQ(playingState().joinCallback, nullptr);
    }
    // Callsign and server still hold "me" and "host" from the last case, so the highest valid port
    // is all that is needed to start an attempt.
    menu->port().setString("65535");
    connect();
    EXPECT_EQ(menu->status().getString(), "Trying...");
    EXPECT_TRUE(menu->isJoinPending());
    EXPECT_EQ(currentLaunchOptions().serverPort, 65535);
    EXPECT_EQ(playingState().joinCallbackData, menu.get());
}

// storeFields does not refuse a bad port: "5160x" is stored as 5160, while "x5160" and an empty
// text are stored as 0, which Connect then rejects.
TEST_F(JoinMenuTest, ThePortIsTheNumberAtTheStartOfItsText) {
    for (const auto& [text, port] : std::vector<std::pair<std::string, int>>{
             {"5160", 5160}, {" 5160", 5160}, {"+5160", 5160}, {"5160x", 5160}, {"x5160", 0}, {"", 0}}) {
        menu->port().setString(text);
        menu->storeFields();
        EXPECT_EQ(currentLaunchOptions().serverPort, port) << "'" << text << "'";
    }
}

TEST_F(JoinMenuTest, TeamChoiceMapsToTeams) {
    EXPECT_EQ(menu->team().getList().front(), "Automatic");
    const std::vector<std::pair<int, TeamId>> cases{
        {0, TeamId::AutomaticTeam}, {1, TeamId::RogueTeam}, {2, TeamId::RedTeam}, {6, TeamId::ObserverTeam}};
    for (const auto& [index, team] : cases) {
        menu->team().setIndex(index);
        EXPECT_EQ(menu->getTeam(), team);
        menu->storeFields();
        EXPECT_EQ(currentLaunchOptions().team, team);
        // Moving to another team first makes the next setTeam change the index; otherwise the
        // check would pass even if setTeam did nothing.
        menu->setTeam(TeamId::BlueTeam);
        menu->setTeam(team);
        EXPECT_EQ(menu->team().getIndex(), index);
    }
}

TEST_F(JoinMenuTest, ShowingReloadsTheChoicesButKeepsTheTypedEmail) {
    EXPECT_EQ(menu->callsign().getString(), "tester");
    EXPECT_EQ(menu->port().getString(), "5154");
    EXPECT_EQ(menu->email().getString(), "me@here");
    menu->email().setString("typed@there");
    menu->server().setString("typed-host");
    menu->onHide();
    EXPECT_EQ(currentLaunchOptions().serverName, "typed-host");
    EXPECT_EQ(currentLaunchOptions().email, "typed@there");
    // What a server browser would leave behind.
    currentLaunchOptions().setServerName("picked-host");
    currentLaunchOptions().serverPort = 5155;
    currentLaunchOptions().email = "other@mail";
    menu->onShow();
    EXPECT_EQ(menu->server().getString(), "picked-host");
    EXPECT_EQ(menu->port().getString(), "5155");
    EXPECT_EQ(menu->email().getString(), "typed@there");
}

TEST_F(JoinMenuTest, FindServerOpensTheBrowserAndItsChoiceComesBack) {
    // No list server, and the ping goes to a loopback port where nobody answers.
    currentLaunchOptions().listServerURL.clear();
    ServerListMenu::setDiscoveryTarget(SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 9});
    menu->findServer().setFocus();
    menu->onEnter();
    ServerListMenu* browser = menu->getServerListMenu();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(MenuStack::instance().top(), browser);
    // Set while the browser is on top, as its choice would be. Popping it shows the join menu
    // again, which takes server and port from the launch options.
    currentLaunchOptions().setServerName("found-host");
    currentLaunchOptions().serverPort = 5160;
    MenuStack::instance().pop();
    EXPECT_EQ(MenuStack::instance().top(), menu.get());
    EXPECT_EQ(menu->server().getString(), "found-host");
    EXPECT_EQ(menu->port().getString(), "5160");
    ServerListMenu::setDiscoveryTarget(std::nullopt);
}

// Overlong texts are cut to the limit, not refused. The lengths used here must stay above the
// limits for the checks to mean anything.
TEST_F(JoinMenuTest, CopiesIntoTheLaunchOptionsAreBounded) {
    menu->callsign().setString(std::string(40, 'c'));
    menu->server().setString(std::string(100, 's'));
    menu->email().setString(std::string(200, 'e'));
    menu->storeFields();
    EXPECT_EQ(currentLaunchOptions().callsign.size(), kMaxCallsignLength);
    EXPECT_EQ(currentLaunchOptions().serverName.size(), kMaxServerNameLength);
    EXPECT_EQ(currentLaunchOptions().email.size(), kMaxEmailLength);
}

TEST_F(JoinMenuTest, AFailedAttemptShowsItsLastErrorAndRestoresTheEarlierCallback) {
    connect();
    // A second Connect before the frame loop answers is ignored: it must not chain the menu's
    // callback to itself.
    connect();
    ASSERT_TRUE(menu->isJoinPending());
    JoinMenu::onJoinError("Server refused");
    EXPECT_EQ(menu->failure().getString(), "Server refused");
    EXPECT_EQ(earlierErrors, std::vector<std::string>{"Server refused"});

    // The failure line must outlast the new status here, although a status set outside an attempt
    // clears it.
    JoinMenu::onJoinDone(false, menu.get());
    EXPECT_EQ(menu->status().getString(), "Connection failed.");
    EXPECT_EQ(menu->failure().getString(), "Server refused");
    EXPECT_FALSE(menu->isJoinPending());
    // setErrorCallback returns the callback it replaces, so this reads the installed one and
    // leaves it in place.
    EXPECT_EQ(setErrorCallback(&earlierCallback), &earlierCallback);

    // Outside an attempt a new status clears the failure line.
    menu->setStatus("");
    EXPECT_EQ(menu->failure().getString(), "");
}

TEST_F(JoinMenuTest, AnAttemptSurvivesTheMenuBeingClosedAndOpenedAgain) {
    connect();
    MenuStack::instance().pop();
    MenuStack::instance().push(menu.get());
    EXPECT_TRUE(menu->isJoinPending());
    // Ignored, as the attempt is still pending. Had it started another, the menu would have saved
    // its own callback as the earlier one and the last check would fail.
    connect();
    JoinMenu::onJoinDone(false, menu.get());
    EXPECT_EQ(setErrorCallback(&earlierCallback), &earlierCallback);
}

TEST_F(JoinMenuTest, ASuccessfulJoinClosesEveryMenu) {
    JoinMenu below;
    // The menu is taken off and pushed again so that another one lies beneath it, which shows that
    // success empties the whole stack and not just its top.
    MenuStack::instance().pop();
    MenuStack::instance().push(&below);
    MenuStack::instance().push(menu.get());
    connect();
    JoinMenu::onJoinDone(true, menu.get());
    EXPECT_FALSE(MenuStack::instance().isActive());
    EXPECT_EQ(setErrorCallback(&earlierCallback), &earlierCallback);
}

TEST_F(JoinMenuTest, AMenuDeletedDuringAnAttemptIsNotCalledBack) {
    connect();
    // Popped before it is deleted, so that the stack keeps no pointer to it.
    MenuStack::instance().pop();
    menu.reset();
    EXPECT_EQ(playingState().joinCallback, nullptr);
    EXPECT_EQ(setErrorCallback(&earlierCallback), &earlierCallback);
}

} // namespace
} // namespace vorlak
