/*
 * Sends lines to the control panel: postPanelMessage has the line formatted and adds it under the
 * tab's number, and showMovementMode posts through it.
 */
#include "vorlak/play/MessagePosting.h"

#include "render/MainView.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/UserPlayer.h"

namespace vorlak {

void postPanelMessage(const Player* player, std::string_view text, MessageTab tab, bool highlight,
                      const char* plainColor) {
    ControlPanel* panel = playingState().controlPanel;
    // Without a panel the message is dropped, so callers need no check of their own.
    if (!panel) return;
    std::string line;
    if (player) {
        const PanelSender sender{player->getTeam(), player->getCallSign()};
        line = formatPanelMessage(&sender, text, highlight, plainColor);
    } else {
        line = formatPanelMessage(nullptr, text, highlight, plainColor);
    }
    panel->addMessage(line, static_cast<int>(tab));
}

void showMovementMode() {
    const PlayingState& state = playingState();
    // Mouse is the fallback, also without a tank or view. Keyboard driving is tested first, so it
    // wins over a joystick that is present.
    std::string_view mode = "Mouse movement";
    if (state.localTank && state.localTank->isKeyboardDriving()) {
        mode = "Keyboard movement";
    } else if (state.mainView && state.mainView->hasJoystick()) {
        mode = "Joystick movement";
    }
    postPanelMessage(nullptr, mode, MessageTab::Misc);
}

} // namespace vorlak
