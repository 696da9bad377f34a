/*
 * Keeps the display and sounds in step with the flag a tank carries. onFlagLost takes the flag
 * from any player, and for the user's own tank it also calls refreshFlagHelp, which sets the HUD
 * and radar to suit a given flag kind.
 */
#include "config/VariableDatabase.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/UserPlayer.h"

#include <string>

namespace vorlak {

namespace {

/// The display's colour while no flag is carried.
constexpr float kPlainHud[3] = {1.0f, 0.625f, 0.125f};
constexpr float kFlagNameSeconds = 3.0f;
constexpr float kFlagHelpSeconds = 60.0f;
constexpr int kFlagAlertLine = 2;

} // namespace

void onFlagLost(Player& player) {
    const FlagKind& flag = player.getFlag();
    // A second call for the same loss ends here, so nothing is announced twice.
    if (&flag == &Flags::Null) return;

    PlayingState& state = playingState();
    if (state.localTank && &player == state.localTank.get()) {
        // A dropped Thief flag holds the tank's fire a while.
        if (&flag == &Flags::Thief)
            state.localTank->startReload(VariableDatabase::instance().eval("_thiefDropTime"));
        playOwnSound(SoundEffect::FlagDrop);
        // The display is told Flags::Null outright, as the tank still holds the old flag until the
        // last line.
        refreshFlagHelp(Flags::Null);
    }
    postPanelMessage(&player, "dropped " + std::string(flag.name) + " flag", MessageTab::Misc);
    player.setFlag(Flags::Null);
}

// Works from the kind passed in, not from the tank. An empty alert with zero seconds clears the
// flag's name.
void refreshFlagHelp(const FlagKind& flag) {
    PlayingState& state = playingState();
    HUDRenderer* hud = state.hudRenderer;
    if (hud) {
        if (&flag == &Flags::Null) {
            hud->setColor(kPlainHud[0], kPlainHud[1], kPlainHud[2]);
            hud->showAlert(kFlagAlertLine, {}, 0.0f, false);
        } else {
            const Vec3 color = flag.color();
            hud->setColor(color.x, color.y, color.z);
            hud->showAlert(kFlagAlertLine, flag.name, kFlagNameSeconds, flag.isSticky());
        }
        if (VariableDatabase::instance().isTrue("displayFlagHelp")) hud->showFlagHelp(flag, kFlagHelpSeconds);
    }
    if (state.world && state.radarRenderer) {
        state.radarRenderer->setJamming(&flag == &Flags::Jamming);
        if (hud) hud->showAltitudeTape(&flag == &Flags::Jumping || state.world->hasJumping());
    }
}

} // namespace vorlak
