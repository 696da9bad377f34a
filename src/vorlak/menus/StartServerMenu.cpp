/*
 * Lets the player choose a game's settings from lists, turns the choices into a command line and
 * starts the server program beside the client. Control goes from onEnter on the Start row to
 * startServer, which gathers the list indexes, has serverArguments translate them and hands the
 * words to startDetachedProcess. If that succeeds, a frame callback watches the new process for a
 * while, so that an early end still reaches the status line. The choices, apart from the world
 * map, are kept as a string of letters that outlives the menu: the constructor reads it and onHide
 * writes it.
 */
#include "vorlak/menus/StartServerMenu.h"

#include "config/VariableDatabase.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuKeyHandler.h"
#include "vorlak/menus/MenuLayout.h"
#include "vorlak/menus/ServerProcess.h"
#include "vorlak/play/PlayingState.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <system_error>

namespace vorlak {

namespace {

using Entries = std::span<const std::string_view>;

/// One list: its label and its entries.
struct ChoiceRow {
    std::string_view label;
    Entries entries;
};

// An entry's position carries its meaning: serverArguments tests the index and the remembered code
// stores it as a letter, so moving an entry changes what a stored code selects. The texts of the
// player, shot and superflag counts are also passed to the server as they stand.
constexpr std::array<std::string_view, 3> kStyles{"Capture the Flag", "Free for All", "Rabbit Hunt"};
constexpr std::array<std::string_view, 6> kMaxPlayers{"2", "3", "4", "8", "20", "40"};
constexpr std::array<std::string_view, 5> kMaxShots{"1", "2", "3", "4", "5"};
constexpr std::array<std::string_view, 2> kNoYes{"no", "yes"};
constexpr std::array<std::string_view, 3> kSuperflags{"no", "good flags only", "all flags"};
constexpr std::array<std::string_view, 4> kMaxSuperflags{"10", "20", "30", "40"};
constexpr std::array<std::string_view, 5> kBadFlagTimes{"no limit", "15 seconds", "30 seconds", "60 seconds",
                                                        "180 seconds"};
constexpr std::array<std::string_view, 4> kBadFlagWins{"no limit", "drop after 1 win", "drop after 2 wins",
                                                       "drop after 3 wins"};
constexpr std::array<std::string_view, 12> kGameOvers{
    "never",
    "after 5 minutes",
    "after 15 minutes",
    "after 60 minutes",
    "after 3 hours",
    "when a player gets +3",
    "when a player gets +10",
    "when a player gets +25",
    "when a team gets +3",
    "when a team gets +10",
    "when a team gets +25",
    "when a team gets +100",
};
constexpr std::array<std::string_view, 2> kServerResets{"no, quit after game", "yes, reset for more games"};

/// The remembered lists, in the order of the settings code.
constexpr std::array<ChoiceRow, kRememberedChoices> kChoiceRows{
    ChoiceRow{"Style:", kStyles},
    ChoiceRow{"Max Players:", kMaxPlayers},
    ChoiceRow{"Max Shots:", kMaxShots},
    ChoiceRow{"Teleporters:", kNoYes},
    ChoiceRow{"Ricochet:", kNoYes},
    ChoiceRow{"Jumping:", kNoYes},
    ChoiceRow{"Superflags:", kSuperflags},
    ChoiceRow{"Max Superflags:", kMaxSuperflags},
    ChoiceRow{"Bad Flag Antidote:", kNoYes},
    ChoiceRow{"Bad Flag Time Limit:", kBadFlagTimes},
    ChoiceRow{"Bad Flag Win Limit:", kBadFlagWins},
    ChoiceRow{"Game Over:", kGameOvers},
    ChoiceRow{"Server Reset:", kServerResets},
};
constexpr std::string_view kWorldMapLabel = "World Map:";

/// The server's values for the bad flag limits and the end of the game, by list entry (entry 0,
/// no limit, passes nothing).
constexpr std::array<std::string_view, 5> kBadFlagSeconds{"", "15", "30", "60", "180"};
constexpr std::array<std::string_view, 4> kBadFlagWinCounts{"", "1", "2", "3"};
// The option and value for one entry of kGameOvers, matched by position: entry 4, "after 3 hours",
// gives -time 10800, which is 3 * 3600 seconds. An empty option means that nothing is passed.
struct GameOverOption {
    std::string_view option;
    std::string_view value;
};
constexpr std::array<GameOverOption, 12> kGameOverOptions{
    GameOverOption{"", ""},          GameOverOption{"-time", "300"},   GameOverOption{"-time", "900"},
    GameOverOption{"-time", "3600"}, GameOverOption{"-time", "10800"}, GameOverOption{"-mps", "3"},
    GameOverOption{"-mps", "10"},    GameOverOption{"-mps", "25"},     GameOverOption{"-mts", "3"},
    GameOverOption{"-mts", "10"},    GameOverOption{"-mts", "25"},     GameOverOption{"-mts", "100"},
};

constexpr std::string_view kDefaultCode = "bfaaaaabaaaaa";
constexpr std::string_view kWorldFileExtension = ".vkw";
constexpr std::string_view kServerProgram = "vlks";

// The controls by index: the title, the fourteen lists, Start, the status line and a blank line.
constexpr std::size_t kTitle = 0;
constexpr std::size_t kFirstChoice = 1;
constexpr std::size_t kStart = kFirstChoice + kServerChoiceCount;
constexpr std::size_t kStatus = kStart + 1;

constexpr MenuHeading kHeading{.titleFont = 1.0f / 10.0f};
constexpr float kRowFont = 1.0f / 36.0f;
constexpr float kStartFont = 1.0f / 24.0f;

/// Rows 1 to 17 on one rhythm: the lists, then Start, set apart by a line of its own and larger,
/// the status line and the blank line.
constexpr auto kRowStyles = [] {
    std::array<MenuRowStyle, kServerChoiceCount + 3> rows{};
    for (MenuRowStyle& row : rows) row.fontHeight = kRowFont;
    rows[kStart - kFirstChoice] = MenuRowStyle{kStartFont, kStartFont, 0.0f};
    return rows;
}();

std::string& startServerCode() {
    // Lives as long as the program, so the choices outlast any one menu object. A code set through
    // applySavedChoices shows up in a menu constructed afterwards, since the constructor is what
    // reads it into the lists.
    static std::string code{kDefaultCode};
    return code;
}

std::size_t at(ServerChoice which) { return static_cast<std::size_t>(which); }

/// An entry of a list, the nearest one for an index outside it.
std::string_view entryOf(Entries entries, int index) {
    // The list must not be empty, or the upper bound would be -1. For five entries, index 7 gives
    // entry 4 and index -1 gives entry 0.
    const auto last = static_cast<int>(entries.size()) - 1;
    return entries[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

bool isWorldFile(const std::filesystem::path& file) {
    // Compared in lower case, so "ARENA.VKW" counts too. The lambda takes an unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == kWorldFileExtension;
}

/// The world files of a folder, by name; none when it does not exist.
std::vector<std::string> worldFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return names;
    for (const auto& entry : entries) {
        // With an error code of its own, an entry whose type cannot be read is skipped instead of
        // throwing and ending the scan.
        std::error_code fileError;
        if (entry.is_regular_file(fileError) && isWorldFile(entry.path()))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string_view startMessage(ProcessStart result) {
    switch (result) {
    case ProcessStart::Started:
        return "Server started.";
    case ProcessStart::NotFound:
        return "Failed... can't find server program.";
    case ProcessStart::NoMemory:
        return "Failed... not enough memory.";
    case ProcessStart::NotExecutable:
        return "Failed... server program is not executable.";
    case ProcessStart::Failed:
        break;
    }
    return "Failed... unknown error.";
}

} // namespace

std::vector<std::string> serverArguments(const ServerChoiceIndexes& choices, const std::string& worldFile) {
    const auto index = [&](ServerChoice which) { return choices[at(which)]; };
    const auto text = [&](ServerChoice which) {
        return std::string(entryOf(kChoiceRows[at(which)].entries, index(which)));
    };
    const auto yes = [&](ServerChoice which) { return index(which) == 1; };

    std::vector<std::string> words{std::string(kServerProgram), "-pf"};
    const auto add = [&](std::initializer_list<std::string_view> more) {
        for (const std::string_view word : more) words.emplace_back(word);
    };
    switch (index(ServerChoice::Style)) {
    case 0:
        add({"-c", "-b"});
        break;
    case 2:
        add({"-rabbit"});
        break;
    default:
        add({"-h"});
        break;
    }
    add({"-mp", text(ServerChoice::MaxPlayers), "-ms", text(ServerChoice::MaxShots)});
    if (yes(ServerChoice::Teleporters)) add({"-t"});
    if (yes(ServerChoice::Ricochet)) add({"+r"});
    if (yes(ServerChoice::Jumping)) add({"-j"});
    const int superflags = index(ServerChoice::Superflags);
    // Index 1 needs both lines: "good flags only" with a maximum of 20 gives -f bad +s 20, "all
    // flags" just +s 20. With "no" the maximum is ignored.
    if (superflags == 1) add({"-f", "bad"});
    if (superflags == 1 || superflags == 2) add({"+s", text(ServerChoice::MaxSuperflags)});
    if (yes(ServerChoice::Antidote)) add({"-sa"});
    // An empty table entry stands for no limit and drops the option as well as its value; index 2
    // gives -st 30.
    if (const std::string_view seconds = entryOf(kBadFlagSeconds, index(ServerChoice::BadFlagTime));
        !seconds.empty())
        add({"-st", seconds});
    if (const std::string_view wins = entryOf(kBadFlagWinCounts, index(ServerChoice::BadFlagWins));
        !wins.empty())
        add({"-sw", wins});
    const int gameOver =
        std::clamp(index(ServerChoice::GameOver), 0, static_cast<int>(kGameOverOptions.size()) - 1);
    if (const GameOverOption& end = kGameOverOptions[static_cast<std::size_t>(gameOver)]; !end.option.empty())
        add({end.option, end.value});
    if (index(ServerChoice::ServerReset) == 0) add({"-g"});
    if (index(ServerChoice::WorldMap) > 0) add({"-world", worldFile});
    return words;
}

std::string serverProgramPath(std::string_view clientPath) {
    const std::size_t slash = clientPath.rfind('/');
    const std::size_t backslash = clientPath.rfind('\\');
    std::size_t folderEnd = std::string_view::npos;
    if (slash != std::string_view::npos) folderEnd = slash;
    // Both separators count, and the later one ends the folder: in "C:/games\client" the slash is
    // at 2 and the backslash at 8, giving "C:/games\vlks".
    if (backslash != std::string_view::npos && (folderEnd == std::string_view::npos || backslash > folderEnd))
        folderEnd = backslash;
    if (folderEnd == std::string_view::npos) return std::string(kServerProgram);
    return std::string(clientPath.substr(0, folderEnd + 1)) + std::string(kServerProgram);
}

const std::string& getStartServerCode() { return startServerCode(); }

void StartServerMenu::applySavedChoices(std::string_view text) {
    // With one letter more than there are remembered lists, the first twelve are kept, the
    // thirteenth is dropped and the last takes its place, so "abcdefghijklmn" becomes
    // "abcdefghijkln". A length other than thirteen or fourteen leaves the present code alone.
    if (text.size() == kRememberedChoices + 1) {
        std::string code(text.substr(0, kRememberedChoices - 1));
        code += text.back();
        startServerCode() = code;
    } else if (text.size() == kRememberedChoices) {
        startServerCode() = text;
    }
}

StartServerMenu::StartServerMenu() {
    addCaption("Start Server");
    for (std::size_t k = 0; k < kRememberedChoices; ++k) {
        HUDuiChoice& list = addChoice(kChoiceRows[k].label);
        for (const std::string_view entry : kChoiceRows[k].entries) list.getList().emplace_back(entry);
        list.update();
        // Slot k must hold the list whose ServerChoice value is k, since choice() looks lists up
        // by that value.
        lists[k] = &list;
    }
    HUDuiChoice& worlds = addChoice(kWorldMapLabel);
    worlds.getList().emplace_back(kRandomMap);
    lists[at(ServerChoice::WorldMap)] = &worlds;
    addCaption("Start");
    addCaption("");
    addCaption("");
    startItem = static_cast<HUDuiCaption*>(getControls()[kStart].get());
    statusLabel = static_cast<HUDuiCaption*>(getControls()[kStatus].get());

    // scanWorldFiles goes through choice(), so the world list must already be in lists.
    // loadChoices comes last, when the lists have their entries to select from.
    scanWorldFiles();
    linkControls(kFirstChoice, kStart);
    loadChoices();
}

// The frame callback holds a bare pointer to this menu and must be gone before the menu is.
StartServerMenu::~StartServerMenu() { stopWatchingServer(); }

HUDuiChoice& StartServerMenu::addChoice(std::string_view label) {
    auto& list = addControl<HUDuiChoice>();
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) list.setFont(*font);
    list.setLabel(label);
    return list;
}

void StartServerMenu::addCaption(std::string_view text) {
    auto& caption = addControl<HUDuiCaption>();
    if (const OpenGLTexFont* font = MainMenu::getMenuFont()) caption.setFont(*font);
    caption.setString(text);
}

void StartServerMenu::scanWorldFiles() {
    HUDuiChoice& list = choice(ServerChoice::WorldMap);
    const auto folders = worldFileFolders(VariableDatabase::instance().get("directory"));
    for (const std::filesystem::path& folder : folders) {
        for (const std::string& name : worldFilesIn(folder)) {
            // A name in both folders is one row, for the file of the player's own folder.
            if (!worldFiles.contains(name)) list.getList().push_back(name);
            // The player's own folder comes second, so its path overwrites the one from the data
            // directory. The assignment also adds the name, which is why the duplicate test has to
            // come before it.
            worldFiles[name] = (folder / name).string();
        }
    }
    list.update();
}

void StartServerMenu::loadChoices() {
    const std::string& code = startServerCode();
    // Letter 'a' is entry 0: an 'f' in the second place selects index 5 of Max Players, the entry
    // "40". The world map has no letter and keeps whatever index its list starts with.
    for (std::size_t k = 0; k < kRememberedChoices && k < code.size(); ++k)
        choice(static_cast<ServerChoice>(k)).setIndex(code[k] - 'a');
}

HUDuiChoice& StartServerMenu::choice(ServerChoice which) const { return *lists[at(which)]; }

ServerChoiceIndexes StartServerMenu::selectedChoices() const {
    ServerChoiceIndexes indexes{};
    for (std::size_t k = 0; k < kServerChoiceCount; ++k)
        indexes[k] = choice(static_cast<ServerChoice>(k)).getIndex();
    return indexes;
}

MenuKeyHandler* StartServerMenu::keyHandler() { return &MenuDefaultKeyHandler::getInstance(); }

void StartServerMenu::onShow() { setStatus(""); }

// The server itself runs on; only the watch for its early end is dropped when the menu is left.
void StartServerMenu::onHide() {
    stopWatchingServer();
    std::string code(kRememberedChoices, 'a');
    // The inverse of loadChoices: index 5 becomes 'f'. A negative index is stored as 'a'.
    for (std::size_t k = 0; k < kRememberedChoices; ++k)
        code[k] = static_cast<char>('a' + std::max(choice(static_cast<ServerChoice>(k)).getIndex(), 0));
    startServerCode() = code;
}

void StartServerMenu::onEnter() {
    if (HUDui::getFocus() == startItem) startServer();
}

void StartServerMenu::startServer() {
    const ServerChoiceIndexes choices = selectedChoices();
    std::string worldFile;
    const HUDuiChoice& worlds = choice(ServerChoice::WorldMap);
    if (worlds.getIndex() > 0) {
        const auto found = worldFiles.find(worlds.getList()[static_cast<std::size_t>(worlds.getIndex())]);
        if (found != worldFiles.end()) worldFile = found->second;
    }
    const std::string program = serverProgramPath(playingState().programPath);
    // Ends the watch on a server started earlier, whose end would otherwise be reported as the
    // failure of this one.
    stopWatchingServer();
    StartedProcess started = startDetachedProcess(program, serverArguments(choices, worldFile));
    setStatus(startMessage(started.result));
    if (started.result == ProcessStart::Started) watchServer(std::move(started.watch));
}

// Called after stopWatchingServer, so that the callback is registered once. The watch and the
// start time are in place before checkServer can run.
void StartServerMenu::watchServer(ProcessWatch watch) {
    serverWatch = std::move(watch);
    serverStartTime = Timestamp::getCurrent();
    watchingServer = true;
    addFrameCallback(&StartServerMenu::watchCallback, this);
}

void StartServerMenu::watchCallback(void* menu) { static_cast<StartServerMenu*>(menu)->checkServer(); }

/// A server that gives up at once (its port busy, its world file bad) has still been started; only
/// its end in the first seconds shows that it failed.
void StartServerMenu::checkServer() {
    // hasEnded does not wait, so it can be asked every frame. It comes before the time check, so
    // an end noticed on the last check still counts as a failure.
    if (serverWatch.hasEnded()) {
        setStatus(startMessage(ProcessStart::Failed));
        stopWatchingServer();
    } else if (Timestamp::getCurrent() - serverStartTime > kStartWatchSeconds) {
        stopWatchingServer();
    }
}

void StartServerMenu::stopWatchingServer() {
    // Leaving the menu, a new start and the destructor can all arrive here with no watch running.
    if (!watchingServer) return;
    removeFrameCallback(&StartServerMenu::watchCallback, this);
    serverWatch = ProcessWatch();
    watchingServer = false;
}

void StartServerMenu::setStatus(std::string_view text) {
    statusLabel->setString(text);
    // A new text has a new width, so it is centred anew around the midpoint that onResize last
    // stored.
    centreCaption(*statusLabel, centerX);
}

void StartServerMenu::onResize(int newWidth, int newHeight) {
    MenuDialog::onResize(newWidth, newHeight);
    centerX = static_cast<float>(newWidth) / 2.0f;
    auto& title = captionAt(kTitle);
    const TitlePlacement placed = placeHeading(title, nullptr, kHeading, newWidth, newHeight);
    const RowColumn column{.x = centerX,
                           .top = title.getY() - 0.6f * placed.fontHeight,
                           .step = kRowFont * static_cast<float>(newHeight)};
    placeRows(getControls(), kFirstChoice, kRowStyles, column, newHeight);
    centreCaption(*statusLabel, centerX);
}

} // namespace vorlak
