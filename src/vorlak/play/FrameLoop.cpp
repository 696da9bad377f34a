/*
 * Runs the client pass by pass until a quit is requested. runFrameLoop drives a FrameLoop, which
 * measures the time since the last pass and hands it to GamePass::run; that does the game's work
 * in a fixed order and calls back through WindowSteps for events, the video trial and drawing. The
 * same pass can run without a window through runWithoutWindow. The steps share the PlayingState,
 * where commands leave countdowns, clock changes and join requests for a pass to act on.
 */
#include "vorlak/play/FrameLoop.h"

#include "base/Angles.h"
#include "base/Timestamp.h"
#include "config/BuiltinCommands.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "network/ServerLink.h"
#include "render/MainView.h"
#include "system/AppWindow.h"
#include "system/AudioDevice.h"
#include "system/SystemFactory.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/AlertText.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/FrameRenderer.h"
#include "vorlak/play/FrameTimings.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/JoinGame.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/play/WindowEvents.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/tanks/InputDriving.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"
#include "world/FlagKind.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace vorlak {

namespace {

constexpr int kMiscTab = static_cast<int>(MessageTab::Misc);
/// A pass lasts at least this long, so that a very fast machine does not move the tanks by steps
/// too small for their physics.
constexpr float kShortestPass = 0.001f;
/// While the window is minimised the loop rests this long instead of drawing.
constexpr float kUnmappedRest = 0.05f;
/// Seconds between two placings of the sun and moon.
constexpr double kSkyUpdateSeconds = 4.0;

VariableDatabase& variables() { return VariableDatabase::instance(); }
float gameVariable(std::string_view name) { return variables().eval(name); }

void showAlert(std::string_view text) {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(1, text, 1.0f, false);
}
// An empty text lasting zero seconds takes down whatever this line showed.
void clearAlert() {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(1, {}, 0.0f, false);
}

/// The whole seconds a countdown shows: the integer part of (countdown + 0.99).
int shownSeconds(float countdown) { return static_cast<int>(countdown + 0.99f); }

// Moves each player to its predicted place and reports when one stops or resumes responding.
void predictRemoteTanks() {
    PlayingState& state = playingState();
    if (state.world == nullptr) return;
    state.world->forEachPlayer([](Player& player) {
        // Read before the prediction, which can change it; comparing both values posts one message
        // per change, not one per pass.
        const bool wasNotResponding = player.isNotResponding();
        player.applyPrediction();
        if (player.isNotResponding() && !wasNotResponding)
            postPanelMessage(&player, "not responding", MessageTab::Misc);
        else if (!player.isNotResponding() && wasNotResponding)
            postPanelMessage(&player, "okay", MessageTab::Misc);
    });
}

void performPendingJoin() {
    PlayingState& state = playingState();
    if (state.joinCallback == nullptr) return;
    // Taken before the join runs, so that the callback may ask for another.
    const JoinCallback callback = state.joinCallback;
    void* data = state.joinCallbackData;
    state.joinCallback = nullptr;
    state.joinCallbackData = nullptr;
    // The old game must be left before the new one is set up. The callback then learns whether the
    // join succeeded.
    if (state.localTank != nullptr) leaveCurrentGame();
    const bool joined = performJoin(currentLaunchOptions());
    callback(joined, data);
}

// Leaves the game after a server error or a hang-up. Just the hang-up is reported here.
void handleServerLoss() {
    const PlayingState& state = playingState();
    const bool hungUp =
        state.serverLink != nullptr && state.serverLink->getState() == ServerLinkState::Hungup;
    if (!state.serverError && !hungUp) return;
    if (hungUp) reportError("Server has unexpectedly disconnected");
    leaveCurrentGame();
}

void runGameClock(float dt) {
    PlayingState& state = playingState();
    const GameWorld* world = state.world.get();
    const bool worldGivesTime = world != nullptr && world->hasTimeOfDay();
    state.gameClock = advanceGameClock(state.gameClock, dt, variables().isSet("fixedTime"), worldGivesTime,
                                       state.clockAdjust);
    // The distance is taken in both directions, so a clock turned back moves the sky as well. One
    // step of the time command usually exceeds the four seconds and shows at once.
    if (std::abs(state.gameClock - state.lastSkyClock) >= kSkyUpdateSeconds && state.renderer != nullptr) {
        setSkyTime(state.gameClock, *state.renderer);
        state.lastSkyClock = state.gameClock;
    }
}

// Moves the free camera by its velocity, which is given relative to its heading, and then turns
// and zooms it.
void moveRoamingCamera(float dt) {
    RoamingCamera& roam = playingState().roam;
    if (!roam.roaming) return;
    // Turns the velocity into world axes. At a theta of 90 degrees the cosine is about 0 and the
    // sine 1, so a velocity.x of 10 moves the camera along y.
    const float c = std::cos(roam.theta * kRadiansPerDegree);
    const float s = std::sin(roam.theta * kRadiansPerDegree);
    roam.position.x += (c * roam.velocity.x - s * roam.velocity.y) * dt;
    roam.position.y += (c * roam.velocity.y + s * roam.velocity.x) * dt;
    roam.position.z += roam.velocity.z * dt;
    // Keeps the camera from sinking below the height of a tank's muzzle.
    roam.position.z = std::max(roam.position.z, gameVariable(GameVariables::MuzzleHeight));
    roam.theta += roam.thetaRate * dt;
    roam.phi += roam.phiRate * dt;
    roam.zoom += roam.zoomRate * dt;
    const float zoomMin = variables().eval("roamZoomMin");
    const float zoomMax = variables().eval("roamZoomMax");
    if (roam.zoom < zoomMin)
        roam.zoom = zoomMin;
    else if (roam.zoom > zoomMax)
        roam.zoom = zoomMax;
}

// Carries out the pause once its countdown is spent. A team flag is given up and a rabbit asks for
// a successor first, so that neither stays with a tank out of play.
void pauseTankNow(UserPlayer& tank) {
    PlayingState& state = playingState();
    if (ServerLink* link = state.serverLink.get()) {
        if (tank.getFlag().team != TeamId::NoTeam) link->sendFlagDropped(tank.getPosition());
        if (state.world != nullptr && state.world->isRabbitChase() && tank.getTeam() == TeamId::RabbitTeam)
            link->sendNewRabbitRequest();
    }
    tank.setPause(true);
    clearAlert();
    if (state.controlPanel != nullptr) state.controlPanel->addMessage("Paused", kMiscTab);
    // Saves the volume unless one is already stored; saving again while silenced would store 0,
    // and resuming would bring back no sound.
    if (state.savedVolume == -1) {
        state.savedVolume = getEffectsVolume();
        setEffectsVolume(0);
    }
    if (state.mainView != nullptr) state.mainView->ungrabMouse();
}

// Runs the pause countdown and, when it is spent, pauses the tank or says why not. Losing the tank
// or its life ends the countdown without a pause.
void runPauseCountdown(float dt) {
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (tank == nullptr) {
        state.pauseCountdown = 0.0f;
        return;
    }
    if (state.pauseCountdown > 0.0f && !tank->isAlive()) {
        state.pauseCountdown = 0.0f;
        clearAlert();
    }
    if (state.pauseCountdown <= 0.0f) return;
    const std::optional<int> shown = countDown(state.pauseCountdown, dt);
    if (state.pauseCountdown > 0.0f) {
        // After minimising the seconds run on without being shown. The alert changes with the
        // whole second, not with each pass.
        if (shown && !state.pausedByUnmap) showAlert(countdownAlert("Pausing in %d", *shown));
        return;
    }
    // Spent: the next pause or minimising starts a new countdown.
    state.pauseCountdown = 0.0f;
    // The tank was free to move during the countdown, so its place is judged again now.
    switch (tank->getLocation()) {
    case TankLocation::InBuilding:
        showAlert("Can't pause while inside a building");
        break;
    case TankLocation::InAir:
        showAlert("Can't pause when you are in the air");
        break;
    case TankLocation::OnGround:
    case TankLocation::OnBuilding:
        pauseTankNow(*tank);
        break;
    default:
        showAlert("Unable to pause right now");
        break;
    }
}

void runDestructCountdown(float dt) {
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (tank == nullptr) {
        state.destructCountdown = 0.0f;
        return;
    }
    if (state.destructCountdown > 0.0f && !tank->isAlive()) {
        state.destructCountdown = 0.0f;
        clearAlert();
    }
    if (state.destructCountdown <= 0.0f) return;
    const std::optional<int> shown = countDown(state.destructCountdown, dt);
    // Zeroed before the tank is blown up, so the spent countdown cannot fire again. The tank's own
    // id is passed as the one responsible.
    if (state.destructCountdown <= 0.0f) {
        state.destructCountdown = 0.0f;
        blowUpTank(*tank, BlowUpReason::SelfDestruct, tank->getId(), nullptr);
        clearAlert();
    } else if (shown) {
        showAlert(countdownAlert("Self Destructing in %d", *shown));
    }
}

void advanceShots(float dt) {
    GameWorld* world = playingState().world.get();
    if (world == nullptr) return;
    world->forEachPlayer([dt](Player& player) {
        // Players in the table that are no NetPlayer are passed over; the world's own weapons have
        // a separate player, advanced below.
        if (auto* remote = dynamic_cast<NetPlayer*>(&player)) remote->updateShots(dt);
    });
    world->worldWeaponPlayer().updateShots(dt);
}

// Reads the controls and advances the user's tank. It runs after the frame is drawn, so this
// pass's movement appears in the next picture.
void driveUserTank() {
    const PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (tank == nullptr) return;
    if (tank->isAlive() && !tank->isPaused()) {
        updateTankControls();
        if (state.hudRenderer != nullptr && state.hudRenderer->hasHuntTarget()) showSpottedPlayer();
        // The machine gun tries a shot on each pass while the fire key is held; with other flags a
        // shot needs the fire command.
        if (state.fireHeld && &tank->getFlag() == &Flags::MachineGun &&
            tank->getTeam() != TeamId::ObserverTeam)
            tank->fire();
    }
    // Runs for a dead or paused tank too; just the steering and firing above are withheld.
    tank->update();
}

// Sets the heading and altitude, then marks the way to the team's own flags and to the antidote.
void markHeadingTape() {
    const PlayingState& state = playingState();
    const UserPlayer* tank = state.localTank.get();
    HUDRenderer* hud = state.hudRenderer;
    if (tank == nullptr || hud == nullptr) return;
    const Vec3& p = tank->getPosition();
    hud->setHeading(tank->getAzimuth());
    hud->setAltitude(p.z);
    const GameWorld* world = state.world.get();
    if (world != nullptr && world->hasTeamFlags()) {
        for (const FlagRecord& flag : world->getFlags()) {
            if (flag.kind->team != tank->getTeam()) continue;
            // A flag on the tank itself has no direction worth marking.
            if (flag.status == FlagStatus::OnTank && flag.owner == tank->getId()) continue;
            const Vec3 color = teamTankColor(flag.kind->team);
            hud->addHeadingMarker(std::atan2(flag.position.y - p.y, flag.position.x - p.x), color.x, color.y,
                                  color.z);
        }
    }
    if (const Vec3* antidote = tank->antidotePosition())
        hud->addHeadingMarker(std::atan2(antidote->y - p.y, antidote->x - p.x), 1.0f, 1.0f, 0.0f);
}

/// The loop: its frame clock and timings, and the window's steps of each pass.
class FrameLoop : public WindowSteps {
public:
    FrameLoop();
    /// False once the quit request ends the loop in the middle of a pass.
    bool runPass();
    void finish();

    // GamePass::run calls these four at set points of a pass.
    void yieldToSystem() override;
    void takeWindowEvents() override;
    void runVideoTrial(float dt) override;
    void presentFrame(float dt) override;

private:
    float tickFrameClock();

    PlayingState& state = playingState();
    AudioDevice& audio = getAudioDevice();
    FrameRenderer renderer;
    GamePass game;
    // Set in the constructor, so that the first pass measures from there and not from an unset
    // time.
    Timestamp lastTick;
    /// The window of the pass under way, taken at its start; null without a view.
    AppWindow* window = nullptr;
};

FrameLoop::FrameLoop() {
    Timestamp::setTick();
    lastTick = Timestamp::getTick();
    if (state.renderer != nullptr) setSkyTime(state.gameClock, *state.renderer);
}

// Returns the seconds since the last pass, at least about kShortestPass. If 0.0004 seconds have
// gone by, it sleeps for 0.0006 and reads the clock again, so that the result includes the real
// length of the sleep.
float FrameLoop::tickFrameClock() {
    Timestamp::setTick();
    float dt = Timestamp::getTick() - lastTick;
    if (dt < kShortestPass) {
        std::this_thread::sleep_for(std::chrono::duration<float>(kShortestPass - dt));
        Timestamp::setTick();
        dt = Timestamp::getTick() - lastTick;
    }
    lastTick = Timestamp::getTick();
    return dt;
}

// The window is looked up anew each time, and the cached variables are refreshed before the steps
// use them. A pass cut short by quitting leaves its timing unfinished.
bool FrameLoop::runPass() {
    window = state.mainView != nullptr ? &state.mainView->getWindow() : nullptr;
    refreshVariableCache();
    const float dt = tickFrameClock();
    beginPassTiming();
    if (!game.run(dt, *this)) return false;
    endPassTiming();
    return true;
}

void FrameLoop::finish() {
    // Quitting while paused would otherwise leave the effects silenced.
    if (state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }
    if (state.mainView != nullptr) state.mainView->getWindow().showWindow(false);
    flushFrameTimings();
}

void FrameLoop::yieldToSystem() {
    if (window != nullptr) window->yieldToSystem();
}

void FrameLoop::takeWindowEvents() { processWindowEvents(); }

// Counts down a trial of a new video format and returns to the previous one when it runs out. A
// time of zero means that no trial is under way.
void FrameLoop::runVideoTrial(float dt) {
    if (state.videoTrialTime <= 0.0f) return;
    state.videoTrialTime -= dt;
    if (state.videoTrialTime > 0.0f) return;
    state.videoTrialTime = 0.0f;
    setVideoFormat(state.previousVideoFormat, false);
}

void FrameLoop::presentFrame(float dt) {
    if (!state.windowUnmapped)
        renderer.draw(dt);
    else
        audio.sleep(kUnmappedRest);
    // Sound is mixed whether or not a frame was drawn, so it goes on while the window is
    // minimised.
    mixSoundFromMainLoop();
}

} // namespace

// The order matters: server messages come first so that the steps work on fresh state, and input
// comes before the clock, camera and countdowns it affects. Tank states are sent last, after the
// tanks have moved and their events were checked.
bool GamePass::run(float dt, WindowSteps& window) {
    PlayingState& state = playingState();
    readServerMessages();
    window.yieldToSystem();
    predictRemoteTanks();
    performPendingJoin();
    // The time keys and commands of this pass alone adjust the clock.
    state.clockAdjust = 0.0f;
    window.takeWindowEvents();
    window.yieldToSystem();
    runFrameCallbacks();
    window.yieldToSystem();
    // Events and callbacks may have asked to quit; the rest of the pass is then skipped and false
    // ends the loop.
    if (isQuitRequested()) return false;
    handleServerLoss();
    runGameClock(dt);
    moveRoamingCamera(dt);
    setRoamingLabel(false);
    window.runVideoTrial(dt);
    runPauseCountdown(dt);
    runDestructCountdown(dt);
    moveFlags(dt);
    advanceExplosions(dt);
    advanceShots(dt);
    window.presentFrame(dt);
    driveUserTank();
    runRobots(dt);
    markHeadingTape();
    if (state.localTank != nullptr) checkLocalTankEvents();
    checkRobotsEvents();
    sendUserTankState();
    sendRobotStates();
    window.yieldToSystem();
    return true;
}

// The caller chooses dt. The variable cache and the tick are refreshed here because FrameLoop,
// which does it otherwise, is not involved.
bool GamePass::runWithoutWindow(float dt) {
    refreshVariableCache();
    Timestamp::setTick();
    WindowSteps none;
    return run(dt, none);
}

void GamePass::sendUserTankState() {
    const PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    ServerLink* link = state.serverLink.get();
    if (tank == nullptr || link == nullptr || tank->getTeam() == TeamId::ObserverTeam) return;
    // While the others can still predict the tank well enough, nothing is sent, which spares the
    // network.
    if (!tank->isPredictionStale()) return;
    // The peers drop a state whose order counter is not above the last they saw, so the counter
    // runs on from the last one sent for this tank.
    if (sentTank != tank) {
        sentTank = tank;
        sentOrder = tank->getStateOrder();
    }
    PlayerStateRecord record = tank->getState();
    record.order = std::max(sentOrder, tank->getStateOrder());
    // Later passes measure staleness from the state just taken, so it becomes the new base.
    tank->setPredictionBase();
    link->sendTankState(tank->getId(), record);
    sentOrder = record.order;
}

void runFrameLoop() {
    FrameLoop loop;
    while (!isQuitRequested())
        if (!loop.runPass()) break;
    // Reached by both ways out, the loop's condition and a pass that returns false.
    loop.finish();
}

void moveFlags(float dt) {
    GameWorld* world = playingState().world.get();
    if (world == nullptr) return;
    const float tankHeight = gameVariable(GameVariables::TankHeight);
    for (int i = 0; i < world->getMaxFlags(); ++i) {
        FlagRecord* flag = world->getFlag(i);
        if (flag == nullptr) continue;
        // A carried flag rides one tank height above its carrier. If the carrier cannot be found,
        // it keeps its last position.
        if (flag->status == FlagStatus::OnTank)
            if (const Player* carrier = findPlayerById(flag->owner)) {
                const Vec3& p = carrier->getPosition();
                flag->position = Vec3(p.x, p.y, p.z + tankHeight);
            }
        world->animateFlag(i, dt);
    }
}

void advanceExplosions(float dt) {
    auto& explosions = playingState().explosions;
    for (auto& explosion : explosions) explosion->advanceTime(dt);
    // Removed after the loop, since erasing while walking the list would upset the iteration.
    std::erase_if(explosions, [](const auto& explosion) { return explosion->isAtEnd(); });
}

// Normal time passes unless it is fixed, and a world with its own time of day overrides that. Such
// a world also ignores the user's adjustment. Otherwise, with dt 0.02 and an adjustment of 300,
// the clock gains 50 * 0.02 * 300 = 300 seconds on top.
double advanceGameClock(double clock, float dt, bool fixedTime, bool worldGivesTime, float adjust) {
    if (!fixedTime || worldGivesTime) clock += dt;
    if (!worldGivesTime) clock += 50.0 * dt * adjust;
    return clock;
}

std::optional<int> countDown(float& countdown, float dt) {
    const int before = shownSeconds(countdown);
    countdown -= dt;
    if (countdown <= 0.0f || shownSeconds(countdown) == before) return std::nullopt;
    return shownSeconds(countdown);
}

} // namespace vorlak
