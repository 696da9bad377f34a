#include "vorlak/play/PlayingState.h"

#include "config/VariableDatabase.h"
#include "geometry/effects/BillboardSceneNode.h"
#include "network/ServerLink.h"
#include "render/MainView.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/DisplayDevice.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/menus/MainMenu.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/scenery/ObstacleSceneBuilder.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>

namespace vorlak {

namespace {

/// Seconds a new display mode is tried before the old one comes back.
constexpr float kVideoTrialSeconds = 10.0f;

} // namespace

PlayingState::PlayingState() = default;
PlayingState::~PlayingState() = default;

PlayingState& playingState() {
    // Never destroyed: the playing start empties it before the program ends, and nothing may run
    // after the window and the GL context are gone.
    static PlayingState* const state = new PlayingState;
    return *state;
}

DisplayDevice* getDisplay() { return playingState().display; }
MainView* currentMainView() { return playingState().mainView; }
ViewRenderer* getViewRenderer() { return playingState().renderer; }
ControlPanel* currentControlPanel() { return playingState().controlPanel; }
std::vector<std::string>& getSilenceList() { return playingState().silenceList; }

void chooseSceneIndex() {
    PlayingState& state = playingState();
    if (state.renderer == nullptr) return;
    SceneIndex* index = VariableDatabase::instance().isTrue("zbuffer") ? state.zbufferSceneIndex.get()
                                                                       : state.bspSceneIndex.get();
    state.renderer->setSceneIndex(index);
}

bool setVideoFormat(int index, bool trial) {
    PlayingState& state = playingState();
    DisplayDevice* display = state.display;
    if (display == nullptr || state.videoTrialTime != 0.0f || !display->isValidResolution(index))
        return false;
    if (index == display->getCurrentResolution()) return true;
    state.previousVideoFormat = display->getCurrentResolution();
    if (!display->setResolution(index)) return false;
    if (state.mainView != nullptr) {
        state.mainView->setFullscreen();
        state.mainView->getWindow().runResizeHooks();
        state.mainView->moveMouse();
    }
    if (trial)
        state.videoTrialTime = kVideoTrialSeconds;
    else if (state.mainView != nullptr && shouldGrabMouse())
        state.mainView->grabMouse();
    return true;
}

bool shouldGrabMouse() {
    const PlayingState& state = playingState();
    if (!state.mouseGrabOption || state.windowUnmapped) return false;
    const UserPlayer* tank = state.localTank.get();
    return tank == nullptr || !tank->isPaused() || tank->isAutoPilot();
}

void setMouseGrabOption(bool grab) { playingState().mouseGrabOption = grab; }

void addFrameCallback(void (*function)(void* data), void* data) {
    static std::uint64_t registrations = 0;
    playingState().frameCallbacks.push_back(FrameCallback{function, data, ++registrations});
}

void removeFrameCallback(void (*function)(void* data), void* data) {
    auto& callbacks = playingState().frameCallbacks;
    const auto found = std::find_if(callbacks.begin(), callbacks.end(), [&](const FrameCallback& entry) {
        return entry.function == function && entry.data == data;
    });
    if (found != callbacks.end()) callbacks.erase(found);
}

void runFrameCallbacks() {
    // A callback may add or remove callbacks, its own among them: the walk runs over the list as
    // it stood at the start, and skips a registration that has been removed meanwhile. Two
    // registrations of one function and data are told apart by their serials, so removing one of
    // them leaves the other to be called.
    const std::vector<FrameCallback> walk = playingState().frameCallbacks;
    for (const FrameCallback& entry : walk) {
        const auto& live = playingState().frameCallbacks;
        const bool stillThere = std::any_of(live.begin(), live.end(), [&](const FrameCallback& other) {
            return other.serial == entry.serial;
        });
        if (stillThere && entry.function != nullptr) entry.function(entry.data);
    }
}

void requestJoin(JoinCallback callback, void* data) {
    PlayingState& state = playingState();
    state.joinCallback = callback;
    state.joinCallbackData = data;
}

} // namespace vorlak
