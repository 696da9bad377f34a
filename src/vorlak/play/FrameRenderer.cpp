/*
 * Turns the playing state into one finished picture per call of draw. A camera is worked out from
 * the user's tank, overridden while roaming, and put into the renderer's view volume; the scene
 * index is then filled for this frame and the render modes are set before any view is rendered.
 * Every step works on the shared playing state, and the renderer and main view found there must
 * exist for everything after draw's first check. The order matters: roaming moves the user's tank
 * before the scene is filled, a change of viewport needs the lens placed again, and the moving
 * nodes are cleared after the swap. The free functions at the end draw the overlays in window
 * pixels.
 */
#include "vorlak/play/FrameRenderer.h"

#include "base/Angles.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/MainView.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/AudioDevice.h"
#include "system/SystemFactory.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/menus/MenuDialog.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/FrameTimings.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/Screenshot.h"
#include "vorlak/play/ViewEffects.h"
#include "vorlak/scenery/BackgroundRenderer.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"
#include "world/FlagKind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vorlak {

namespace {

/// Seconds the frame-rate display averages over.
constexpr float kFrameRatePeriod = 2.0f;

VariableDatabase& variables() { return VariableDatabase::instance(); }
float gameVariable(std::string_view name) { return variables().eval(name); }

using Point = std::array<float, 3>;
using Camera = FrameRenderer::Camera;

/// One eye's offset for the stereo views, read once per view mode.
struct StereoParameters {
    // Given to the view volume with a plus sign for the first eye drawn and a minus sign for the
    // second.
    float separation = 0.0f;
    float focal = 30.0f;
};

// The values are kept in a static table for the life of the process, so a change to "eyesep" or
// "focal" after a mode's first use has no effect on that mode. Without "eyesep" the separation is
// a quarter of the tank's width.
StereoParameters stereoFor(int mode) {
    static std::array<std::optional<StereoParameters>, 5> modes;
    // The clamp keeps the index inside the five entries, so a mode of 7 would share entry 4 and a
    // negative one entry 0.
    auto& entry = modes[static_cast<std::size_t>(std::clamp(mode, 0, 4))];
    if (!entry) {
        StereoParameters parameters{0.25f * gameVariable(GameVariables::TankWidth), 30.0f};
        if (variables().isSet("eyesep")) parameters.separation = variables().eval("eyesep");
        if (variables().isSet("focal")) parameters.focal = variables().eval("focal");
        entry = parameters;
    }
    return *entry;
}

/// Hides what the look leaves out; a fully hidden tank keeps its body setting for later.
void showLook(Player& player, const TankLook& look) {
    player.setFullyHidden(look.fullyHidden);
    if (!look.fullyHidden) player.setBodyHidden(look.bodyHidden);
}

/// The target turned about the vertical through the eye by an angle.
Point turnedTarget(const Camera& camera, float angle) {
    // A plain rotation in the ground plane; the target's height is kept. With the eye at the
    // origin, a target at (1, 0) turned by 60 degrees comes to about (0.5, 0.87), so a positive
    // angle turns left as seen from above.
    const float dx = camera.target[0] - camera.eye[0];
    const float dy = camera.target[1] - camera.eye[1];
    const float c = std::cos(angle), s = std::sin(angle);
    return {camera.eye[0] + c * dx - s * dy, camera.eye[1] + s * dx + c * dy, camera.target[2]};
}

} // namespace

// Reads the renderer and the view as they are now, so both should be in place before this object
// is made: without a renderer the view mode stays 0, and without a view neither the zoom factor
// nor the hidden mouse is applied.
FrameRenderer::FrameRenderer() : state(playingState()), audio(getAudioDevice()) {
    viewMode = state.renderer != nullptr ? state.renderer->viewMode() : 0;
    zoom = getZoomFactor();
    fakeCursor = variables().isTrue("fakecursor");
    if (state.mainView != nullptr) {
        state.mainView->setZoomFactor(zoom);
        if (fakeCursor) state.mainView->getWindow().hideMouse();
    }
}

// Averages over whole periods rather than single frames: 120 passes adding up to 2.0 seconds show
// 60. The counters restart even while the display is off, so switching it on never shows an
// average over a long stretch.
void FrameRenderer::countFrameRate(float dt) {
    ++frameCount;
    frameTime += dt;
    if (frameTime < kFrameRatePeriod) return;
    if (state.showFrameRate && state.hudRenderer != nullptr)
        state.hudRenderer->setFrameRate(static_cast<float>(frameCount) / frameTime);
    frameCount = 0;
    frameTime = 0.0f;
}

// Without a tank this still gives a usable camera, at muzzle height over the origin, looking along
// +x with 60 degrees. The target is only a point along the line of sight, the eye plus the forward
// vector.
Camera FrameRenderer::cameraFromLocalTank() const {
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

// Leaves the camera alone unless roaming; otherwise it replaces the eye, the target and the field
// of view. Although const, it also changes the user's tank, the altitude display, the roaming
// label and the sound listener.
void FrameRenderer::applyRoamingCamera(Camera& camera) const {
    const RoamingCamera& roam = state.roam;
    if (!roam.roaming) return;
    HUDRenderer* hud = state.hudRenderer;
    // Set first as the default for all roaming views; the driving view below overwrites it with
    // the followed tank's height.
    if (hud != nullptr) hud->setAltitude(-1.0f);
    setRoamingLabel(false);

    const Point roamPoint = toArray(roam.position);
    float heading = roam.theta;
    // A target from an earlier game, or one that has left, gives the free camera.
    const Player* target = roam.view != RoamView::Free && state.world != nullptr
                               ? state.world->playerInSlot(roam.target)
                               : nullptr;
    const FlagRecord* flag = state.world != nullptr ? state.world->getFlag(roam.targetFlag) : nullptr;
    // The flag view needs both a player in the target slot and the flag itself; if either is
    // lacking it falls back to the free camera, which also keeps flag->position below from being
    // read through null.
    const bool tracked = target != nullptr && (roam.view != RoamView::Flag || flag != nullptr);
    if (tracked) {
        const Vec3& p = target->getPosition();
        const Vec3& f = target->getForward();
        const float muzzle = gameVariable(GameVariables::MuzzleHeight);
        switch (roam.view) {
        case RoamView::Tracking:
            camera.eye = roamPoint;
            camera.target = toArray(p);
            break;
        case RoamView::Following:
            // Behind and above the tank: for one at (100, 0, 0) facing +x the eye is at x = 60,
            // six muzzle heights up, looking at the tank's own position.
            camera.eye = {p.x - 40.0f * f.x, p.y - 40.0f * f.y, p.z + 6.0f * muzzle};
            camera.target = toArray(p);
            break;
        case RoamView::DrivingWith:
            camera.eye = {p.x, p.y, p.z + muzzle};
            camera.target = {camera.eye[0] + f.x, camera.eye[1] + f.y, camera.eye[2] + f.z};
            if (hud != nullptr) hud->setAltitude(p.z);
            break;
        case RoamView::Flag:
            camera.eye = roamPoint;
            camera.target = toArray(flag->position);
            break;
        // Not reached, since the free view leaves target null and so is never tracked.
        case RoamView::Free:
            break;
        }
        // Converted to degrees to match roam.theta, which heading holds otherwise; the move below
        // turns either one back into radians.
        heading = std::atan2(camera.target[1] - camera.eye[1], camera.target[0] - camera.eye[0]) /
                  kRadiansPerDegree;
    } else {
        // Theta turns about the vertical and phi lifts the view. Theta 90 and phi 0 put the target
        // one unit from the eye along +y; phi 90 puts it straight above.
        const float theta = roam.theta * kRadiansPerDegree;
        const float phi = roam.phi * kRadiansPerDegree;
        camera.eye = roamPoint;
        camera.target = {roamPoint[0] + std::cos(phi) * std::cos(theta),
                         roamPoint[1] + std::cos(phi) * std::sin(theta), roamPoint[2] + std::sin(phi)};
    }
    // The user's tank goes to the ground point under the eye, at height 0, so the steps after this
    // one find it where the camera is.
    if (UserPlayer* tank = state.localTank.get())
        tank->move(Vec3(camera.eye[0], camera.eye[1], 0.0f), heading * kRadiansPerDegree);
    camera.fov = roam.zoom * kRadiansPerDegree;
    moveSoundListener(camera.eye[0], camera.eye[1], camera.eye[2], 0.0f, false);
}

// Takes the width and height from the current viewport, so it has to be called again after each
// setViewportMode that is followed by a render.
void FrameRenderer::placeLens(const Camera& camera) const {
    const MainView& view = *state.mainView;
    ViewVolume& volume = state.renderer->getViewVolume();
    volume.setLens(camera.fov, 1.1f, 1.5f * gameVariable(GameVariables::WorldSize), view.getWidth(),
                   view.getHeight(), view.getViewHeight());
    volume.placeEye(camera.eye, camera.target);
}

// Queues the frame's moving nodes, and adds nothing at all, not even explosions, without a scene
// index or a user's tank. How the other tanks look depends on the flag the user carries as well as
// on their own.
void FrameRenderer::fillScene() {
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
    // The world is tested in the loop's condition, so no world means no passes. Slots can be empty
    // and are skipped.
    for (int slot = 0; world != nullptr && slot < world->playerSlotCount(); ++slot) {
        Player* player = world->playerInSlot(slot);
        if (player == nullptr) continue;
        player->updateTankTransparency();
        player->addShotsToScene(*scene, colorblind);
        // True just for the tank whose eye the camera shares, so that its look can differ from
        // that of the others.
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

// Sets what holds for the whole frame, once, before renderViews draws its one or more views. Each
// test allows for there being no tank.
void FrameRenderer::setRenderModes() {
    ViewRenderer& renderer = *state.renderer;
    const UserPlayer* tank = state.localTank.get();
    const bool menuActive = MenuStack::instance().isActive();
    renderer.setBlank(tank != nullptr && isViewBlanked(tank->getFlag(), tank->isPaused()));
    // Flag kinds are compared by address, so this matches the one shared PhantomZone object, and
    // only while the flag is active.
    renderer.setZoneView(tank != nullptr && &tank->getFlag() == &Flags::PhantomZone && tank->isFlagActive());
    // A dead tank dims the view only once its explosion is over, and never while roaming.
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
        // A tank waiting for its first spawn is not alive either; without the awaitingFirstSpawn
        // test the cracks would show before the user had ever played.
        hud->showCracks(tank != nullptr && !state.awaitingFirstSpawn && !tank->isAlive());
    }
}

// In every case the first argument of render is true just for the frame's last view, and the
// second is true for each view after the first. The third is true only for the two side views. A
// new mode should keep to this pattern.
void FrameRenderer::renderViews(Camera camera) {
    ViewRenderer& renderer = *state.renderer;
    MainView& view = *state.mainView;
    ViewVolume& volume = renderer.getViewVolume();
    switch (static_cast<ViewMode>(viewMode)) {
    case ViewMode::Three: {
        renderer.render(false, false, false);
        renderOverlays();
        // The overlays are drawn before this switch, so they appear in the main view alone and not
        // in the side views.
        view.setViewportMode(static_cast<int>(ViewportMode::LowerLeft));
        // The side views look one whole field of view to the left and to the right: at 60 degrees,
        // +60 and then -60. Both start from the unturned camera, so the angles do not add up.
        placeLens(Camera{camera.eye, turnedTarget(camera, camera.fov), camera.fov});
        renderer.render(false, true, true);
        view.setViewportMode(static_cast<int>(ViewportMode::LowerRight));
        placeLens(Camera{camera.eye, turnedTarget(camera, -camera.fov), camera.fov});
        renderer.render(true, true, true);
        // Puts back the viewport that the next frame's first placeLens and render rely on, since
        // neither of them selects one.
        view.setViewportMode(static_cast<int>(ViewportMode::UpperRight));
        break;
    }
    case ViewMode::Stacked: {
        const StereoParameters stereo = stereoFor(viewMode);
        // The volume still holds the second eye's negative shift from the frame before, so the
        // shift is set before the first eye too.
        volume.setStereoShift(stereo.separation, stereo.focal);
        renderer.render(false, false, false);
        renderOverlays();
        view.setViewportMode(static_cast<int>(ViewportMode::UpperHalf));
        // The viewport has just changed, so the lens is placed again before the second eye's shift
        // is set.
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
        // GL_BACK writes to the left and the right back buffer together, so one drawing of the
        // overlays reaches both eyes without a shift between them.
        glDrawBuffer(GL_BACK);
        renderOverlays();
        break;
    }
    case ViewMode::Anaglyph: {
        const StereoParameters stereo = stereoFor(viewMode);
        // The first eye writes red and the second green and blue. The overlays are drawn under
        // both masks, so that they get all three colours.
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
    // A mode number that matches no case is drawn as the normal view.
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

// Renders the scene into the smaller viewport, then enlarges those pixels over the full one; at
// zoom 2 each pixel becomes a block of 2 by 2. The overlays come afterwards, so they keep their
// full sharpness.
void FrameRenderer::renderZoomed(const Camera& camera) {
    ViewRenderer& renderer = *state.renderer;
    MainView& view = *state.mainView;
    view.setViewportMode(static_cast<int>(ViewportMode::Zoomed));
    placeLens(camera);
    renderer.render(true, false, false);
    // Where the small picture lies must be read now, as the switch to the full viewport replaces
    // these values.
    const int x = view.getOriginX(), y = view.getOriginY();
    const int width = view.getWidth(), height = view.getHeight();
    view.setViewportMode(static_cast<int>(ViewportMode::Full));
    glScissor(view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The quarter-pixel shift puts raster position (0, 0) just inside the viewport's corner. A
    // raster position clipped at the edge would be invalid, and OpenGL would then drop the whole
    // copy.
    glOrtho(-0.25, view.getWidth() - 0.25, -0.25, view.getHeight() - 0.25, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2i(0, 0);
    // The copied pixels are already final, so dithering is off for the copy and comes back only if
    // "dither" asks for it.
    glDisable(GL_DITHER);
    glPixelZoom(static_cast<float>(zoom), static_cast<float>(zoom));
    glCopyPixels(x, y, width, height, GL_COLOR);
    // The pixel zoom is lasting OpenGL state and would scale later pixel drawing too.
    glPixelZoom(1.0f, 1.0f);
    if (variables().isTrue("dither")) glEnable(GL_DITHER);
}

void FrameRenderer::drawFakeCursor() {
    MainView& view = *state.mainView;
    int x = 0, y = 0;
    view.getWindow().getMousePosition(x, y);
    // The mouse is counted from the top and OpenGL from the bottom: in a view 600 high, 0 becomes
    // 599 and 599 becomes 0.
    y = view.getViewHeight() - y - 1;
    DrawState::resetAll();
    glScissor(view.getOriginX(), view.getOriginY(), view.getWidth(), view.getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, view.getWidth(), 0.0, view.getHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    // Four black bars leave a gap of 4 by 4 pixels around the pointer. The white bars drawn after
    // them are one pixel smaller on each side, so a black outline stays visible on any background.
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

void FrameRenderer::draw(float dt) {
    if (state.renderer == nullptr || state.mainView == nullptr) return;
    beginDrawTiming();
    countFrameRate(dt);
    if (auto* background = dynamic_cast<BackgroundRenderer*>(state.renderer->getBackground()))
        background->addCloudDrift(1.0f * dt, 0.731f * dt);

    Camera camera = cameraFromLocalTank();
    applyRoamingCamera(camera);
    placeLens(camera);
    // Must follow applyRoamingCamera, which may have moved the user's tank.
    fillScene();
    setRenderModes();
    // The stopwatch covers renderViews alone, not the filling of the scene or the swap. The result
    // is handed over after the overlays are drawn, so the display shows the frame before.
    if (state.showDrawTime) audio.stopwatch(true);
    renderViews(camera);
    if (state.showDrawTime && state.hudRenderer != nullptr)
        state.hudRenderer->setFrameDrawTime(static_cast<float>(audio.stopwatch(false)));
    if (fakeCursor) drawFakeCursor();
    // A screenshot is read from the frame just drawn, before the swap leaves the back buffer undefined.
    saveRequestedScreenshots();
    state.mainView->getWindow().swapBuffers();
    // Moving nodes are queued anew each frame; left in place, they would pile up from one frame to
    // the next.
    if (SceneIndex* scene = state.renderer->sceneIndex()) scene->clearMoving();
    endDrawTiming(state.localTank != nullptr);
}

// Heights grow upwards and the comparisons are strict, so merely touching is no meeting. With a
// baseline at 100 and a descent of 4, a tabs' edge at 105 strikes the row, while one at 104 does
// not. No rows give false.
bool menuMeetsPanel(std::span<const MenuTextRow> rows, const PanelClearance& panel) {
    return std::any_of(rows.begin(), rows.end(), [&](const MenuTextRow& row) {
        const auto reaches = [&](const PanelArea& area) {
            return area.spans(row.left, row.right) && row.bottom() < area.top;
        };
        // The tabs' outline may cross a row at the foot of its letters, no higher above the
        // baseline than the descenders reach below it; higher up it strikes the letters through.
        return std::any_of(panel.text.begin(), panel.text.end(), reaches) ||
               (panel.tabsEdge.spans(row.left, row.right) && row.baseline + row.descent < panel.tabsEdge.top);
    });
}

bool menuMeetsPanelText(const MenuDialog* menu, ControlPanel* panel) {
    return menu != nullptr && panel != nullptr && menuMeetsPanel(menu->shownRows(), panel->clearance());
}

void renderOverlays() {
    PlayingState& state = playingState();
    if (state.renderer == nullptr) return;
    ViewRenderer& renderer = *state.renderer;
    const UserPlayer* tank = state.localTank.get();
    const bool radarBlank = tank != nullptr && tank->isPaused();
    const bool panelCovered = menuMeetsPanelText(MenuStack::instance().top(), state.controlPanel);
    if (state.hudRenderer != nullptr) state.hudRenderer->render(renderer);
    // True only when there is both a menu and a panel, so controlPanel needs no test here. The
    // order is turned round: the panel goes under the menu, and the radar is left out.
    if (panelCovered) {
        state.controlPanel->renderCovered(renderer);
        renderMenus();
        return;
    }
    // The menu comes before the panel and the radar, so these lie on top wherever they overlap
    // without touching its text.
    renderMenus();
    if (state.controlPanel != nullptr) state.controlPanel->render(renderer);
    if (state.radarRenderer != nullptr) state.radarRenderer->render(renderer, radarBlank);
}

void queueExplosions(SceneIndex& scene) {
    for (auto& explosion : playingState().explosions) scene.insertMoving(*explosion);
}

// Sets up one unit per pixel with the origin at the lower left. Only the model-view matrix is put
// back at the end; the projection and the scissor box stay as set here.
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

int getZoomFactor() {
    if (!variables().isSet("displayZoom")) return 1;
    const float value = variables().eval("displayZoom");
    // Catches NaN and infinity before the conversion to int, which is undefined for values that do
    // not fit.
    if (!std::isfinite(value) || value < 1.0f) return 1;
    // Fractions are cut off, so 2.9 gives 2, and 20 gives 8.
    return value > 8.0f ? 8 : static_cast<int>(value);
}

} // namespace vorlak
