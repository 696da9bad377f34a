/*
 * Runs the server browser as a state machine driven by a frame callback. onShow resets the list,
 * fills it from the cache, sends one ping and registers the callback; poll then moves the list
 * server query from ToResolve over ToConnect to Connected and reads whatever the sockets hold.
 * Servers from every source go through insertServer, which merges duplicates, keeps the items
 * sorted and has selectRow redraw page, focus and details. stopSearching undoes what onShow opened
 * and must run before the menu goes away, because the callback holds a raw pointer to it. Controls
 * are addressed by index, so the constructor's order of creation, the index constants and the
 * layout in onResize have to agree.
 */
#include "vorlak/browser/ServerListMenu.h"

#include "base/Timestamp.h"
#include "config/ErrorReporting.h"
#include "network/Broadcast.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/LaunchOptions.h"
#include "world/GameStyle.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorlak {

namespace {

/// The readouts beside the title, by control index: the players, then the teams.
constexpr std::array<std::string_view, 7> kReadoutTexts{"Players", "Rogue",  "Red",      "Green",
                                                        "Blue",    "Purple", "Observers"};

// Three columns of seven cover controls 1 to 21, which is kPlayers up to kLastReadout.
constexpr int kReadoutsPerColumn = 7;
constexpr float kSmallFont = 1.0f / 36.0f;
constexpr float kStatusFont = 1.0f / 24.0f;
constexpr float kTitleFont = 1.0f / 10.0f;

/// Every column of readouts and the list below the status line: rows of the small font.
constexpr std::array<MenuRowStyle, kReadoutsPerColumn> kReadoutRows{
    MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont},
    MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}};
// The page line comes first, then the ten rows of the list. The entries are written out one by
// one, so a larger kRowsPerPage needs more of them here, or the added rows do not get the small
// font.
constexpr std::array<MenuRowStyle, 1 + ServerListMenu::kRowsPerPage> kListRows{
    MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont},
    MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont},
    MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}, MenuRowStyle{kSmallFont}};

/// The spinner of the status line, shared by every showing: one frame every half second.
constexpr std::array<std::string_view, 4> kSpinnerFrames{"-", " \\", " |", " /"};
constexpr float kSpinnerPeriod = 0.5f;
/// The longest wait for ready sockets, in microseconds.
constexpr long kPollWaitMicroseconds = 250;

struct Spinner {
    Timestamp lastTurn = Timestamp::getCurrent();
    unsigned counter = 0;
};

// A function-local static, so the target is built on first use and shared by all menus.
std::optional<SocketAddress>& discoveryTarget() {
    static std::optional<SocketAddress> target;
    return target;
}

Spinner& spinner() {
    static Spinner shared;
    return shared;
}

// The result is cut to 63 characters, since snprintf keeps the last of the 64 bytes for the zero.
// The values must match the format's conversions; a std::string has to be passed as a character
// pointer.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, values...);
    return text.data();
}

std::string countOf(int count, int most) { return formatted("%d/%d", count, most); }

/// A team readout: nothing for a team the server does not admit, the count alone for one that may
/// take every player, else count and maximum.
std::string teamText(int count, int most, int maxPlayers) {
    // With maxPlayers 20 and three players present, a maximum of 0 gives an empty text, 20 gives
    // "3" and 5 gives "3/5". The zero test comes first so that a closed team stays blank even if
    // maxPlayers is 0 too.
    if (most == 0) return {};
    if (most >= maxPlayers) return std::to_string(count);
    return countOf(count, most);
}

// 3725 seconds give "1:02:05", 90 give "1:30" and 45 give "0:45".
std::string timeLimitText(int seconds) {
    if (seconds >= 3600) return formatted("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (seconds < 60) return formatted("0:%02d", seconds);
    return formatted("%d:%02d", seconds / 60, seconds % 60);
}

/// The longest start of the text that the font draws within the width.
std::string fittedText(const OpenGLTexFont& font, std::string_view text, float width) {
    // Without a usable font or a positive width nothing can be measured, so the text is returned
    // whole.
    if (!font.isValid() || width <= 0.0f || font.getStringWidth(text) <= width) return std::string(text);
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    // Binary search over prefix lengths: `fits` characters are known to fit and `tooLong`
    // characters are known not to, which the test above has shown for the full length. If 6 of 10
    // characters fit, the pair goes (0,10), (5,10), (5,7), (6,7) and the answer is 6. It relies on
    // a longer prefix never being narrower.
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        if (font.getStringWidth(text.substr(0, middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return std::string(text.substr(0, fits));
}

// The port has to match in either case: two servers on one host with different ports are two rows.
bool sameServer(const ServerListItem& a, const ServerListItem& b) {
    if (a.ping.serverId.portNetworkOrder != b.ping.serverId.portNetworkOrder) return false;
    // Servers that the list names without an address are told apart by their names.
    const NetAddress& first = a.ping.serverId.address;
    const NetAddress& second = b.ping.serverId.address;
    // Equal names are enough even when both addresses are known and differ. An unset address never
    // matches another unset one, or all servers without an address on one port would merge into a
    // single row.
    return (!first.isAny() && first == second) || a.name == b.name;
}

} // namespace

// A character of 0 marks a special key, told apart by its code. The step may lead past either end
// of the list, because selectRow wraps: with 12 servers, Page Down from row 7 asks for 17 and
// lands on row 0, and Page Up from row 3 asks for -7 and lands on row 11.
bool ServerListMenuKeyHandler::onKeyPress(const KeyEvent& key) {
    int delta = 0;
    if (key.character == KeyCharacters::Tab) {
        delta = 1;
    } else if (key.character == 0) {
        switch (key.code) {
        case SpecialKey::UpArrow:
            delta = -1;
            break;
        case SpecialKey::DownArrow:
            delta = 1;
            break;
        case SpecialKey::PageUp:
            delta = -ServerListMenu::kRowsPerPage;
            break;
        case SpecialKey::PageDown:
            delta = ServerListMenu::kRowsPerPage;
            break;
        default:
            break;
        }
    }
    if (delta == 0) return MenuDefaultKeyHandler::onKeyPress(key);
    // With nothing focused the selection stays put, but the key still counts as handled.
    if (HUDui::getFocus() != nullptr) menu.selectRow(menu.getSelectedRow() + delta);
    return true;
}

bool ServerListMenuKeyHandler::onKeyRelease(const KeyEvent& key) {
    if (key.character == 0)
        return key.code == SpecialKey::UpArrow || key.code == SpecialKey::DownArrow ||
               key.code == SpecialKey::PageUp || key.code == SpecialKey::PageDown;
    return key.character == KeyCharacters::Enter || key.character == KeyCharacters::Escape;
}

ServerListMenu::ServerListMenu() : handler(*this), cache(&KnownServerCache::instance()) {
    addLabel("Servers", "");
    for (const std::string_view text : kReadoutTexts) addLabel(text, "");
    for (std::size_t i = kFirstDetail; i <= kLastReadout; ++i) addLabel("", "");
    // The controls are held by pointer, so these addresses stay valid while more labels are added.
    statusLabel = &addLabel("", "");
    pageLabel = &addLabel("", "");
    // The page's rows fill in as servers answer: the menu takes the room of all ten from the start.
    for (int row = 0; row < kRowsPerPage; ++row) addLabel("", "").setHoldsRow(true);
    setSavedFocus(statusLabel);
}

// The callback has to go first, or the next frame would poll a destroyed menu. HUDui also keeps a
// plain pointer to the focused control, so the focus is dropped if it is one of this menu's; the
// controls still exist at this point, as the base class destroys them later.
ServerListMenu::~ServerListMenu() {
    stopSearching();
    if (HUDui::getFocus() != nullptr)
        for (const auto& control : getControls())
            if (HUDui::getFocus() == control.get()) HUDui::setFocus(nullptr);
}

HUDuiCaption& ServerListMenu::addLabel(std::string_view text, std::string_view label) {
    auto& control = addControl<HUDuiCaption>();
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) control.setFont(*font);
    control.setString(text);
    control.setLabel(label);
    return control;
}

// The cast holds because this class creates its controls through addLabel alone. The index is not
// checked.
HUDuiCaption& ServerListMenu::caption(std::size_t index) {
    return static_cast<HUDuiCaption&>(*getControls()[index]);
}

void ServerListMenu::onShow() {
    // Showing the menu again without a hide in between must not register the callback twice or
    // lose open sockets.
    stopSearching();
    items.clear();
    cacheFallbackDone = false;
    // Players and teams keep their names in the string and show their values in the label. The
    // details from kFirstDetail on have their whole text in the string, so there the string is
    // emptied.
    for (std::size_t i = kPlayers; i < kFirstDetail; ++i) caption(i).setLabel("");
    for (std::size_t i = kFirstDetail; i <= kLastReadout; ++i) caption(i).setString("");

    int shown = 0;
    // A maximum age of 0 leaves the cache out at this stage. Otherwise the age in whole minutes
    // must be below it: with 30, an item stored 29 minutes and 59 seconds ago is listed and one of
    // exactly 30 minutes is not.
    if (const int maxAge = cache->getMaxAgeMinutes(); maxAge != 0)
        for (const auto& [key, item] : *cache)
            if (item.ageInMinutes() < maxAge) {
                // Passing false keeps insertServer from storing into the cache that this loop is
                // walking.
                insertServer(item, false);
                ++shown;
            }
    const std::vector<std::string> count{std::to_string(shown)};
    // insertServer writes this line too, but with no young cached server it has not run, and the
    // count of 0 has to come from here.
    setStatusText("Servers found: {1}", &count);
    pageLabel->setString("");

    // Resetting to -1 gets selectRow past its early return for an unchanged index, so page and
    // details are drawn afresh. With an empty list selectRow(0) still blanks the ten rows but
    // focuses none of them, which is why the focus goes to the status line below.
    selectedIndex = -1;
    selectRow(0);
    setSavedFocus(statusLabel);
    if (items.empty()) HUDui::setFocus(statusLabel);

    listPhase =
        currentLaunchOptions().listServerURL.empty() ? ListQueryPhase::Idle : ListQueryPhase::ToResolve;
    // The configured target replaces the address that openBroadcast filled in, so it has to be
    // applied after that call and before the ping is sent.
    broadcastSocket = openBroadcast(kDiscoveryPort, std::nullopt, &broadcastAddress);
    if (discoveryTarget()) broadcastAddress = *discoveryTarget();
    if (broadcastSocket != kNoSocket) ServerPingInfo::sendPingRequest(broadcastSocket, broadcastAddress);
    addFrameCallback(&ServerListMenu::frameCallback, this);
    // Records that the callback is registered, so that stopSearching removes it exactly once.
    polling = true;
}

void ServerListMenu::onHide() { stopSearching(); }

// Can be called repeatedly and before the first showing: the flag guards the callback, the records
// are cleared and the broadcast socket is reset. The items and the selection are left alone.
void ServerListMenu::stopSearching() {
    if (polling) removeFrameCallback(&ServerListMenu::frameCallback, this);
    polling = false;
    for (ListServerRecord& record : listServers) record.closeSocket();
    listServers.clear();
    closeBroadcast(broadcastSocket);
    broadcastSocket = kNoSocket;
}

void ServerListMenu::onEnter() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size())) return;
    const ServerListItem& item = items[static_cast<std::size_t>(selectedIndex)];
    // The name may come from the network or from the cache file. One that fails the check leaves
    // the choices untouched and the menu open.
    if (!isUsableHostName(item.name)) return;
    LaunchOptions& options = currentLaunchOptions();
    options.setServerName(item.name);
    options.serverPort = item.port();
    // Popping comes last, since `item` refers into this menu's list and nothing may use it once
    // the menu is closed.
    MenuStack::instance().pop();
}

// onShow reads the target, so a change takes hold at the next showing.
void ServerListMenu::setDiscoveryTarget(std::optional<SocketAddress> target) { discoveryTarget() = target; }

// The pointer must be the ServerListMenu pointer that onShow registered, as it is cast back
// without a check.
void ServerListMenu::frameCallback(void* menu) { static_cast<ServerListMenu*>(menu)->poll(); }

void ServerListMenu::turnSpinner() {
    // Once connected, the status line is left to the server count that insertServer writes.
    if (listPhase == ListQueryPhase::Connected) return;
    Spinner& shared = spinner();
    const Timestamp now = Timestamp::getCurrent();
    if (now - shared.lastTurn <= kSpinnerPeriod) return;
    // %s needs a terminated string. data() provides one only because the frames are views of whole
    // string literals.
    const std::string text = formatted("%s Searching", kSpinnerFrames[shared.counter % 4].data());
    setStatusText(text);
    ++shared.counter;
    shared.lastTurn = now;
}

void ServerListMenu::poll() {
    turnSpinner();
    // One step per frame: a query resolved in this frame is connected in the next one.
    if (listPhase == ListQueryPhase::ToResolve)
        resolveListServers();
    else if (listPhase == ListQueryPhase::ToConnect)
        connectListServers();

    // A round with nothing ready ends the frame's work, so the waits add up to at most 32 times
    // 250 microseconds, or 8 ms. The wait list is built anew each round because handling a socket
    // can change a record's phase or close its socket.
    for (int round = 0; round < kMostRoundsPerFrame; ++round) {
        turnSpinner();
        std::vector<SocketWait> waits;
        std::vector<std::size_t> recordOfWait;
        if (broadcastSocket != kNoSocket) {
            waits.push_back(SocketWait{broadcastSocket, true, false});
            // recordOfWait runs parallel to waits. The index one past the last record stands for
            // the broadcast socket, which works because no handler called below adds or removes
            // records.
            recordOfWait.push_back(listServers.size());
        }
        for (std::size_t i = 0; i < listServers.size(); ++i) {
            const ListServerRecord& record = listServers[i];
            if (record.socket == kNoSocket) continue;
            const bool reading = record.phase == ListServerPhase::Reading;
            const bool connecting = record.phase == ListServerPhase::Connecting;
            if (!reading && !connecting) continue;
            // A pending connect reports its outcome by becoming writable; only after the request
            // is sent is the socket watched for reading.
            waits.push_back(SocketWait{record.socket, reading, connecting});
            recordOfWait.push_back(i);
        }
        if (waits.empty() || waitSockets(waits, kPollWaitMicroseconds) <= 0) return;

        for (std::size_t w = 0; w < waits.size(); ++w) {
            const std::size_t index = recordOfWait[w];
            if (index == listServers.size()) {
                if (!waits[w].readable) continue;
                ServerListItem found;
                SocketAddress sender;
                if (found.ping.receiveReply(broadcastSocket, &sender)) {
                    // The address is the one the reply came from; the port stays as the reply gave
                    // it.
                    found.ping.serverId.address = sender.address;
                    found.cached = false;
                    addLanServer(found);
                }
            } else if (waits[w].readable) {
                readListServerReply(index);
            } else if (waits[w].writable) {
                sendRequest(listServers[index]);
            }
        }
    }
}

void ServerListMenu::resolveListServers() {
    listServers.clear();
    const std::string url = currentLaunchOptions().listServerURL;
    std::string protocol;
    std::string host;
    std::string path;
    int port = 80;
    // Building the request here only tests whether host and path allow one; sendRequest builds it
    // again when it is needed. The port range makes the later cast to 16 bits lossless.
    bool accepted = splitUrl(url, protocol, host, port, path) && protocol == "http" && port >= 1 &&
                    port <= 65535 && makeListRequest(path, host).has_value();
    NetAddress address;
    if (accepted) {
        address = NetAddress::resolve(std::string_view(host));
        accepted = !address.isAny();
    }
    if (accepted) {
        ListServerRecord& record = listServers.emplace_back();
        record.address = address;
        record.port = port;
        record.socket = kNoSocket;
        // The record is marked as connecting before it has a socket. poll skips it until
        // connectListServers opens one.
        record.phase = ListServerPhase::Connecting;
        record.host = host;
        record.path = path;
    } else {
        reportError("Can't open list server: {1}", {url});
        fallBackOnCache();
    }
    listPhase = listServers.empty() ? ListQueryPhase::Idle : ListQueryPhase::ToConnect;
}

void ServerListMenu::connectListServers() {
    // Idle stands unless at least one record below gets its connect under way.
    listPhase = ListQueryPhase::Idle;
    for (ListServerRecord& record : listServers) {
        record.socket = openTcpSocket();
        if (record.socket == kNoSocket) {
            reportError("Can't create list server socket");
            fallBackOnCache();
            continue;
        }
        // This has to precede the connect, which would otherwise hold up the frame until the
        // server answered.
        if (setNonBlocking(record.socket) < 0) {
            reportError("Error with list server socket");
            record.closeSocket();
            fallBackOnCache();
            continue;
        }
        const SocketAddress server{record.address, static_cast<std::uint16_t>(record.port)};
        if (startConnect(record.socket, server) == ConnectStart::Failed) {
            reportError("Can't connect list server socket");
            record.closeSocket();
            fallBackOnCache();
            continue;
        }
        listPhase = ListQueryPhase::Connected;
    }
}

void ServerListMenu::sendRequest(ListServerRecord& record) {
    // A connect that failed shows as writable too; then the send fails and the cache fills in.
    const auto request = makeListRequest(record.path, record.host);
    const long sent =
        request ? sendSome(record.socket,
                           std::span(reinterpret_cast<const std::uint8_t*>(request->data()), request->size()))
                : -1;
    // A partial send counts as a failure, because the unsent rest is not kept for a later round.
    if (!request || sent < static_cast<long>(request->size())) {
        record.closeSocket();
        fallBackOnCache();
        return;
    }
    // From the next round on poll waits for this socket to become readable; the reply starts with
    // an empty buffer.
    record.phase = ListServerPhase::Reading;
    record.fill = 0;
    record.skippingLongLine = false;
}

// A positive count is data, 0 means the server closed the connection and the reply is complete,
// and a negative count is an error unless it only says that nothing is there yet. Servers listed
// before an error stay listed.
void ServerListMenu::readListServerReply(std::size_t index) {
    ListServerRecord& record = listServers[index];
    const long received = receiveSome(record.socket, record.freeSpace());
    if (received > 0) {
        record.takeReceived(static_cast<std::size_t>(received), [this](std::string_view line) {
            // Lines that do not parse are skipped. The insertion changes items and not
            // listServers, so `record` stays valid throughout.
            if (auto item = parseListServerLine(line)) insertServer(std::move(*item), true);
        });
    } else if (received == 0) {
        record.closeSocket();
        record.phase = ListServerPhase::Complete;
    } else if (lastSocketError() != static_cast<int>(SocketError::WouldBlock)) {
        record.closeSocket();
        record.phase = ListServerPhase::Failed;
    }
}

void ServerListMenu::fallBackOnCache() {
    // Several failures in one showing fill in the cache once; onShow clears the flag.
    if (cacheFallbackDone) return;
    cacheFallbackDone = true;
    insertCachedServers();
}

void ServerListMenu::insertCachedServers() {
    for (const auto& [key, item] : *cache) insertServer(item, false);
}

void ServerListMenu::addLanServer(ServerListItem item) {
    const NetAddress address = item.ping.serverId.address;
    // A server that answers again keeps the name it has: a flood of replies costs no look-ups.
    const auto listed = std::find_if(items.begin(), items.end(), [&](const ServerListItem& row) {
        // Only a live row lends its name. A cached row for the same address does not save the
        // look-up.
        return !row.cached && row.ping.serverId.address == address &&
               row.ping.serverId.portNetworkOrder == item.ping.serverId.portNetworkOrder;
    });
    item.name = listed != items.end() ? listed->name : NetAddress::hostNameOf(address);
    // A reverse look-up answers with whatever its records hold: only a plain name is joined by.
    if (!isUsableHostName(item.name)) item.name = address.dottedText();
    // Copied after the check, so the row shows the name that will be joined. A server "den" on
    // port 5154 is listed as "den", on port 5155 as "den:5155".
    item.description = item.name;
    if (item.port() != kDiscoveryPort) item.description.append(":").append(std::to_string(item.port()));
    insertServer(std::move(item), false);
}

// `match` refers to `item`, so the item must stay intact until the matching rows are gone and the
// copy is in place; only the store at the end may move it.
void ServerListMenu::insertServer(ServerListItem item, bool store) {
    const auto match = [&](const ServerListItem& row) { return sameServer(row, item); };
    if (item.cached && std::any_of(items.begin(), items.end(),
                                   [&](const ServerListItem& row) { return !row.cached && match(row); }))
        return; // the live report of a server wins over what the cache remembers of it
    // All matches go, not just the first: one row may match by address and another by name.
    std::erase_if(items, match);
    // The list is sorted before and after: the new row goes in front of the first one that ranks
    // below it. Live servers with 9, 5 and 2 players and a new one with 6 become 9, 6, 5, 2.
    const auto place = std::find_if(items.begin(), items.end(),
                                    [&](const ServerListItem& row) { return row.ranksBelow(item); });
    items.insert(place, item);

    const std::vector<std::string> count{std::to_string(items.size())};
    setStatusText("Servers found: {1}", &count);
    // The selection keeps its row number, not its server. The rows may have shifted under it, so
    // the index is set to -1 to make selectRow redraw even though the number is the same.
    const int remembered = selectedIndex;
    selectedIndex = -1;
    selectRow(remembered);

    if (store) cache->store(std::move(item));
}

void ServerListMenu::selectRow(int index) {
    const int rows = static_cast<int>(items.size());
    // With an empty list a negative index becomes -1, meaning no selection; the code below and
    // showDetails allow for that.
    if (index < 0)
        index = rows - 1;
    else if (index != 0 && index >= rows)
        index = 0;
    if (index == selectedIndex) return;
    // No former selection counts as page -1, which differs from every real page and so forces a
    // redraw.
    const int oldPage = selectedIndex < 0 ? -1 : selectedIndex / kRowsPerPage;
    selectedIndex = index;
    const int newPage = std::max(index, 0) / kRowsPerPage;
    if (newPage != oldPage) showPage(newPage);
    // Item 23 is on page 2 in row 3, which is control 27.
    if (rows > 0) caption(kFirstRow + static_cast<std::size_t>(index % kRowsPerPage)).setFocus();
    showDetails();
}

void ServerListMenu::showPage(int page) {
    for (int i = 0; i < kRowsPerPage; ++i) {
        HUDuiCaption& row = caption(kFirstRow + static_cast<std::size_t>(i));
        const std::size_t at = static_cast<std::size_t>(page * kRowsPerPage + i);
        if (at < items.size()) {
            // A list server's description can be long: the row ends as far from the right edge as
            // it starts from the left.
            const float room = static_cast<float>(getWidth()) - 2.0f * row.getX();
            row.setString(fittedText(row.getFont(), items[at].description, room));
            row.setDimUnfocused(items[at].cached);
        } else {
            // Rows past the end of the list are blanked, or the last page would keep texts of the
            // page shown before.
            row.setString("");
            row.setDimUnfocused(false);
        }
    }
    const auto rows = static_cast<long>(items.size());
    if (rows > kRowsPerPage) {
        // The division rounds up: 11 to 20 servers make two pages, 21 make three.
        const std::vector<std::string> pages{std::to_string(page + 1), std::to_string((rows + 9) / 10)};
        pageLabel->setString("Page {1} of {2}", &pages);
    }
}

void ServerListMenu::showDetails() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size())) return;
    const ServerListItem& item = items[static_cast<std::size_t>(selectedIndex)];
    const ServerPingInfo& p = item.ping;
    // Same order as the team names in kReadoutTexts, because entry t is written to control
    // kPlayers + 1 + t.
    const std::array<std::pair<int, int>, 6> teams{{{p.rogueCount, p.rogueMax},
                                                    {p.redCount, p.redMax},
                                                    {p.greenCount, p.greenMax},
                                                    {p.blueCount, p.blueMax},
                                                    {p.purpleCount, p.purpleMax},
                                                    {p.observerCount, p.observerMax}}};
    // A cached entry with a count of 0 is treated as one whose counts were never learned; a live
    // server with 0 players really is empty.
    if (!item.cached || item.playerCountKey() != 0) {
        int present = 0;
        for (const auto& team : teams) present += team.first;
        caption(kPlayers).setLabel(countOf(present, p.maxPlayers));
        for (std::size_t t = 0; t < teams.size(); ++t)
            caption(kPlayers + 1 + t).setLabel(teamText(teams[t].first, teams[t].second, p.maxPlayers));
    } else {
        // The counts of an old cache entry are unknown: show the room alone.
        caption(kPlayers).setLabel(formatted("?/%d", p.maxPlayers));
        for (std::size_t t = 0; t < teams.size(); ++t)
            caption(kPlayers + 1 + t).setLabel(formatted("?/%d", teams[t].second));
    }

    const auto show = [this](std::size_t index, std::string_view text,
                             std::vector<std::string> parameters = {}) {
        caption(index).setString(text, parameters.empty() ? nullptr : &parameters);
    };
    const auto has = [&p](GameStyle style) { return p.hasStyle(style); };
    // The fixed indices from here on run from kFirstDetail, 8, to kLastReadout, 21. Each one is
    // written on every call, with an empty text where nothing applies, so that no detail of the
    // server selected before remains.
    show(8, p.maxShots == 1 ? "{1} Shot" : "{1} Shots", {std::to_string(p.maxShots)});
    // A server with both styles is shown as Capture-the-Flag, since that is tested first.
    show(9, has(GameStyle::TeamFlags)     ? "Capture-the-Flag"
            : has(GameStyle::RabbitChase) ? "Rabbit Chase"
                                          : "Free-style");
    show(10, has(GameStyle::SuperFlags) ? "Super Flags" : "");
    show(11, has(GameStyle::AntidoteFlags) ? "Antidote Flags" : "");
    const bool dropsBadFlags = has(GameStyle::BadFlagDrop);
    if (dropsBadFlags && p.badFlagTime != 0) {
        // The time is held in tenths of a second: 35 reads "3.5" and 10 reads "1.0". The singular
        // is chosen by the formatted text, so it always fits the number on display.
        const std::string seconds = formatted("%.1f", p.badFlagTime * 0.1);
        show(12, seconds == "1.0" ? "{1} sec To Drop Bad Flag" : "{1} secs To Drop Bad Flag", {seconds});
    } else {
        show(12, "");
    }
    if (dropsBadFlags && p.badFlagWins != 0)
        show(13, p.badFlagWins == 1 ? "{1} Win Drops Bad Flag" : "{1} Wins Drops Bad Flag",
             {std::to_string(p.badFlagWins)});
    else
        show(13, "");
    show(14, has(GameStyle::Jumping) ? "Jumping" : "");
    show(15, has(GameStyle::Ricochet) ? "Ricochet" : "");
    show(16, has(GameStyle::Inertia) ? "Inertia" : "");
    // For the time and both scores 0 means no limit, and the line stays blank.
    if (p.maxTime != 0)
        show(17, "Time limit: {1}", {timeLimitText(p.maxTime)});
    else
        show(17, "");
    if (p.maxTeamScore != 0)
        show(18, "Max team score: {1}", {std::to_string(p.maxTeamScore)});
    else
        show(18, "");
    if (p.maxPlayerScore != 0)
        show(19, "Max player score: {1}", {std::to_string(p.maxPlayerScore)});
    else
        show(19, "");
    show(20, item.cached ? "Cached" : "");
    show(21, item.cached ? item.ageText() : "");
}

void ServerListMenu::setStatusText(std::string_view text, const std::vector<std::string>* parameters) {
    statusLabel->setString(text, parameters);
    const float textWidth = statusLabel->getFont().getStringWidth(statusLabel->getString());
    // The text's width has changed, so x is worked out again on each call: a text 200 wide in a
    // menu 800 wide starts at 300. The height set by onResize is kept.
    statusLabel->setPosition((static_cast<float>(getWidth()) - textWidth) / 2.0f, statusLabel->getY());
}

// Works from top to bottom, and y grows upward. Title, readouts, status line and list are each
// placed from the position of the part above, so the order of the steps matters.
void ServerListMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    const auto height = static_cast<float>(newHeight);
    auto& controls = getControls();

    HUDuiCaption& title = caption(kTitle);
    placeHeading(title, nullptr, MenuHeading{.titleFont = kTitleFont}, newWidth, newHeight);
    const float titleY = title.getY();

    // Three columns of seven readouts under the title, clear of its descenders.
    const float readoutTop = titleY - title.getFont().getDescent();
    // The columns start at 0.125, 0.375 and 0.625, with controls 1, 8 and 15 at their heads.
    for (int column = 0; column < 3; ++column) {
        const MenuColumn place{0.125f + 0.25f * static_cast<float>(column), readoutTop / height, 0.0f};
        layoutMenuRows(controls, kPlayers + static_cast<std::size_t>(column * kReadoutsPerColumn),
                       kReadoutRows, place, newWidth, newHeight);
    }

    HUDuiCaption& status = *statusLabel;
    // The size must be set before the font's height and ascent are read below.
    status.setFontSize(height * kStatusFont, height * kStatusFont);
    // Under the last readouts, never so close that its capitals meet their descenders.
    const HUDuiWidget& lastReadout = *controls[kPlayers + kReadoutsPerColumn - 1];
    // The smaller y is the lower place. With the last readout at 300 and its descent 5, and a
    // status font of height 30 and ascent 28, the choices are 276 and 267, and 267 is taken.
    const float statusY =
        std::min(lastReadout.getY() - 0.8f * status.getFont().getHeight(),
                 lastReadout.getY() - lastReadout.getFont().getDescent() - status.getFont().getAscent());
    status.setPosition((width - status.getFont().getStringWidth(status.getString())) / 2.0f, statusY);

    // Starts at the page line, control 23, and takes in the ten rows after it.
    layoutMenuRows(controls, kPage, kListRows, MenuColumn{0.125f, statusY / height, 0.0f}, newWidth,
                   newHeight);
    // The rows are cut to the new width.
    showPage(std::max(selectedIndex, 0) / kRowsPerPage);
}

} // namespace vorlak
