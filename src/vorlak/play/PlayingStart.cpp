/*
 * Carries the program from an opened window to its exit: it builds the panel, heads-up display,
 * background and menus, then runs the frame loop until it returns and takes everything down in a
 * fixed order. The pieces meet in the shared record behind playingState(), which holds plain
 * pointers to objects that startPlaying owns, so most helpers check those pointers before using
 * them. Leaving a game is a separate step, used by the teardown too, and puts sky, display and
 * camera back to their state without a game. The lead flags are computed by a function without
 * side effects, which updateLeaderFlags feeds from the world, the robots and the user's tank.
 */
#include "vorlak/play/PlayingStart.h"

#include "base/Angles.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "ogl/OpenGl.h"
#include "ogl/Texture.h"
#include "ogl/TextureLibrary.h"
#include "render/MainView.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "vorlak/chat/TypedMessages.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/FrameLoop.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/QuitSignals.h"
#include "vorlak/robots/Autopilot.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/scenery/BackgroundRenderer.h"
#include "vorlak/scenery/ObstacleSceneBuilder.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/startup/CommandLine.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/startup/PerformanceTest.h"
#include "vorlak/startup/StartUp.h"
#include "vorlak/startup/Version.h"
#include "vorlak/tanks/InputDriving.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace vorlak {

namespace {

constexpr AccessLevel kProgram = AccessLevel::Program;
constexpr int kMiscTab = static_cast<int>(MessageTab::Misc);

/// Seconds the flag help stays when "displayFlagHelp" is switched on.
constexpr float kFlagHelpSeconds = 60.0f;

VariableDatabase& variables() { return VariableDatabase::instance(); }

/// The objects that live for the whole playing phase.
struct PlayingObjects {
    // These are the owners. The playing state, the renderer and the menu stack get only raw
    // pointers to them, so tearDown clears those pointers before it resets the members here.
    std::unique_ptr<ControlPanel> controlPanel;
    std::unique_ptr<HUDRenderer> hudRenderer;
    std::unique_ptr<BackgroundRenderer> background;
    std::unique_ptr<MainViewMenuViewport> menuViewport;
};

// The error callbacks: during the start messages show at once, during play they wait for the
// next frame.

void showStartupError(const char* message) {
    // No frame loop runs yet at this stage, so the message is drawn and the buffers are swapped
    // right here. Without a panel, renderer or view the message is dropped.
    PlayingState& state = playingState();
    if (state.controlPanel == nullptr || state.renderer == nullptr || state.mainView == nullptr) return;
    state.controlPanel->addMessage(message, kMiscTab);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    state.controlPanel->render(*state.renderer);
    state.mainView->getWindow().swapBuffers();
}

// Only adds the text to the panel and draws nothing, so it can be called in the middle of a frame.
// Without a panel the message is lost.
void showErrorInPanel(const char* message) {
    if (ControlPanel* panel = playingState().controlPanel) panel->addMessage(message, kMiscTab);
}

// Signals: a crash first gives the screen its desktop mode back; the system's requests to quit
// (termination, an interrupt, a closed terminal or console) end the game as the quit command does,
// so that what was changed in this run is saved. Only the crash handlers are removed at the end of
// play: the quit requests stay routed while the exit saves.

void handleFatalSignal(int signalNumber) {
    // The default action goes back in first. A further fault while the display mode is being
    // restored then does not enter this handler again, and the raise below ends the process with
    // the original signal.
    std::signal(signalNumber, SIG_DFL);
    if (DisplayDevice* display = playingState().display) display->setDefaultResolution();
    std::raise(signalNumber);
}

void installSignalHandlers() {
    std::signal(SIGILL, handleFatalSignal);
    std::signal(SIGSEGV, handleFatalSignal);
    std::signal(SIGABRT, handleFatalSignal);
    installQuitSignals();
}

void removeSignalHandlers() {
    for (int signalNumber : {SIGILL, SIGSEGV, SIGABRT}) std::signal(signalNumber, SIG_DFL);
}

/// Shows or clears the help of the user's flag when "displayFlagHelp" changes.
void onFlagHelpSetting(bool show) {
    // Without a tank there is no flag to explain, and before the display exists there is nowhere
    // to show it, so the change of the setting has no effect here.
    PlayingState& state = playingState();
    if (state.localTank == nullptr || state.hudRenderer == nullptr) return;
    if (show)
        state.hudRenderer->showFlagHelp(state.localTank->getFlag(), kFlagHelpSeconds);
    else
        state.hudRenderer->showFlagHelp(Flags::Null, 0.0f);
}

/// The first run draws cheaply until the speed test has chosen.
void applyFirstRunSettings(ViewRenderer& renderer) {
    for (const char* name : {"blend", "smooth", "lighting", "texture"}) variables().set(name, "0", kProgram);
    renderer.setQualityLevel(0);
    for (const char* name : {"dither", "shadows", "enhancedradar"}) variables().set(name, "0", kProgram);
    Texture::setFilter(0);
}

/// Both buffers black, then one frame with the panel.
void showFirstFrames(AppWindow& window, ViewRenderer& renderer, ControlPanel& panel) {
    window.showWindow(true);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // glClear respects the scissor box, so with the test left on only that rectangle would turn
    // black. The test goes back on once both buffers of the swap pair are cleared.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    window.swapBuffers();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    panel.layout();
    renderer.render(true, false, false);
    panel.render(renderer);
    window.swapBuffers();
}

void drawOneFrame(AppWindow& window, ViewRenderer& renderer, ControlPanel& panel) {
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render(true, false, false);
    panel.render(renderer);
    window.swapBuffers();
}

/// A full-screen run may ask for another display mode by name.
void applyResolution(DisplayDevice& display, MainView& view) {
    // A windowed run keeps the desktop's mode. An empty, unknown or already current mode name also
    // leaves display and window untouched.
    if (variables().isSet("_window") || !variables().isSet("resolution")) return;
    const std::string name = variables().get("resolution");
    if (name.empty()) return;
    const int index = display.findResolution(name);
    if (!display.isValidResolution(index) || index == display.getCurrentResolution()) return;
    if (!display.setResolution(index)) return;
    AppWindow& window = view.getWindow();
    // Read only after the switch has succeeded, because the geometry is worked out against the
    // width and height of the new mode.
    const auto geometry =
        variables().isSet("geometry")
            ? readSwitchedWindowGeometry(variables().get("geometry"), display.getWidth(), display.getHeight())
            : std::nullopt;
    if (geometry) {
        if (geometry->hasPosition) window.setPosition(geometry->x, geometry->y);
        window.setSize(geometry->width, geometry->height);
    } else {
        view.setFullscreen();
    }
    // Runs after the window has its final size, so that the hooks see the new dimensions and not
    // those of the old mode.
    window.runResizeHooks();
    view.moveMouse();
}

void makeExplosionTemplates() {
    PlayingState& state = playingState();
    // Textures are tried as explode1, explode2 and so on until the first that is missing or
    // invalid. A gap ends the search: with 1, 2 and 4 present, only two templates are made.
    for (int n = 1;; ++n) {
        const Texture* texture = TextureLibrary::instance().getTexture("explode" + std::to_string(n), false);
        if (texture == nullptr || !texture->isValid()) break;
        auto explosion = std::make_unique<BillboardSceneNode>(std::array<float, 3>{0.0f, 0.0f, 0.0f});
        explosion->setTexture(*texture);
        explosion->setFrameGrid(8, 8);
        explosion->setLit(true);
        explosion->setLightColor(1.0f, 0.8f, 0.5f);
        explosion->setLightAttenuation(0.04f, 0.0f, 0.01f);
        state.explosionTemplates.push_back(std::move(explosion));
    }
}

// The colour is an unchecked index into the twelve entries of ansiColors, so it must lie in 0 to
// 11. For example, 1 puts "\033[31m" in front of the text.
void addBannerLine(ControlPanel& panel, int color, std::string_view text) {
    panel.addMessage(std::string(ansiColors[static_cast<std::size_t>(color)]) + std::string(text), kMiscTab);
}

void showBanner(ControlPanel& panel) {
    panel.addMessage("", kMiscTab);
    addBannerLine(panel, 1, "Vorlak version " + std::string(getAppVersion()));
    addBannerLine(panel, 0, "A networked tank battle in three dimensions");
    addBannerLine(panel, 2, "Drive, shoot, and take the flags that change what a tank can do");
    addBannerLine(panel, 3, "Press Esc for the menu");
    // glGetString can return null, and a string_view must not be built from a null pointer, hence
    // the empty text as a fallback.
    const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    addBannerLine(panel, 4, glRenderer != nullptr ? glRenderer : "");
    for (const std::string& callsign : getSilenceList())
        panel.addMessage(callsign == "*" ? std::string("Silenced All Msgs") : callsign + " Silenced",
                         kMiscTab);
}

/// The camera of no game: at the world's centre, at muzzle height, looking along -x.
void resetCamera() {
    PlayingState& state = playingState();
    if (state.renderer == nullptr || state.mainView == nullptr) return;
    // The height and the world size come from the variables and not from a world object, so this
    // also works after the world has been released. With a world size of 800, the third lens value
    // is 1200.
    const float muzzle = variables().eval(GameVariables::MuzzleHeight);
    const MainView& view = *state.mainView;
    ViewVolume& volume = state.renderer->getViewVolume();
    volume.setLens(kPi / 3.0f, 1.1f, 1.5f * variables().eval(GameVariables::WorldSize), view.getWidth(),
                   view.getHeight(), view.getViewHeight());
    volume.placeEye({0.0f, 0.0f, muzzle}, {-1.0f, 0.0f, muzzle});
}

void resetHudForNoGame() {
    HUDRenderer* hud = playingState().hudRenderer;
    if (hud == nullptr) return;
    hud->setPlayingMode(false);
    hud->showCracks(false);
    hud->setUserLeads(false);
    hud->setTeamLeads(false);
    hud->setHeading(0.0f);
    hud->setAltitude(0.0f);
    hud->showAltitudeTape(false);
}

/// The calendar time of the start, as seconds since 1970.
double clockStartSeconds(std::tm clock) {
    // A negative value lets mktime decide whether daylight saving applies on that date. The clock
    // is taken by value because mktime also normalises the fields it is given. A time that cannot
    // be represented falls back to the present.
    clock.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&clock);
    return seconds == static_cast<std::time_t>(-1) ? static_cast<double>(std::time(nullptr))
                                                   : static_cast<double>(seconds);
}

// The order matters: menus close first, the game is left while panel, display and renderer still
// exist, borrowed pointers are cleared next, and the owners go last.
void tearDown(LaunchOptions& options, PlayingObjects& objects) {
    PlayingState& state = playingState();
    state.explosionTemplates.clear();
    // Menus hand what was typed into them to the launch options as they close.
    while (MenuStack::instance().isActive()) MenuStack::instance().pop();
    // Copied only after the menu stack is empty, otherwise the last typed values would be missing
    // from what the caller gets back.
    options = currentLaunchOptions();
    leaveCurrentGame();
    setErrorCallback(nullptr);
    removeSignalHandlers();
    setFlagHelpHook(nullptr);
    MenuStack::instance().setViewport(nullptr);
    // The stack was given a raw pointer to this menu, so the menu may be destroyed only now that
    // everything has been popped.
    state.mainMenu.reset();
    state.obstacleSceneBuilder.reset();
    // The renderer belongs to the caller and outlives this phase, so it must not keep pointers to
    // the background and scene indexes that are freed here.
    state.renderer->setBackground(nullptr);
    state.renderer->setSceneIndex(nullptr);
    state.zbufferSceneIndex.reset();
    state.bspSceneIndex.reset();
    GameWorld::releaseFlagTexture();
    state.display = nullptr;
    state.mainView = nullptr;
    state.renderer = nullptr;
    state.hudRenderer = nullptr;
    state.controlPanel = nullptr;
    objects.background.reset();
    objects.hudRenderer.reset();
    objects.controlPanel.reset();
    objects.menuViewport.reset();
}

} // namespace

void setSkyTime(double clock, ViewRenderer& renderer) {
    // The clock is turned into days and added to the Julian day of the epoch: 129600 seconds are
    // 1.5 days after it.
    renderer.updateSunAndMoon(clock / 86400.0 + ViewRenderer::kEpochJulianDay);
}

void startPlaying(DisplayDevice& display, ViewRenderer& renderer, LaunchOptions& options,
                  const StartupSwitches& switches) {
    PlayingState& state = playingState();
    PlayingObjects objects;
    state.display = &display;
    state.renderer = &renderer;
    state.mainView = &renderer.getMainView();
    MainView& view = *state.mainView;
    AppWindow& window = view.getWindow();

    registerClientCommands();
    objects.controlPanel = std::make_unique<ControlPanel>(view, renderer);
    objects.controlPanel->setRedrawFrameCount(3);
    state.controlPanel = objects.controlPanel.get();
    objects.menuViewport = std::make_unique<MainViewMenuViewport>(view);
    MenuStack::instance().setViewport(objects.menuViewport.get());

    if (!options.hasConfiguration) applyFirstRunSettings(renderer);
    if (!variables().isSet("_window")) setMouseGrabOption(true);
    showFirstFrames(window, renderer, *objects.controlPanel);
    // Installed only once the panel exists and the window is shown, since this callback draws
    // straight into both.
    setErrorCallback(showStartupError);

    state.startClock = clockStartSeconds(switches.clockStartTime);
    state.gameClock = state.startClock;
    setSkyTime(state.gameClock, renderer);
    state.lastSkyClock = state.gameClock;
    // Comes before the display mode can change, so that a crash after the switch still restores
    // the desktop's mode.
    installSignalHandlers();

    applyResolution(display, view);
    if (shouldGrabMouse()) view.grabMouse();
    drawOneFrame(window, renderer, *objects.controlPanel);

    objects.hudRenderer = std::make_unique<HUDRenderer>(display, renderer);
    state.hudRenderer = objects.hudRenderer.get();
    refreshFlagHelp(Flags::Null);
    setFlagHelpHook(onFlagHelpSetting);
    updateLeaderFlags();
    updateRestartKeyHint();

    objects.background = std::make_unique<BackgroundRenderer>();
    renderer.setBackground(objects.background.get());

    if (!options.hasConfiguration) {
        // Goes through the startup callback and is therefore on screen before the test begins,
        // which holds up everything else until it returns.
        reportError("testing performance;  please wait...");
        runPerformanceTest(renderer);
        saveSettings(&display, renderer, options, switches);
    }

    makeExplosionTemplates();
    state.obstacleSceneBuilder = std::make_unique<ObstacleSceneBuilder>(renderer);
    GameWorld::loadFlagTexture();
    state.mainMenu = std::make_unique<MainMenu>();
    setAutopilotControls(computeAutopilotControls);

    // From here on the playing copy is the one in use. The caller's options stay as they were
    // until tearDown writes the copy back.
    currentLaunchOptions() = options;
    setErrorCallback(showErrorInPanel);
    showBanner(*objects.controlPanel);

    const LaunchOptions& current = currentLaunchOptions();
    if (current.autoConnect && !current.callsign.empty() && !current.serverName.empty()) {
        // This only records the request. The frame loop performs the join later, so the
        // "Trying..." line is added before the attempt starts.
        requestJoin(onStartupJoinDone, nullptr);
        objects.controlPanel->addMessage("Trying...", kMiscTab);
    } else {
        MenuStack::instance().push(state.mainMenu.get());
    }

    runFrameLoop();
    tearDown(options, objects);
}

void leaveCurrentGame() {
    PlayingState& state = playingState();
    // The renderer lets go of the index before the two possible indexes are freed, or it would be
    // left with a dangling pointer. The panel and its radar follow the same order below.
    if (state.renderer != nullptr) state.renderer->setSceneIndex(nullptr);
    state.zbufferSceneIndex.reset();
    state.bspSceneIndex.reset();

    if (state.controlPanel != nullptr) state.controlPanel->setRadarRenderer(nullptr);
    state.radarRenderer.reset();

    // A line typed for this game goes with it.
    closeTypedLine();

    leaveRobots();
    // Remembered now because the tank is gone by the time the exit message is sent further down.
    const bool hadTank = state.localTank != nullptr;
    UserPlayer::setCurrent(nullptr);
    state.localTank.reset();

    // Must run while the world still exists, as it tells whether the game had its own time of day.
    // If so, the sky returns to the clock of the playing start.
    if (state.world != nullptr && state.world->hasTimeOfDay() && state.renderer != nullptr) {
        state.gameClock = state.startClock;
        setSkyTime(state.gameClock, *state.renderer);
        state.lastSkyClock = state.gameClock;
    }
    GameWorld::setCurrentWorld(nullptr);
    state.world.reset();

    resetHudForNoGame();

    // The server is told only when a tank had joined, and the message has to go out before the
    // link is released.
    if (hadTank && state.serverLink != nullptr) state.serverLink->send(toWire(MessageCode::Exit));
    setCurrentServerLink(nullptr);
    state.serverLink.reset();

    resetCamera();
    state.gameOver = false;
    state.serverError = false;
}

LeaderFlags decideLeaderFlags(std::optional<int> userScore, TeamId userTeam, std::span<const int> otherScores,
                              std::span<const TeamRecord, kTeamCount> teams) {
    LeaderFlags flags;
    if (otherScores.empty()) return flags;
    // A user without a tank counts as 0, so the flag is set only if every other score is negative.
    // The comparison is strict: 5 leads against 3 and 4, but not against 3 and 5.
    const int myScore = userScore.value_or(0);
    flags.userLeads =
        std::all_of(otherScores.begin(), otherScores.end(), [&](int score) { return score < myScore; });
    if (userScore && hasTeamColor(userTeam)) {
        const auto score = [&](int team) {
            const TeamRecord& record = teams[static_cast<std::size_t>(team)];
            // Both counts become int before the subtraction, so a team with 2 won and 5 lost
            // scores -3.
            return static_cast<int>(record.won) - static_cast<int>(record.lost);
        };
        const int own = teamIndex(userTeam);
        // Starts as true and is withdrawn by any rival team with players that scores as much or
        // more. Won 4 and lost 1 gives 3, which leads against 2 but not against another 3. Empty
        // teams are skipped, so without rival teams the flag stays set.
        flags.teamLeads = true;
        for (int team = 0; team < kTeamCount; ++team)
            if (team != own && teams[static_cast<std::size_t>(team)].size > 0 && score(team) >= score(own))
                flags.teamLeads = false;
    }
    return flags;
}

std::vector<int> otherTankScores() {
    std::vector<int> scores;
    // Without a world only the robots contribute. Inside one, a slot may be absent or hold no
    // player, hence the double check.
    GameWorld* world = playingState().world.get();
    if (world != nullptr)
        for (int slot = 0; slot < world->playerSlotCount(); ++slot)
            if (auto* entry = world->getPlayerSlot(slot); entry != nullptr && *entry != nullptr)
                scores.push_back((*entry)->getScore());
    // The robots keep their own scores, which the server's copies in the table only follow.
    forEachRobot([&](BotPlayer& robot) { scores.push_back(robot.getScore()); });
    return scores;
}

void updateLeaderFlags() {
    PlayingState& state = playingState();
    HUDRenderer* hud = state.hudRenderer;
    if (hud == nullptr) return;
    const std::vector<int> otherScores = otherTankScores();
    const GameWorld* world = state.world.get();
    const UserPlayer* tank = state.localTank.get();
    // Stands in when no world is joined. It is a named local because the span only refers to the
    // array, which must outlive the call below.
    const std::array<TeamRecord, kTeamCount> noTeams{};
    // Without a tank the score is empty and the team is NoTeam, so no team lead can result.
    const LeaderFlags flags = decideLeaderFlags(
        tank != nullptr ? std::optional<int>(tank->getScore()) : std::nullopt,
        tank != nullptr ? tank->getTeam() : TeamId::NoTeam, otherScores,
        world != nullptr ? world->getTeams() : std::span<const TeamRecord, kTeamCount>(noTeams));
    hud->setUserLeads(flags.userLeads);
    hud->setTeamLeads(flags.teamLeads);
}

} // namespace vorlak
