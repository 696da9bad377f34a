#include "vorlak/play/FrameLoop.h"

#include "base/Timestamp.h"
#include "config/BuiltinCommands.h"
#include "config/ErrorReporting.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "network/ServerLink.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/AudioDevice.h"
#include "system/DisplayDevice.h"
#include "system/SystemFactory.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/AlertText.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/FrameTimings.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/JoinGame.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/Screenshot.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/play/ViewEffects.h"
#include "vorlak/play/WindowEvents.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/scenery/BackgroundRenderer.h"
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
/// Seconds the frame-rate display averages over.
constexpr float kFrameRatePeriod = 2.0f;

VariableDatabase& variables() { return VariableDatabase::instance(); }
float gameVariable(std::string_view name) { return variables().eval(name); }

using Point = std::array<float, 3>;
Point toPoint(const Vec3& v) { return {v.x, v.y, v.z}; }

/// One eye's offset for the stereo views, read once per view mode.
struct StereoParameters {
    float separation = 0.0f;
    float focal = 30.0f;
};

StereoParameters stereoFor(int mode) {
    static std::array<std::optional<StereoParameters>, 5> modes;
    auto& entry = modes[static_cast<std::size_t>(std::clamp(mode, 0, 4))];
    if (!entry) {
        StereoParameters parameters{0.25f * gameVariable(GameVariables::TankWidth), 30.0f};
        if (variables().isSet("eyesep")) parameters.separation = variables().eval("eyesep");
        if (variables().isSet("focal")) parameters.focal = variables().eval("focal");
        entry = parameters;
    }
    return *entry;
}

/// The remote player of a slot that is in use, or null.
Player* remoteAt(int slot) {
    GameWorld* world = playingState().world.get();
    if (world == nullptr || slot < 0 || slot >= world->playerSlotCount()) return nullptr;
    auto* entry = world->getPlayerSlot(slot);
    return entry != nullptr ? entry->get() : nullptr;
}

template <typename Visit>
void forEachRemotePlayer(Visit visit) {
    GameWorld* world = playingState().world.get();
    if (world == nullptr) return;
    for (int slot = 0; slot < world->playerSlotCount(); ++slot)
        if (Player* player = remoteAt(slot)) visit(*player);
}

void showAlert(std::string_view text) {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(1, text, 1.0f, false);
}
void clearAlert() {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(1, {}, 0.0f, false);
}

/// The whole seconds a countdown shows: the integer part of (countdown + 0.99).
int shownSeconds(float countdown) { return static_cast<int>(countdown + 0.99f); }

/// Hides what the look leaves out; a fully hidden tank keeps its body setting for later.
void showLook(Player& player, const TankLook& look) {
    player.setFullyHidden(look.fullyHidden);
    if (!look.fullyHidden) player.setBodyHidden(look.bodyHidden);
}

/// The camera of one frame.
struct Camera {
    Point eye{0.0f, 0.0f, 0.0f};
    Point target{1.0f, 0.0f, 0.0f};
    float fov = 60.0f * kRadiansPerDegree;
};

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
    void drawFrame(float dt);
    void countFrameRate(float dt);
    Camera cameraFromLocalTank() const;
    void applyRoamingCamera(Camera& camera) const;
    void placeLens(const Camera& camera) const;
    void fillScene();
    void setRenderModes();
    void renderViews(Camera camera);
    void renderOverlays();
    void renderZoomed(const Camera& camera);
    void drawFakeCursor();
    void driveUserTank();
    void markHeadingTape();
    void sendUserTankState();

    PlayingState& state = playingState();
    AudioDevice& audio = getAudioDevice();
    int viewMode = 0;
    int zoom = 1;
    bool fakeCursor = false;
    int frameCount = 0;
    float frameTime = 0.0f;
    Timestamp lastTick;
    /// The order counter of the user's tank's last sent state, and which tank it counts for.
    const UserPlayer* sentTank = nullptr;
    std::int32_t sentOrder = 0;
};

FrameLoop::FrameLoop() {
    viewMode = state.renderer != nullptr ? state.renderer->viewMode() : 0;
    zoom = getZoomFactor();
    fakeCursor = variables().isTrue("fakecursor");
    if (state.mainView != nullptr) {
        state.mainView->setZoomFactor(zoom);
        if (fakeCursor) state.mainView->getWindow().hideMouse();
    }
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
        drawFrame(dt);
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
    forEachRemotePlayer([](Player& player) {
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
    forEachRemotePlayer([dt](Player& player) {
        if (auto* remote = dynamic_cast<NetPlayer*>(&player)) remote->updateShots(dt);
    });
    if (state.world != nullptr) state.world->worldWeaponPlayer().updateShots(dt);
}

void FrameLoop::countFrameRate(float dt) {
    ++frameCount;
    frameTime += dt;
    if (frameTime < kFrameRatePeriod) return;
    if (state.showFrameRate && state.hudRenderer != nullptr)
        state.hudRenderer->setFrameRate(static_cast<float>(frameCount) / frameTime);
    frameCount = 0;
    frameTime = 0.0f;
}

Camera FrameLoop::cameraFromLocalTank() const {
    Camera camera;
    const UserPlayer* tank = state.localTank.get();
    Vec3 base(0.0f, 0.0f, 0.0f);
    Vec3 forward(1.0f, 0.0f, 0.0f);
    float degrees = 60.0f;
    if (tank != nullptr) {
        base = tank->getPosition();
        forward = tank->getForward();
        degrees = viewFieldOfView(tank->getFlag(), viewMode == static_cast<int>(ViewMode::Three),
                                  variables().isTrue("displayBinoculars"));
    }
    camera.fov = degrees * kRadiansPerDegree;
    const float muzzle = gameVariable(GameVariables::MuzzleHeight);
    camera.eye = {base.x, base.y, base.z + muzzle};
    camera.target = {camera.eye[0] + forward.x, camera.eye[1] + forward.y, camera.eye[2] + forward.z};
    return camera;
}

void FrameLoop::applyRoamingCamera(Camera& camera) const {
    const RoamingCamera& roam = state.roam;
    if (!roam.roaming) return;
    HUDRenderer* hud = state.hudRenderer;
    if (hud != nullptr) hud->setAltitude(-1.0f);
    setRoamingLabel(false);

    const Point roamPoint = toPoint(roam.position);
    float heading = roam.theta;
    // A target from an earlier game, or one that has left, gives the free camera.
    const Player* target = roam.view != RoamView::Free ? remoteAt(roam.target) : nullptr;
    const FlagRecord* flag = state.world != nullptr ? state.world->getFlag(roam.targetFlag) : nullptr;
    const bool tracked = target != nullptr && (roam.view != RoamView::Flag || flag != nullptr);
    if (tracked) {
        const Vec3& p = target->getPosition();
        const Vec3& f = target->getForward();
        const float muzzle = gameVariable(GameVariables::MuzzleHeight);
        switch (roam.view) {
        case RoamView::Tracking:
            camera.eye = roamPoint;
            camera.target = toPoint(p);
            break;
        case RoamView::Following:
            camera.eye = {p.x - 40.0f * f.x, p.y - 40.0f * f.y, p.z + 6.0f * muzzle};
            camera.target = toPoint(p);
            break;
        case RoamView::DrivingWith:
            camera.eye = {p.x, p.y, p.z + muzzle};
            camera.target = {camera.eye[0] + f.x, camera.eye[1] + f.y, camera.eye[2] + f.z};
            if (hud != nullptr) hud->setAltitude(p.z);
            break;
        case RoamView::Flag:
            camera.eye = roamPoint;
            camera.target = toPoint(flag->position);
            break;
        case RoamView::Free:
            break;
        }
        heading = std::atan2(camera.target[1] - camera.eye[1], camera.target[0] - camera.eye[0]) /
                  kRadiansPerDegree;
    } else {
        const float theta = roam.theta * kRadiansPerDegree;
        const float phi = roam.phi * kRadiansPerDegree;
        camera.eye = roamPoint;
        camera.target = {roamPoint[0] + std::cos(phi) * std::cos(theta),
                         roamPoint[1] + std::cos(phi) * std::sin(theta), roamPoint[2] + std::sin(phi)};
    }
    if (UserPlayer* tank = state.localTank.get())
        tank->move(Vec3(camera.eye[0], camera.eye[1], 0.0f), heading * kRadiansPerDegree);
    camera.fov = roam.zoom * kRadiansPerDegree;
    moveSoundListener(camera.eye[0], camera.eye[1], camera.eye[2], 0.0f, false);
}

void FrameLoop::placeLens(const Camera& camera) const {
    const MainView& view = *state.mainView;
    ViewVolume& volume = state.renderer->getViewVolume();
    volume.setLens(camera.fov, 1.1f, 1.5f * gameVariable(GameVariables::WorldSize), view.getWidth(),
                   view.getHeight(), view.getViewHeight());
    volume.placeEye(camera.eye, camera.target);
}

void FrameLoop::fillScene() {
    SceneIndex* scene = state.renderer->sceneIndex();
    UserPlayer* tank = state.localTank.get();
    if (scene == nullptr || tank == nullptr) return;
    const FlagKind& userFlag = tank->getFlag();
    const TankLook ownLook = ownTankLook(userFlag, tank->getTeam(), state.roam.roaming);
    showLook(*tank, ownLook);
    tank->addPlayerToScene(*scene, ownLook.team, false);
    tank->addShotsToScene(*scene, false);
    if (state.world != nullptr) {
        state.world->worldWeaponPlayer().addShotsToScene(*scene, false);
        tank->placeAntidote(*scene);
        state.world->addFlagNodes(*scene);
    }

    const bool colorblind = seesColorblind(userFlag);
    GameWorld* world = state.world.get();
    for (int slot = 0; world != nullptr && slot < world->playerSlotCount(); ++slot) {
        Player* player = remoteAt(slot);
        if (player == nullptr) continue;
        player->updateTankTransparency();
        player->addShotsToScene(*scene, colorblind);
        const bool ridingAlong =
            state.roam.roaming && state.roam.view == RoamView::DrivingWith && state.roam.target == slot;
        const TankLook look =
            remoteTankLook(userFlag, tank->getTeam(), player->getFlag(), player->getTeam(), ridingAlong);
        showLook(*player, look);
        player->addPlayerToScene(*scene, look.team, true);
    }

    queueExplosions(*scene);
    if (world != nullptr && tank->getLocation() == TankLocation::InBuilding)
        if (SceneNode* inside = world->insideSceneNode(tank->getContainingBuilding()))
            scene->insertMoving(*inside);
}

void FrameLoop::setRenderModes() {
    ViewRenderer& renderer = *state.renderer;
    const UserPlayer* tank = state.localTank.get();
    const bool menuActive = MenuStack::instance().isActive();
    renderer.setBlank(tank != nullptr && isViewBlanked(tank->getFlag(), tank->isPaused()));
    renderer.setZoneView(tank != nullptr && &tank->getFlag() == &Flags::PhantomZone && tank->isFlagActive());
    renderer.setDimmed(menuActive ||
                       (tank != nullptr && !state.roam.roaming && !tank->isAlive() && !tank->isExploding()));
    if (tank != nullptr)
        renderer.setViewer(tank->getTeam() == TeamId::ObserverTeam, tank->teleporterProximity());
    else
        renderer.setViewer(false, 0.0f);
    if (HUDRenderer* hud = state.hudRenderer) {
        hud->setDimmed(menuActive);
        hud->setPlayingMode(tank != nullptr && tank->isAlive() && !tank->isPaused());
        hud->setRoamingMode(state.roam.roaming);
        hud->showCracks(tank != nullptr && !state.awaitingFirstSpawn && !tank->isAlive());
    }
}

void FrameLoop::renderOverlays() {
    const UserPlayer* tank = state.localTank.get();
    const bool radarBlank = tank != nullptr && tank->isPaused();
    ViewRenderer& renderer = *state.renderer;
    if (state.hudRenderer != nullptr) state.hudRenderer->render(renderer);
    renderMenus();
    // A menu fills the window: the panel's messages and the radar would run through its rows.
    if (MenuStack::instance().isActive()) return;
    if (state.controlPanel != nullptr) state.controlPanel->render(renderer);
    if (state.radarRenderer != nullptr) state.radarRenderer->render(renderer, radarBlank);
}

/// The target turned about the vertical through the eye by an angle.
Point turnedTarget(const Camera& camera, float angle) {
    const float dx = camera.target[0] - camera.eye[0];
    const float dy = camera.target[1] - camera.eye[1];
    const float c = std::cos(angle), s = std::sin(angle);
    return {camera.eye[0] + c * dx - s * dy, camera.eye[1] + s * dx + c * dy, camera.target[2]};
}

void FrameLoop::renderViews(Camera camera) {
    ViewRenderer& renderer = *state.renderer;
    MainView& view = *state.mainView;
    ViewVolume& volume = renderer.getViewVolume();
    switch (static_cast<ViewMode>(viewMode)) {
    case ViewMode::Three: {
        renderer.render(false, false, false);
        renderOverlays();
        view.setViewportMode(static_cast<int>(ViewportMode::LowerLeft));
        placeLens(Camera{camera.eye, turnedTarget(camera, camera.fov), camera.fov});
        renderer.render(false, true, true);
        view.setViewportMode(static_cast<int>(ViewportMode::LowerRight));
        placeLens(Camera{camera.eye, turnedTarget(camera, -camera.fov), camera.fov});
        renderer.render(true, true, true);
        view.setViewportMode(static_cast<int>(ViewportMode::UpperRight));
        break;
    }
    case ViewMode::Stacked: {
        const StereoParameters stereo = stereoFor(viewMode);
        volume.setStereoShift(stereo.separation, stereo.focal);
        renderer.render(false, false, false);
        renderOverlays();
        view.setViewportMode(static_cast<int>(ViewportMode::UpperHalf));
        placeLens(camera);
        volume.setStereoShift(-stereo.separation, stereo.focal);
        renderer.render(true, true, false);
        renderOverlays();
        view.setViewportMode(static_cast<int>(ViewportMode::LowerHalf));
        break;
    }
    case ViewMode::Stereo: {
        const StereoParameters stereo = stereoFor(viewMode);
        glDrawBuffer(GL_BACK_LEFT);
        volume.setStereoShift(stereo.separation, stereo.focal);
        renderer.render(false, false, false);
        glDrawBuffer(GL_BACK_RIGHT);
        volume.setStereoShift(-stereo.separation, stereo.focal);
        renderer.render(true, true, false);
        glDrawBuffer(GL_BACK);
        renderOverlays();
        break;
    }
    case ViewMode::Anaglyph: {
        const StereoParameters stereo = stereoFor(viewMode);
        glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
        volume.setStereoShift(stereo.separation, stereo.focal);
        renderer.render(false, false, false);
        renderOverlays();
        glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_FALSE);
        volume.setStereoShift(-stereo.separation, stereo.focal);
        renderer.render(true, true, false);
        renderOverlays();
        break;
    }
    case ViewMode::Normal:
    default:
        if (zoom > 1) {
            renderZoomed(camera);
        } else {
            renderer.render(true, false, false);
        }
        renderOverlays();
        break;
    }
}

void FrameLoop::renderZoomed(const Camera& camera) {
    ViewRenderer& renderer = *state.renderer;
    MainView& view = *state.mainView;
    view.setViewportMode(static_cast<int>(ViewportMode::Zoomed));
    placeLens(camera);
    renderer.render(true, false, false);
    const int x = view.getOriginX(), y = view.getOriginY();
    const int width = view.getWidth(), height = view.getHeight();
    view.setViewportMode(static_cast<int>(ViewportMode::Full));
    glScissor(view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.25, view.getWidth() - 0.25, -0.25, view.getHeight() - 0.25, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glDisable(GL_DITHER);
    glPixelZoom(static_cast<float>(zoom), static_cast<float>(zoom));
    glCopyPixels(x, y, width, height, GL_COLOR);
    glPixelZoom(1.0f, 1.0f);
    if (variables().isTrue("dither")) glEnable(GL_DITHER);
}

void FrameLoop::drawFakeCursor() {
    MainView& view = *state.mainView;
    int x = 0, y = 0;
    view.getWindow().getMousePosition(x, y);
    y = view.getViewHeight() - y - 1;
    DrawState::resetAll();
    glScissor(view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, view.getWidth(), 0.0, view.getHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    glRecti(x - 8, y - 2, x - 2, y + 2);
    glRecti(x + 2, y - 2, x + 8, y + 2);
    glRecti(x - 2, y - 8, x + 2, y - 2);
    glRecti(x - 2, y + 2, x + 2, y + 8);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRecti(x - 7, y - 1, x - 3, y + 1);
    glRecti(x + 3, y - 1, x + 7, y + 1);
    glRecti(x - 1, y - 7, x + 1, y - 3);
    glRecti(x - 1, y + 3, x + 1, y + 7);
}

void FrameLoop::drawFrame(float dt) {
    if (state.renderer == nullptr || state.mainView == nullptr) return;
    beginDrawTiming();
    countFrameRate(dt);
    if (auto* background = dynamic_cast<BackgroundRenderer*>(state.renderer->getBackground()))
        background->addCloudDrift(1.0f * dt, 0.731f * dt);

    Camera camera = cameraFromLocalTank();
    applyRoamingCamera(camera);
    placeLens(camera);
    fillScene();
    setRenderModes();
    if (state.showDrawTime) audio.stopwatch(true);
    renderViews(camera);
    if (state.showDrawTime && state.hudRenderer != nullptr)
        state.hudRenderer->setFrameDrawTime(static_cast<float>(audio.stopwatch(false)));
    if (fakeCursor) drawFakeCursor();
    // A screenshot is read from the frame just drawn, before the swap leaves the back buffer undefined.
    saveRequestedScreenshots();
    state.mainView->getWindow().swapBuffers();
    if (SceneIndex* scene = state.renderer->sceneIndex()) scene->clearMoving();
    endDrawTiming(state.localTank != nullptr);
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

void queueExplosions(SceneIndex& scene) {
    for (auto& explosion : playingState().explosions) scene.insertMoving(*explosion);
}

void renderMenus() {
    MenuStack& menus = MenuStack::instance();
    const MainView* view = playingState().mainView;
    if (!menus.isActive() || view == nullptr) return;
    glScissor(view->getOriginX(), view->getOriginY(), view->getWidth(), view->getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, view->getWidth(), 0.0, view->getHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawState::resetAll();
    menus.render();
    glPopMatrix();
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

int getZoomFactor() {
    if (!variables().isSet("displayZoom")) return 1;
    const float value = variables().eval("displayZoom");
    if (!std::isfinite(value) || value < 1.0f) return 1;
    return value > 8.0f ? 8 : static_cast<int>(value);
}

} // namespace vorlak
