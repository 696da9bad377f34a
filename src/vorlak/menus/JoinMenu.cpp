/*
 * Lets the player enter callsign, team, server, port and e-mail and start a join, or go on to the
 * server list or the server start menu. The controls are built from a table and then reached
 * through pointers found by index. Showing the menu fills the fields from the launch options;
 * hiding it or connecting writes them back. A join is only requested here: the frame loop answers
 * later through onJoinDone(), and until then a borrowed error callback shows messages in the menu
 * and passes them on to the callback it replaced.
 */
#include "vorlak/menus/JoinMenu.h"

#include "vorlak/browser/ServerListMenu.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/StartServerMenu.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/startup/LaunchOptions.h"

#include <string>

namespace vorlak {

namespace {

// Decides which widget class the constructor creates for a row, and so which cast is valid for
// that control later.
enum class RowKind { Caption, TextField, Choice };

/// One control of the menu: its kind, its text (a caption) or label (a field or the choice), and
/// the longest text a field takes.
struct JoinRow {
    RowKind kind;
    std::string_view text;
    // Read for text fields only; the other kinds leave it at 0.
    int maxLength = 0;
};

// The controls by index.
constexpr std::size_t kTitle = 0;
// These numbers are positions in kRows, so a row added or moved there needs the same change here.
constexpr std::size_t kFindServer = 1;
constexpr std::size_t kConnect = 2;
constexpr std::size_t kCallsign = 3;
constexpr std::size_t kTeam = 4;
constexpr std::size_t kServer = 5;
constexpr std::size_t kPort = 6;
constexpr std::size_t kEmail = 7;
constexpr std::size_t kStartServer = 8;
constexpr std::size_t kStatus = 9;
constexpr std::size_t kFailure = 10;

// The port takes 5 characters, just enough for 65535. The last two rows start empty and are filled
// by setStatus() and showFailure().
constexpr std::array kRows{
    JoinRow{RowKind::Caption, "Join Game"},
    JoinRow{RowKind::Caption, "Find Server"},
    JoinRow{RowKind::Caption, "Connect"},
    JoinRow{RowKind::TextField, "Callsign:", 31},
    JoinRow{RowKind::Choice, "Team:"},
    JoinRow{RowKind::TextField, "Server:", 64},
    JoinRow{RowKind::TextField, "Port:", 5},
    JoinRow{RowKind::TextField, "Email:", 127},
    JoinRow{RowKind::Caption, "Start Server"},
    JoinRow{RowKind::Caption, ""},
    JoinRow{RowKind::Caption, ""},
};

constexpr MenuHeading kHeading{.titleFont = 1.0f / 10.0f};
// A share of the window height: in a window 600 high the rows are 25 apart and kGroupGap adds
// 12.5.
constexpr float kRowFont = 1.0f / 24.0f;
constexpr float kGroupGap = 0.5f * kRowFont;

/// Rows 1 to 10: half a line more after "Find Server", "Connect" and the e-mail field.
constexpr std::array<MenuRowStyle, 10> kRowStyles{
    MenuRowStyle{kRowFont, 0.0f, kGroupGap},
    MenuRowStyle{kRowFont, 0.0f, kGroupGap},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont, 0.0f, kGroupGap},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont},
    MenuRowStyle{kRowFont},
};

constexpr int kHighestPort = 65535;

/// The menu that is shown, which an error callback reaches; null while none is.
JoinMenu* activeMenu = nullptr;
/// The menu whose join attempt is under way, which holds the callback to pass errors on to.
JoinMenu* attemptingMenu = nullptr;

/// The port as the C library reads a number from the start of a text: blanks first, then a sign
/// and the digits; 0 when there are none. A number past the port range stays past it instead of
/// overflowing.
int leadingPortNumber(std::string_view text) {
    // Reads " 80x" as 80 and "-5" as -5. An empty or blank text gives 0, which tryConnect()
    // rejects as a port.
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Stops at one past the highest port: "99999" becomes 65536, still invalid, and longer
        // numbers cannot overflow.
        if (value > kHighestPort) {
            value = kHighestPort + 1;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

/// The translated text with its one "%d" replaced by the number.
std::string withNumber(std::string_view text, int number) {
    // Translation comes first because the catalogue key contains the "%d". A translation without
    // it is returned unchanged.
    std::string translated = localText(text);
    const std::size_t at = translated.find("%d");
    if (at != std::string::npos) translated.replace(at, 2, std::to_string(number));
    return translated;
}

} // namespace

JoinMenu::JoinMenu() {
    const OpenGLTexFont* font = MainMenu::getMenuFont();
    for (const JoinRow& row : kRows) {
        HUDuiWidget* control = nullptr;
        switch (row.kind) {
        case RowKind::Caption: {
            auto& caption = addControl<HUDuiCaption>();
            caption.setString(row.text);
            control = &caption;
            break;
        }
        case RowKind::TextField: {
            auto& field = addControl<HUDuiTextField>();
            field.setMaxLength(row.maxLength);
            field.setLabel(row.text);
            control = &field;
            break;
        }
        case RowKind::Choice: {
            auto& choice = addControl<HUDuiChoice>();
            choice.setLabel(row.text);
            // getTeam() and setTeam() count on the automatic team being entry 0 and team number n
            // being entry n + 1.
            for (const TeamId team : kTeams) choice.getList().emplace_back(teamName(team));
            choice.update();
            control = &choice;
            break;
        }
        }
        if (font != nullptr) control->setFont(*font);
    }
    // The controls own the widgets and these pointers only refer to them. The casts are unchecked,
    // so each index must name a row of the matching kind.
    auto& controls = getControls();
    const auto caption = [&](std::size_t index) { return static_cast<HUDuiCaption*>(controls[index].get()); };
    const auto field = [&](std::size_t index) { return static_cast<HUDuiTextField*>(controls[index].get()); };
    findServerItem = caption(kFindServer);
    connectItem = caption(kConnect);
    callsignField = field(kCallsign);
    teamChoice = static_cast<HUDuiChoice*>(controls[kTeam].get());
    serverField = field(kServer);
    portField = field(kPort);
    emailField = field(kEmail);
    startServerItem = caption(kStartServer);
    statusLabel = caption(kStatus);
    failureLabel = caption(kFailure);

    loadFields();
    // loadFields() leaves the e-mail out, so it is read from the options only here, when the menu
    // is made.
    emailField->setString(currentLaunchOptions().email);
    linkControls(kFindServer, kStartServer);
}

JoinMenu::~JoinMenu() {
    if (activeMenu == this) activeMenu = nullptr;
    if (isJoinPending()) {
        // The frame loop must not answer a menu that is gone.
        PlayingState& state = playingState();
        // Both function and data are compared, so a request made by someone else is left in place.
        if (state.joinCallback == &JoinMenu::onJoinDone && state.joinCallbackData == this) {
            state.joinCallback = nullptr;
            state.joinCallbackData = nullptr;
        }
        setErrorCallback(*savedErrorCallback);
    }
    if (attemptingMenu == this) attemptingMenu = nullptr;
}

MenuKeyHandler* JoinMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

// Entry 0, or no selection, means the automatic team; entry 3 is team number 2. setTeam() does the
// reverse.
TeamId JoinMenu::getTeam() const {
    const int index = teamChoice->getIndex();
    if (index <= 0) return TeamId::AutomaticTeam;
    return teamFromNumber(index - 1);
}

void JoinMenu::setTeam(TeamId team) {
    teamChoice->setIndex(team == TeamId::AutomaticTeam ? 0 : teamIndex(team) + 1);
}

void JoinMenu::loadFields() {
    const LaunchOptions& options = currentLaunchOptions();
    callsignField->setString(options.callsign);
    setTeam(options.team);
    serverField->setString(options.serverName);
    portField->setString(std::to_string(options.serverPort));
}

// Stores the values unchecked. A port of "80x" is kept as 80 and an empty one as 0, which is what
// loadFields() shows next time.
void JoinMenu::storeFields() {
    LaunchOptions& options = currentLaunchOptions();
    options.setCallsign(callsignField->getString());
    options.team = getTeam();
    options.setServerName(serverField->getString());
    options.serverPort = leadingPortNumber(portField->getString());
    options.setEmail(emailField->getString());
}

// Clears the failure line unless a join is pending, so "Connection failed." does not wipe out the
// error message that explains it.
void JoinMenu::setStatus(std::string_view text) {
    statusLabel->setString(text);
    centreCaption(*statusLabel, centerX);
    if (!isJoinPending()) showFailure("");
}

void JoinMenu::showFailure(std::string_view text) {
    failureLabel->setString(text);
    centreCaption(*failureLabel, centerX);
}

void JoinMenu::onShow() {
    activeMenu = this;
    loadFields();
    // An attempt that is still under way keeps its saved callback: dropping it would leave this
    // menu's callback installed with nothing to restore.
    setStatus(isJoinPending() ? statusLabel->getString() : std::string());
}

void JoinMenu::onHide() {
    storeFields();
    activeMenu = nullptr;
}

void JoinMenu::onEnter() {
    const HUDuiWidget* focus = HUDui::getFocus();
    if (focus == startServerItem) {
        // Made on first use and kept for later visits. The stack gets a plain pointer, so this
        // menu must outlive the submenu's time on it.
        if (!startServerMenu) startServerMenu = std::make_unique<StartServerMenu>();
        MenuStack::instance().push(startServerMenu.get());
    } else if (focus == findServerItem) {
        if (!serverListMenu) serverListMenu = std::make_unique<ServerListMenu>();
        MenuStack::instance().push(serverListMenu.get());
    } else if (focus == connectItem) {
        tryConnect();
    }
}

void JoinMenu::tryConnect() {
    // A second Connect before the frame loop answered the first would install this menu's
    // callback over itself.
    if (isJoinPending()) return;
    // The checks below read the options, so the fields must be stored first. Only the first
    // problem found is reported.
    storeFields();
    const LaunchOptions& options = currentLaunchOptions();
    if (options.callsign.empty()) {
        setStatus("You must enter a callsign.");
    } else if (options.serverName.empty()) {
        setStatus("You must enter a server.");
    } else if (options.serverPort < 1 || options.serverPort > kHighestPort) {
        setStatus(withNumber("Port is invalid.  Try %d.", kDefaultServerPort));
    } else {
        setStatus("Trying...");
        // Installed before the join is requested, so errors raised from then on reach
        // onJoinError(), which finds the saved callback through attemptingMenu.
        savedErrorCallback = setErrorCallback(&JoinMenu::onJoinError);
        attemptingMenu = this;
        requestJoin(&JoinMenu::onJoinDone, this);
    }
}

void JoinMenu::onJoinError(const char* message) {
    if (activeMenu != nullptr) activeMenu->showFailure(message);
    // Tests twice: whether a callback was saved at all, and whether the saved one is itself null.
    if (attemptingMenu != nullptr && attemptingMenu->savedErrorCallback &&
        *attemptingMenu->savedErrorCallback)
        (*attemptingMenu->savedErrorCallback)(message);
}

void JoinMenu::onJoinDone(bool succeeded, void* data) {
    auto* menu = static_cast<JoinMenu*>(data);
    if (succeeded) {
        // Closes every open menu. This menu is still used below, so popping it must not delete it.
        MenuStack& stack = MenuStack::instance();
        while (stack.isActive()) stack.pop();
    } else {
        menu->setStatus("Connection failed.");
    }
    // Runs after success and failure alike. The reset follows setStatus(), which must still see
    // the join as pending, and it lets Connect work again.
    if (menu->savedErrorCallback) setErrorCallback(*menu->savedErrorCallback);
    menu->savedErrorCallback.reset();
    if (attemptingMenu == menu) attemptingMenu = nullptr;
}

void JoinMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    const auto width = static_cast<float>(newWidth);
    centerX = width / 2.0f;
    auto& title = captionAt(kTitle);
    const TitlePlacement placed = placeHeading(title, nullptr, kHeading, newWidth, newHeight);
    // The rows begin a quarter of the title's width left of the middle: width 800 and a title 200
    // wide give x = 350.
    const RowColumn column{.x = (width - placed.textWidth / 2.0f) / 2.0f,
                           .top = title.getY() - 0.6f * placed.fontHeight,
                           .step = kRowFont * static_cast<float>(newHeight)};
    placeRows(getControls(), kFindServer, kRowStyles, column, newHeight);
    // Done after placeRows(), whose styles cover these two rows as well, so that they end up
    // centred instead of in the column.
    centreCaption(*statusLabel, centerX);
    centreCaption(*failureLabel, centerX);
}

} // namespace vorlak
