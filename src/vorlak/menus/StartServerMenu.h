#pragma once

/// The "Start Server" menu: a game configuration picked from fourteen lists, and "Start", which
/// runs the game server program from the client's own folder with options made from the choices.
///
/// The first thirteen choices are remembered across runs as a settings code of one lowercase
/// letter per list ('a' for its first entry), kept in the "startcode" setting. The world files
/// offered are those found when the menu is made. While the menu is up it watches the server it
/// started for a few seconds: one that ends in that time (its port busy, its world file bad) did not
/// start, and the status says so.

#include "base/Timestamp.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/ServerProcess.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class HUDuiCaption;
class HUDuiChoice;

/// The lists of the menu, top to bottom.
enum class ServerChoice : std::size_t {
    Style,
    MaxPlayers,
    MaxShots,
    Teleporters,
    Ricochet,
    Jumping,
    Superflags,
    MaxSuperflags,
    Antidote,
    BadFlagTime,
    BadFlagWins,
    GameOver,
    ServerReset,
    WorldMap,
};
inline constexpr std::size_t kServerChoiceCount = 14;
/// The lists the settings code remembers: all but the world map.
inline constexpr std::size_t kRememberedChoices = 13;

/// The selected entry of each list, World Map last (0 for the random map).
using ServerChoiceIndexes = std::array<int, kServerChoiceCount>;

/// The server's arguments for the choices, its own name "vlks" first; a world file is passed when
/// the world map's index is above 0.
std::vector<std::string> serverArguments(const ServerChoiceIndexes& choices, const std::string& worldFile);

/// The server program beside the client: the file part of the client's path replaced by "vlks".
std::string serverProgramPath(std::string_view clientPath);

/// The remembered choices, 13 letters; "bfaaaaabaaaaa" until the menu or a saved code changes it.
const std::string& getStartServerCode();

class StartServerMenu : public MenuDialog {
public:
    /// The world map's first entry.
    static constexpr std::string_view kRandomMap = "random map";
    /// A server that ends within this many seconds of its start did not start.
    static constexpr float kStartWatchSeconds = 5.0f;

    StartServerMenu();
    ~StartServerMenu() override;

    /// Takes a saved settings code: 13 letters replace the code; 14, an older form with one more
    /// list, lose their 13th; any other length is ignored.
    static void applySavedChoices(std::string_view text);

    MenuKeyHandler* keyHandler() override;
    void onShow() override;
    void onEnter() override;
    void onHide() override;
    void onResize(int newWidth, int newHeight) override;

    void setStatus(std::string_view text);

    HUDuiChoice& choice(ServerChoice which) const;
    ServerChoiceIndexes selectedChoices() const;
    HUDuiCaption& start() const { return *startItem; }
    HUDuiCaption& status() const { return *statusLabel; }
    /// The full path of each world file offered, by its name.
    const std::map<std::string, std::string>& getWorldFiles() const { return worldFiles; }

private:
    HUDuiChoice& addChoice(std::string_view label);
    void addCaption(std::string_view text);
    void scanWorldFiles();
    void loadChoices();
    void startServer();
    void watchServer(ProcessWatch watch);
    void checkServer();
    void stopWatchingServer();
    static void watchCallback(void* menu);

    float centerX = 0.0f;
    std::array<HUDuiChoice*, kServerChoiceCount> lists{};
    HUDuiCaption* startItem = nullptr;
    HUDuiCaption* statusLabel = nullptr;
    std::map<std::string, std::string> worldFiles;
    /// The server started last, while it is watched.
    ProcessWatch serverWatch;
    Timestamp serverStartTime;
    bool watchingServer = false;
};

} // namespace vorlak
