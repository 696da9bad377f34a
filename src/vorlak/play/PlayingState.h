#pragma once

/// The record that the game's parts share while the program plays: the joined world, the tanks,
/// the links, the flags of the user's input, the timers and the callbacks.
///
/// The playing start fills it and clears it when it ends; joining fills the game's part and
/// leaving empties it. Everything here is used on the main thread only.

#include "base/Vec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class BadWordFilter;
class BillboardSceneNode;
class ControlPanel;
class DisplayDevice;
class GameWorld;
class HUDRenderer;
class MainMenu;
class MainView;
class ObstacleSceneBuilder;
class RadarRenderer;
class SceneIndex;
class ServerLink;
class UserPlayer;
class ViewRenderer;

/// A function called once every frame with its data.
struct FrameCallback {
    void (*function)(void* data) = nullptr;
    void* data = nullptr;
    /// Tells two registrations of the same function and data apart.
    std::uint64_t serial = 0;
};

/// A pending join: called with the join's result and its data.
using JoinCallback = void (*)(bool succeeded, void* data);

/// What the observer camera looks at.
enum class RoamView : int { Free = 0, Tracking = 1, Following = 2, DrivingWith = 3, Flag = 4 };

/// The observer camera.
struct RoamingCamera {
    bool roaming = false;
    Vec3 position{0.0f, 0.0f, 1.57f};
    /// Heading and elevation, degrees.
    float theta = 0.0f;
    float phi = 0.0f;
    /// Field of view, degrees.
    float zoom = 60.0f;
    /// Per second: forward along the heading, sideways to the left, up.
    Vec3 velocity{0.0f, 0.0f, 0.0f};
    float thetaRate = 0.0f;
    float phiRate = 0.0f;
    float zoomRate = 0.0f;
    RoamView view = RoamView::DrivingWith;
    /// A remote-player slot; -1 for none.
    int target = -1;
    int targetFlag = 0;
    /// The slot of the player whose view is shown (or -1).
    int subject = -1;
};

/// The recipient byte, then 128 bytes of text: the outgoing "mg" of the user's input.
using ChatBuffer = std::array<std::uint8_t, 129>;

struct PlayingState {
    PlayingState();
    ~PlayingState();
    PlayingState(const PlayingState&) = delete;
    PlayingState& operator=(const PlayingState&) = delete;

    // The program's objects, made by start-up and the playing start; not owned here.
    DisplayDevice* display = nullptr;
    MainView* mainView = nullptr;
    ViewRenderer* renderer = nullptr;
    ControlPanel* controlPanel = nullptr;
    HUDRenderer* hudRenderer = nullptr;

    // Owned for the whole playing phase.
    std::unique_ptr<ObstacleSceneBuilder> obstacleSceneBuilder;
    std::unique_ptr<MainMenu> mainMenu;
    /// One template per explosion picture.
    std::vector<std::unique_ptr<BillboardSceneNode>> explosionTemplates;
    /// The explosions in progress.
    std::vector<std::unique_ptr<BillboardSceneNode>> explosions;

    // One game, from a join to the next leave. The world owns the remote players (its player
    // table, with the count of used slots) and the world-weapon player.
    std::unique_ptr<SceneIndex> zbufferSceneIndex;
    std::unique_ptr<SceneIndex> bspSceneIndex;
    std::unique_ptr<RadarRenderer> radarRenderer;
    std::unique_ptr<ServerLink> serverLink;
    std::unique_ptr<GameWorld> world;
    std::unique_ptr<UserPlayer> localTank;

    // A pending join request, performed once by the frame loop.
    JoinCallback joinCallback = nullptr;
    void* joinCallbackData = nullptr;

    /// The connection failed or the server forced a disconnect: the loop leaves the game.
    bool serverError = false;
    /// The game has ended (time expired or a winner).
    bool gameOver = false;
    bool isAdmin = false;
    bool localIsRabbit = false;
    /// Joined but not yet spawned.
    bool awaitingFirstSpawn = false;
    bool fireHeld = false;
    bool motionFrozen = false;
    bool showFrameRate = false;
    bool showDrawTime = false;
    /// The pressed state of the key whose binding is running.
    bool keyDown = false;
    bool windowUnmapped = false;
    bool pausedByUnmap = false;
    bool mouseGrabOption = false;
    /// The display mode saved when the full-screen window was minimised; -1 for none.
    int savedVideoFormat = -1;
    /// The effects volume saved while paused or minimised; -1 for none.
    int savedVolume = -1;
    /// The mode a video trial returns to.
    int previousVideoFormat = -1;
    /// Time-of-day change gathered during one frame, from the time keys and the time command.
    float clockAdjust = 0.0f;
    /// Seconds of a pending pause, self-destruct and video trial; 0 for none.
    float pauseCountdown = 0.0f;
    float destructCountdown = 0.0f;
    float videoTrialTime = 0.0f;
    /// Seconds since 1970: the clock at the playing start, the game's time of day, and the clock
    /// of the last sky update.
    double startClock = 0.0;
    double gameClock = 0.0;
    double lastSkyClock = 0.0;

    std::vector<FrameCallback> frameCallbacks;
    ChatBuffer outgoingChat{};
    RoamingCamera roam;
    /// Callsigns whose messages are not shown; "*" silences everybody.
    std::vector<std::string> silenceList;

    /// Copy the panel's messages to standard output, and with their colour sequences.
    bool echoToConsole = false;
    bool echoAnsi = false;
    /// The program's own path, its first command-line word.
    std::string programPath;
    /// The chat filter made from the -badwords file, owned by start-up; null when chat is not
    /// filtered.
    const BadWordFilter* activeWordFilter = nullptr;
    /// The robots that -solo asks for, 0 to 100.
    int requestedRobotCount = 0;
};

/// The process-wide playing state.
PlayingState& playingState();

/// Colour escapes for panel texts by team 0 to 6, then cyan, reset bright, blink, underline and
/// reset.
inline constexpr std::array<std::string_view, 12> ansiColors{
    "\033[33m", "\033[31m", "\033[32m",  "\033[34m", "\033[35m", "\033[37m",
    "\033[30m", "\033[36m", "\033[0;1m", "\033[5m",  "\033[4m",  "\033[0m",
};

// Accessors for the menus, the display and the browser.
DisplayDevice* getDisplay();
MainView* currentMainView();
ViewRenderer* getViewRenderer();
ControlPanel* currentControlPanel();
std::vector<std::string>& getSilenceList();

/// Installs the depth-buffered scene index when "zbuffer" is true, else the BSP one.
void chooseSceneIndex();
/// Switches the display mode, for a 10-second trial when asked; false while a trial runs, for a
/// mode the display does not offer, or when the switch fails.
bool setVideoFormat(int index, bool trial);
bool shouldGrabMouse();
void setMouseGrabOption(bool grab);
void addFrameCallback(void (*function)(void* data), void* data);
/// Removes the first registration of that function with that data.
void removeFrameCallback(void (*function)(void* data), void* data);
void runFrameCallbacks();
/// The next frame leaves any game in progress, joins the server of the launch options and calls
/// the callback with the result.
void requestJoin(JoinCallback callback, void* data);

} // namespace vorlak
