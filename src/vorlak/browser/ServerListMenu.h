#pragma once

/// The server browser: the menu that "Find Server" opens. While it is shown it gathers game
/// servers from three sources at once (the servers of earlier runs in the server list cache, the
/// list server, and the servers on the local network that answer a ping broadcast), lists them ten
/// to a page with the details of the selected one, and Enter makes the selected server the one to
/// join.
///
/// The work is done by a per-frame poll on non-blocking sockets that never waits longer than
/// 250 microseconds at a time, and handles a bounded number of ready sockets per frame, so that a
/// flood of replies or a reply without end never stops the frames.

#include "network/Socket.h"
#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/browser/ListServerRecord.h"
#include "vorlak/browser/ServerListItem.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuKeyHandler.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class HUDuiCaption;
class ServerListMenu;

/// Tab, Up and Down move the selection by one row, Page Up and Page Down by a page; every other
/// key is a menu's.
class ServerListMenuKeyHandler : public MenuDefaultKeyHandler {
public:
    explicit ServerListMenuKeyHandler(ServerListMenu& menu) : menu(menu) {}
    bool onKeyPress(const KeyEvent& key) override;
    bool onKeyRelease(const KeyEvent& key) override;

private:
    ServerListMenu& menu;
};

/// Where the query of the list server stands.
enum class ListQueryPhase : int {
    /// No list server pending: none configured, or every attempt failed.
    Idle = -1,
    ToResolve = 0,
    ToConnect = 1,
    /// Connecting or connected; each record's phase tells the rest.
    Connected = 2,
};

class ServerListMenu : public MenuDialog {
public:
    /// Rows of the list on one page.
    static constexpr int kRowsPerPage = 10;
    /// The port servers are found on and listed without.
    static constexpr int kDiscoveryPort = 5154;
    /// Ready sockets handled in one frame before the poll lets the frame go on.
    static constexpr int kMostRoundsPerFrame = 32;

    /// Control indices.
    static constexpr std::size_t kTitle = 0;
    static constexpr std::size_t kPlayers = 1;
    static constexpr std::size_t kFirstDetail = 8;
    static constexpr std::size_t kLastReadout = 21;
    static constexpr std::size_t kStatus = 22;
    static constexpr std::size_t kPage = 23;
    static constexpr std::size_t kFirstRow = 24;
    static constexpr std::size_t kControlCount = kFirstRow + kRowsPerPage;

    ServerListMenu();
    ~ServerListMenu() override;

    MenuKeyHandler* keyHandler() override { return &handler; }
    /// Starts from an empty list: the young cached servers, the query and one ping broadcast.
    void onShow() override;
    /// Copies the selected server's name and port into the start-up choices and closes the menu.
    void onEnter() override;
    /// Stops the poll and closes every socket; the list stays until the next showing.
    void onHide() override;
    void onResize(int newWidth, int newHeight) override;

    /// Where every browser sends its ping instead of the local network's broadcast address, or
    /// nothing for the broadcast. Tests aim it at a loopback responder.
    static void setDiscoveryTarget(std::optional<SocketAddress> target);

    /// The per-frame callback: polls the menu it is given.
    static void frameCallback(void* menu);
    /// One frame's work: the spinner, the list server's next step, and what the sockets have.
    void poll();

    /// Adds a server to the list in its sorted place, replacing the row of the same server; a row
    /// from the cache never replaces a live one. With `store` the server also goes into the cache.
    void insertServer(ServerListItem item, bool store);
    /// A server that answered the ping broadcast: named by reverse look-up, never cached.
    void addLanServer(ServerListItem item);
    /// Every cached server, whatever its age: what the browser falls back on without a list server.
    void insertCachedServers();
    /// Reads what the list server sent on a record's connection.
    void readListServerReply(std::size_t index);

    /// Selects a row, wrapping past either end, and shows its page and details.
    void selectRow(int index);
    int getSelectedRow() const { return selectedIndex; }
    void showDetails();
    /// The status line, centred, with its placeholders filled from the parameters.
    void setStatusText(std::string_view text, const std::vector<std::string>* parameters = nullptr);

    const std::vector<ServerListItem>& getItems() const { return items; }
    ListQueryPhase getListPhase() const { return listPhase; }
    const std::vector<ListServerRecord>& getListServers() const { return listServers; }
    HUDuiCaption& caption(std::size_t index);

private:
    HUDuiCaption& addLabel(std::string_view text, std::string_view label);
    void resolveListServers();
    void connectListServers();
    void sendRequest(ListServerRecord& record);
    /// The first failure of the list server in a showing lists every cached server.
    void fallBackOnCache();
    /// Turns the spinner of the status line while no list server is connected.
    void turnSpinner();
    void showPage(int page);
    void stopSearching();

    ServerListMenuKeyHandler handler;
    std::vector<ServerListItem> items;
    NetSocket broadcastSocket = kNoSocket;
    SocketAddress broadcastAddress;
    HUDuiCaption* statusLabel = nullptr;
    HUDuiCaption* pageLabel = nullptr;
    int selectedIndex = 0;
    ListQueryPhase listPhase = ListQueryPhase::Idle;
    std::vector<ListServerRecord> listServers;
    KnownServerCache* cache;
    bool cacheFallbackDone = false;
    bool polling = false;
};

} // namespace vorlak
