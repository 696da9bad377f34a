#pragma once

/// The "Join Game" menu: the callsign, team, server, port and e-mail text that a join uses, the
/// way to the server browser and to starting a server of one's own, and Connect.
///
/// The values live in the playing copy of the launch options: the menu loads them each time it is
/// shown and stores them back when it is hidden or Connect is chosen, so that the browser's choice
/// of server reaches the fields. Connect asks the frame loop for a join and shows its progress;
/// while the attempt is under way the errors it reports also show in the menu's failure line.

#include "config/ErrorReporting.h"
#include "vorlak/menus/MenuDialog.h"
#include "world/Team.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlak {

class HUDuiCaption;
class HUDuiChoice;
class HUDuiTextField;
class ServerListMenu;
class StartServerMenu;

class JoinMenu : public MenuDialog {
public:
    /// The teams of the team choice, in its order.
    static constexpr std::array kTeams{TeamId::AutomaticTeam, TeamId::RogueTeam, TeamId::RedTeam,
                                       TeamId::GreenTeam,     TeamId::BlueTeam,  TeamId::PurpleTeam,
                                       TeamId::ObserverTeam};

    JoinMenu();
    ~JoinMenu() override;

    MenuKeyHandler* keyHandler() override;
    void onShow() override;
    void onEnter() override;
    void onHide() override;
    void onResize(int newWidth, int newHeight) override;

    TeamId getTeam() const;
    void setTeam(TeamId team);
    /// Copies the fields into the launch options.
    void storeFields();
    /// Shows a text in the status line; outside a join attempt it also clears the failure line.
    void setStatus(std::string_view text);
    /// True from Connect until the frame loop reports how the join went.
    bool isJoinPending() const { return savedErrorCallback.has_value(); }

    /// The error callback of a join attempt: the failure line of the shown join menu takes the
    /// message, and the callback that was installed before the attempt gets it too.
    static void onJoinError(const char* message);
    /// The frame loop's answer to the join request.
    static void onJoinDone(bool succeeded, void* menu);

    HUDuiTextField& callsign() const { return *callsignField; }
    HUDuiChoice& team() const { return *teamChoice; }
    HUDuiTextField& server() const { return *serverField; }
    HUDuiTextField& port() const { return *portField; }
    HUDuiTextField& email() const { return *emailField; }
    HUDuiCaption& status() const { return *statusLabel; }
    HUDuiCaption& failure() const { return *failureLabel; }
    HUDuiCaption& findServer() const { return *findServerItem; }
    HUDuiCaption& connect() const { return *connectItem; }
    HUDuiCaption& startServer() const { return *startServerItem; }
    /// The server browser once it was opened, else null.
    ServerListMenu* getServerListMenu() const { return serverListMenu.get(); }

private:
    void loadFields();
    void tryConnect();
    void showFailure(std::string_view text);

    float centerX = 0.0f;
    HUDuiTextField* callsignField = nullptr;
    HUDuiTextField* emailField = nullptr;
    HUDuiChoice* teamChoice = nullptr;
    HUDuiTextField* serverField = nullptr;
    HUDuiTextField* portField = nullptr;
    HUDuiCaption* statusLabel = nullptr;
    HUDuiCaption* startServerItem = nullptr;
    HUDuiCaption* findServerItem = nullptr;
    HUDuiCaption* connectItem = nullptr;
    HUDuiCaption* failureLabel = nullptr;
    /// The callback installed before the current join attempt (null is the debugger output); none
    /// outside an attempt.
    std::optional<ErrorCallback*> savedErrorCallback;
    std::unique_ptr<StartServerMenu> startServerMenu;
    std::unique_ptr<ServerListMenu> serverListMenu;
};

} // namespace vorlak
