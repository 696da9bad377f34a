#include "vorlak/play/FrameLoop.h"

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

constexpr float kRadiansPerDegree = 0.017453292f;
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
void clearAlert() {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(1, {}, 0.0f, false);
}

/// The whole seconds a countdown shows: the integer part of (countdown + 0.99).
int shownSeconds(float countdown) { return static_cast<int>(countdown + 0.99f); }

/// The values a pass keeps for the next.
class FrameLoop {
public:
    FrameLoop();
    /// False once the quit request ends the loop in the middle of a pass.
    bool runPass();
    void finish();

private:
    float tickFrameClock();
    void predictRemoteTanks();
    void performPendingJoin();
    void handleServerLoss();
    void advanceGameClock(float dt);
    void moveRoamingCamera(float dt);
    void runVideoTrial(float dt);
    void runPauseCountdown(float dt);
    void pauseTankNow(UserPlayer& tank);
    void runDestructCountdown(float dt);
    void advanceShots(float dt);
    void driveUserTank();
    void markHeadingTape();
    void sendUserTankState();

    PlayingState& state = playingState();
    AudioDevice& audio = getAudioDevice();
    FrameRenderer renderer;
    Timestamp lastTick;
    /// The order counter of the user's tank's last sent state, and which tank it counts for.
    const UserPlayer* sentTank = nullptr;
    std::int32_t sentOrder = 0;
};

FrameLoop::FrameLoop() {
    Timestamp::setTick();
    lastTick = Timestamp::getTick();
    if (state.renderer != nullptr) setSkyTime(state.gameClock, *state.renderer);
}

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

bool FrameLoop::runPass() {
    AppWindow* window = state.mainView != nullptr ? &state.mainView->getWindow() : nullptr;
    const auto yield = [window] {
        if (window != nullptr) window->yieldToSystem();
    };

    refreshVariableCache();
    const float dt = tickFrameClock();
    beginPassTiming();
    readServerMessages();
    yield();
    predictRemoteTanks();
    performPendingJoin();
    state.clockAdjust = 0.0f;
    processWindowEvents();
    yield();
    runFrameCallbacks();
    yield();
    if (isQuitRequested()) return false;
    handleServerLoss();
    advanceGameClock(dt);
    moveRoamingCamera(dt);
    setRoamingLabel(false);
    runVideoTrial(dt);
    runPauseCountdown(dt);
    runDestructCountdown(dt);
    moveFlags(dt);
    advanceExplosions(dt);
    advanceShots(dt);
    if (!state.windowUnmapped)
        renderer.draw(dt);
    else
        audio.sleep(kUnmappedRest);
    mixSoundFromMainLoop();
    driveUserTank();
    runRobots(dt);
    markHeadingTape();
    if (state.localTank != nullptr) checkLocalTankEvents();
    checkRobotsEvents();
    sendUserTankState();
    sendRobotStates();
    yield();
    endPassTiming();
    return true;
}

void FrameLoop::finish() {
    if (state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }
    if (state.mainView != nullptr) state.mainView->getWindow().showWindow(false);
    flushFrameTimings();
}

void FrameLoop::predictRemoteTanks() {
    if (state.world == nullptr) return;
    state.world->forEachPlayer([](Player& player) {
        const bool wasNotResponding = player.isNotResponding();
        player.applyPrediction();
        if (player.isNotResponding() && !wasNotResponding)
            postPanelMessage(&player, "not responding", MessageTab::Misc);
        else if (!player.isNotResponding() && wasNotResponding)
            postPanelMessage(&player, "okay", MessageTab::Misc);
    });
}

void FrameLoop::performPendingJoin() {
    if (state.joinCallback == nullptr) return;
    // Taken before the join runs, so that the callback may ask for another.
    const JoinCallback callback = state.joinCallback;
    void* data = state.joinCallbackData;
    state.joinCallback = nullptr;
    state.joinCallbackData = nullptr;
    if (state.localTank != nullptr) leaveCurrentGame();
    const bool joined = performJoin(currentLaunchOptions());
    callback(joined, data);
}

void FrameLoop::handleServerLoss() {
    const bool hungUp =
        state.serverLink != nullptr && state.serverLink->getState() == ServerLinkState::Hungup;
    if (!state.serverError && !hungUp) return;
    if (hungUp) reportError("Server has unexpectedly disconnected");
    leaveCurrentGame();
}

void FrameLoop::advanceGameClock(float dt) {
    const GameWorld* world = state.world.get();
    const bool worldGivesTime = world != nullptr && world->hasTimeOfDay();
    state.gameClock = vorlak::advanceGameClock(state.gameClock, dt, variables().isSet("fixedTime"),
                                               worldGivesTime, state.clockAdjust);
    if (std::abs(state.gameClock - state.lastSkyClock) >= kSkyUpdateSeconds && state.renderer != nullptr) {
        setSkyTime(state.gameClock, *state.renderer);
        state.lastSkyClock = state.gameClock;
    }
}

void FrameLoop::moveRoamingCamera(float dt) {
    RoamingCamera& roam = state.roam;
    if (!roam.roaming) return;
    const float c = std::cos(roam.theta * kRadiansPerDegree);
    const float s = std::sin(roam.theta * kRadiansPerDegree);
    roam.position.x += (c * roam.velocity.x - s * roam.velocity.y) * dt;
    roam.position.y += (c * roam.velocity.y + s * roam.velocity.x) * dt;
    roam.position.z += roam.velocity.z * dt;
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

void FrameLoop::runVideoTrial(float dt) {
    if (state.videoTrialTime <= 0.0f) return;
    state.videoTrialTime -= dt;
    if (state.videoTrialTime > 0.0f) return;
    state.videoTrialTime = 0.0f;
    setVideoFormat(state.previousVideoFormat, false);
}

void FrameLoop::runPauseCountdown(float dt) {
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
        if (shown && !state.pausedByUnmap) showAlert(countdownAlert("Pausing in %d", *shown));
        return;
    }
    // Spent: the next pause or minimising starts a new countdown.
    state.pauseCountdown = 0.0f;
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

void FrameLoop::pauseTankNow(UserPlayer& tank) {
    if (ServerLink* link = state.serverLink.get()) {
        if (tank.getFlag().team != TeamId::NoTeam) link->sendFlagDropped(tank.getPosition());
        if (state.world != nullptr && state.world->isRabbitChase() && tank.getTeam() == TeamId::RabbitTeam)
            link->sendNewRabbitRequest();
    }
    tank.setPause(true);
    clearAlert();
    if (state.controlPanel != nullptr) state.controlPanel->addMessage("Paused", kMiscTab);
    if (state.savedVolume == -1) {
        state.savedVolume = getEffectsVolume();
        setEffectsVolume(0);
    }
    if (state.mainView != nullptr) state.mainView->ungrabMouse();
}

void FrameLoop::runDestructCountdown(float dt) {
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
    if (state.destructCountdown <= 0.0f) {
        state.destructCountdown = 0.0f;
        blowUpTank(*tank, BlowUpReason::SelfDestruct, tank->getId(), nullptr);
        clearAlert();
    } else if (shown) {
        showAlert(countdownAlert("Self Destructing in %d", *shown));
    }
}

void FrameLoop::advanceShots(float dt) {
    if (state.world == nullptr) return;
    state.world->forEachPlayer([dt](Player& player) {
        if (auto* remote = dynamic_cast<NetPlayer*>(&player)) remote->updateShots(dt);
    });
    state.world->worldWeaponPlayer().updateShots(dt);
}

void FrameLoop::driveUserTank() {
    UserPlayer* tank = state.localTank.get();
    if (tank == nullptr) return;
    if (tank->isAlive() && !tank->isPaused()) {
        updateTankControls();
        if (state.hudRenderer != nullptr && state.hudRenderer->hasHuntTarget()) showSpottedPlayer();
        if (state.fireHeld && &tank->getFlag() == &Flags::MachineGun &&
            tank->getTeam() != TeamId::ObserverTeam)
            tank->fire();
    }
    tank->update();
}

void FrameLoop::markHeadingTape() {
    const UserPlayer* tank = state.localTank.get();
    HUDRenderer* hud = state.hudRenderer;
    if (tank == nullptr || hud == nullptr) return;
    const Vec3& p = tank->getPosition();
    hud->setHeading(tank->getAzimuth());
    hud->setAltitude(p.z);
    GameWorld* world = state.world.get();
    if (world != nullptr && world->hasTeamFlags()) {
        for (const FlagRecord& flag : world->getFlags()) {
            if (flag.kind->team != tank->getTeam()) continue;
            if (flag.status == FlagStatus::OnTank && flag.owner == tank->getId()) continue;
            const Vec3 color = teamTankColor(flag.kind->team);
            hud->addHeadingMarker(std::atan2(flag.position.y - p.y, flag.position.x - p.x), color.x, color.y,
                                  color.z);
        }
    }
    if (const Vec3* antidote = tank->antidotePosition())
        hud->addHeadingMarker(std::atan2(antidote->y - p.y, antidote->x - p.x), 1.0f, 1.0f, 0.0f);
}

void FrameLoop::sendUserTankState() {
    UserPlayer* tank = state.localTank.get();
    ServerLink* link = state.serverLink.get();
    if (tank == nullptr || link == nullptr || tank->getTeam() == TeamId::ObserverTeam) return;
    if (!tank->isPredictionStale()) return;
    // The peers drop a state whose order counter is not above the last they saw, so the counter
    // runs on from the last one sent for this tank.
    if (sentTank != tank) {
        sentTank = tank;
        sentOrder = tank->getStateOrder();
    }
    PlayerStateRecord record = tank->getState();
    record.order = std::max(sentOrder, tank->getStateOrder());
    tank->setPredictionBase();
    link->sendTankState(tank->getId(), record);
    sentOrder = record.order;
}

} // namespace

void runFrameLoop() {
    FrameLoop loop;
    while (!isQuitRequested())
        if (!loop.runPass()) break;
    loop.finish();
}

void moveFlags(float dt) {
    GameWorld* world = playingState().world.get();
    if (world == nullptr) return;
    const float tankHeight = gameVariable(GameVariables::TankHeight);
    for (int i = 0; i < world->getMaxFlags(); ++i) {
        FlagRecord* flag = world->getFlag(i);
        if (flag == nullptr) continue;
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
    std::erase_if(explosions, [](const auto& explosion) { return explosion->isAtEnd(); });
}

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
