/*
 * Turns typed or key-bound words into actions on the playing state. registerClientCommands puts
 * the rows of kClientCommands into the command table, which later calls a row's handler with the
 * arguments. The handlers written here check those first, then fetch the tank, HUD, panel or
 * server link from playingState() and do without, or return quietly, where one is absent. Pausing
 * and self-destructing are merely started or cancelled here: the handler sets a countdown, and the
 * frame loop runs it down and carries it out. The time command likewise leaves a clock change for
 * the frame loop to apply.
 */
#include "vorlak/play/ClientCommands.h"

#include "config/CommandTable.h"
#include "config/VariableDatabase.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "render/MainView.h"
#include "system/sound/Sound.h"
#include "vorlak/chat/OutgoingChat.h"
#include "vorlak/chat/TypedMessages.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/AlertText.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/Screenshot.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorlak {

namespace {

using Arguments = std::vector<std::string>;

/// Seconds of a self-destruct or pause countdown.
constexpr float kCountdownSeconds = 5.0f;
/// Sky seconds that "time forward" and "time backward" add to the frame's clock change.
constexpr float kTimeCommandStep = 300.0f;
/// Messages that "scrollpanel" moves the panel by.
constexpr int kScrollStep = 2;
constexpr int kScrollRelative = 1;

// Heads-up alert lines.
constexpr int kNewsLine = 0;
constexpr int kSituationLine = 1;

// Borrowed from the playing state, which keeps ownership; null while no game is joined, so callers
// test it first.
UserPlayer* userTank() { return playingState().localTank.get(); }

bool isObserver(const Player& tank) { return tank.getTeam() == TeamId::ObserverTeam; }

void alert(int line, std::string_view text, float seconds, bool warning) {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(line, text, seconds, warning);
}

// Called when the user takes the tank back, on resuming or on ending the autopilot;
// shouldGrabMouse decides whether the pointer is confined at all.
void grabMouseIfWanted() {
    MainView* view = playingState().mainView;
    if (view && shouldGrabMouse()) view->grabMouse();
}

/// A countdown's alert with the whole seconds it shows.
std::string countdownText(std::string_view text, float countdown) {
    // Adding 0.99 before the cut rounds up nearly every fraction: 5.0 gives 5.99 and shows 5, and
    // 4.5 gives 5.49 and also shows 5. The frame loop rounds the same way, so the first alert
    // agrees with those that follow.
    return countdownAlert(text, static_cast<int>(countdown + 0.99f));
}

std::string fireCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: fire";
    UserPlayer* tank = userTank();
    // The fire key must still count as held, and a dead tank or an observer gets no shot. Repeated
    // fire with the machine gun flag comes from driveUserTank in the frame loop, not from here.
    if (playingState().fireHeld && tank && tank->isAlive() && !isObserver(*tank)) tank->fire();
    return {};
}

std::string jumpCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: jump";
    if (UserPlayer* tank = userTank()) tank->jump();
    return {};
}

// Decides whether the user may let go of the flag now. Flag kinds are compared by address, since
// each kind is a single shared object.
bool mayDropFlag(const UserPlayer& tank) {
    const FlagKind& flag = tank.getFlag();
    // No flag, a paused tank or a sticky flag rules a drop out at once; the two tests below depend
    // on what the tank is doing with the flag.
    if (&flag == &Flags::Null || tank.isPaused() || flag.isSticky()) return false;
    if (&flag == &Flags::PhantomZone && tank.isFlagActive()) return false;
    if (&flag == &Flags::OscillationOverthruster && tank.getLocation() == TankLocation::InBuilding)
        return false;
    return true;
}

std::string dropCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: drop";
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (!tank || !mayDropFlag(*tank)) return {};
    // The server hears of the drop, with the place, before onFlagLost replaces the tank's flag by
    // Flags::Null. Without a link the flag is still taken off locally.
    if (state.serverLink) state.serverLink->sendFlagDropped(tank->getPosition());
    onFlagLost(*tank);
    return {};
}

std::string identifyCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: identify";
    const UserPlayer* tank = userTank();
    if (tank && tank->isAlive() && !tank->isPaused()) identifyOrLockOn();
    return {};
}

// Asks the server for a respawn. The tank must be dead and its explosion over, the game still
// running, and no earlier request pending.
std::string restartCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: restart";
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    if (!tank || state.gameOver || tank->isSpawnRequested() || isObserver(*tank)) return {};
    if (tank->isAlive() || tank->isExploding() || !state.serverLink) return {};
    state.serverLink->sendSpawnRequest();
    // Marks the request as pending, so that pressing the key again does not send a second one.
    tank->setSpawnRequested(true);
    return {};
}

// Works as a switch: the first call starts five seconds, and a call while they run cancels them.
// Whether the tank is alive is not asked here, because runDestructCountdown drops the countdown of
// a dead tank on its next pass.
std::string destructCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: destruct";
    PlayingState& state = playingState();
    if (!state.localTank) return {};
    if (state.destructCountdown > 0.0f) {
        state.destructCountdown = 0.0f;
        alert(kSituationLine, "Self Destruct cancelled", 1.5f, true);
    } else {
        state.destructCountdown = kCountdownSeconds;
        alert(kSituationLine, countdownText("Self Destructing in %d", state.destructCountdown), 1.0f, false);
    }
    return {};
}

// Undoes what pauseTankNow in the frame loop did: the pause itself, the silenced effects and the
// released mouse.
void resumeFromPause(PlayingState& state, UserPlayer& tank) {
    tank.setPause(false);
    postPanelMessage(nullptr, "Resumed", MessageTab::Misc);
    // A value of -1 means that no volume is stored. Resetting it after the restore lets the next
    // pause store the volume afresh.
    if (state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }
    grabMouseIfWanted();
}

// Chooses among three cases: a paused tank resumes at once, a running countdown is cancelled, and
// otherwise a countdown starts if the tank stands somewhere it may pause.
std::string pauseCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: pause";
    PlayingState& state = playingState();
    UserPlayer* tank = state.localTank.get();
    // A pause that came from minimising the window is not the user's to toggle, and a tank on
    // autopilot is not paused by hand.
    if (state.pausedByUnmap || !tank || !tank->isAlive() || tank->isAutoPilot()) return {};

    if (tank->isPaused()) {
        resumeFromPause(state, *tank);
    } else if (state.pauseCountdown > 0.0f) {
        state.pauseCountdown = 0.0f;
        alert(kSituationLine, "Pause cancelled", 1.5f, true);
    } else {
        // The place is tested here to refuse early, and again by runPauseCountdown when the time
        // is up, since the tank can drive or jump in between.
        switch (tank->getLocation()) {
        case TankLocation::InBuilding:
            alert(kSituationLine, "Can't pause while inside a building", 1.0f, false);
            break;
        case TankLocation::InAir:
            alert(kSituationLine, "Can't pause when you are in the air", 1.0f, false);
            break;
        case TankLocation::OnGround:
        case TankLocation::OnBuilding:
            state.pauseCountdown = kCountdownSeconds;
            alert(kSituationLine, countdownText("Pausing in %d", state.pauseCountdown), 1.0f, false);
            break;
        default:
            alert(kSituationLine, "Unable to pause right now", 1.0f, false);
            break;
        }
    }
    return {};
}

// Switches the autopilot and tells all players in chat. The mouse is released while the program
// drives, and taken again, if wanted, when the user does.
std::string autopilotCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: autopilot";
    UserPlayer* tank = userTank();
    if (!tank || isObserver(*tank)) return {};
    std::string announcement;
    if (tank->isAutoPilot()) {
        tank->setAutoPilot(false);
        alert(kNewsLine, "autopilot disabled", 1.0f, true);
        announcement = "[ROGER] Releasing Controls of ";
        grabMouseIfWanted();
    } else {
        tank->setAutoPilot(true);
        alert(kNewsLine, "autopilot enabled", 1.0f, true);
        announcement = "[ROGER] Taking Controls of ";
        if (MainView* view = playingState().mainView) view->ungrabMouse();
    }
    announcement += tank->getCallSign();
    sendChatMessage(kAllPlayersId, announcement);
    return {};
}

// The typed line takes the keyboard only while a game is joined: without a tank no key could
// reach it, and it would stay open until the next game.
std::string silenceCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: silence";
    if (!userTank()) return {};
    openSilenceLine();
    return {};
}

std::string serverCommandCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: servercommand";
    if (!userTank()) return {};
    openServerCommandLine();
    return {};
}

std::string huntCommand(const Arguments& arguments) {
    if (!arguments.empty()) return "usage: hunt";
    HUDRenderer* hud = playingState().hudRenderer;
    if (!hud) return {};
    // With a target already chosen the command just gives it up: no sound is played and the hunt
    // mode is not toggled.
    if (hud->hasHuntTarget()) {
        hud->setHuntTargetChosen(false);
        return {};
    }
    playOwnSound(SoundEffect::Hunt);
    hud->setHuntMode(!hud->isHuntMode());
    // The choice starts again from the top of the list each time the mode is switched.
    hud->setHuntCursor(0);
    // The hunted player is chosen on the score sheet, so it must be shown.
    VariableDatabase& variables = VariableDatabase::instance();
    if (!variables.isTrue("displayScore")) variables.set("displayScore", "1", AccessLevel::Program);
    return {};
}

/// The first remote player in the table, for a chat line that has no recipient yet.
Player* firstRemotePlayer() {
    GameWorld* world = playingState().world.get();
    if (!world) return nullptr;
    const auto players = world->getPlayers();
    // The slot count and the table's size are separate figures, so the smaller bounds the loop and
    // the index stays inside the table.
    const int count = std::min(world->playerSlotCount(), static_cast<int>(players.size()));
    for (int slot = 0; slot < count; ++slot) {
        if (players[static_cast<std::size_t>(slot)]) return players[static_cast<std::size_t>(slot)].get();
    }
    return nullptr;
}

// Opens the chat line with a recipient and a prompt; the text is typed and sent afterwards. The
// word is checked before the tank, so a wrong one gives the usage text even outside a game.
std::string sendCommand(const Arguments& arguments) {
    static constexpr std::string_view kUsage = "usage: send {all|team|nemesis|recipient}";
    if (arguments.size() != 1) return std::string(kUsage);
    const std::string& to = arguments[0];
    if (to != "all" && to != "team" && to != "nemesis" && to != "recipient") return std::string(kUsage);
    UserPlayer* tank = userTank();
    if (!tank) return {};

    int recipient = kAllPlayersId;
    std::string prompt;
    if (to == "all") {
        prompt = "Send to all: ";
    } else if (to == "team") {
        recipient = teamToMessageId(tank->getTeam());
        prompt = "Send to teammates: ";
    } else if (to == "nemesis") {
        // The nemesis may have left or not exist yet; then no line is opened.
        const Player* nemesis = knownPlayer(tank->getNemesis());
        if (!nemesis) return {};
        recipient = nemesis->getId();
        prompt = std::string("Send to ") + nemesis->getCallSign() + ": ";
    } else {
        // A recipient chosen earlier is kept while that player can still be found, and otherwise
        // the first remote player takes the place.
        if (!knownPlayer(tank->getRecipient())) tank->chooseRecipient(firstRemotePlayer());
        if (const Player* chosen = knownPlayer(tank->getRecipient())) {
            recipient = chosen->getId();
            prompt = std::string("Send to ") + chosen->getCallSign() + ": ";
        }
    }
    openChatLine(static_cast<std::uint8_t>(recipient), prompt);
    return {};
}

std::string timeCommand(const Arguments& arguments) {
    if (arguments.size() == 1 && arguments[0] == "forward") {
        // Steps add up within a pass, so two commands give 600. The frame loop clears the sum
        // before it takes the next pass's window events.
        playingState().clockAdjust += kTimeCommandStep;
    } else if (arguments.size() == 1 && arguments[0] == "backward") {
        playingState().clockAdjust -= kTimeCommandStep;
    } else {
        return "usage: time {forward|backward}";
    }
    return {};
}

std::string scrollPanelCommand(const Arguments& arguments) {
    int amount = 0;
    if (arguments.size() == 1 && arguments[0] == "up") {
        amount = kScrollStep;
    } else if (arguments.size() == 1 && arguments[0] == "down") {
        amount = -kScrollStep;
    } else {
        return "usage: scrollpanel {up|down}\n";
    }
    if (ControlPanel* panel = playingState().controlPanel) panel->scrollMessages(amount, kScrollRelative);
    return {};
}

// The position of the word in kTabs is the tab number handed to the panel, so "server" selects tab
// 2. Reordering the words would select other tabs.
std::string messagePanelCommand(const Arguments& arguments) {
    static constexpr std::array<std::string_view, 4> kTabs{"all", "chat", "server", "misc"};
    // The argument count is part of the loop's condition: with none or several the loop does not
    // run, and the usage text is returned.
    for (std::size_t tab = 0; arguments.size() == 1 && tab < kTabs.size(); ++tab) {
        if (arguments[0] != kTabs[tab]) continue;
        if (ControlPanel* panel = playingState().controlPanel) panel->setMessageTab(static_cast<int>(tab));
        return {};
    }
    return "usage: messagepanel {all|chat|server|misc}";
}

using Handler = std::string (*)(const Arguments& arguments);

// The views refer to string literals, which live as long as the program, so a row owns nothing.
struct ClientCommand {
    std::string_view name;
    Handler handler;
    std::string_view help;
};

// A new command needs a handler and a row here; registration walks the whole array.
const std::array kClientCommands{
    ClientCommand{"fire", fireCommand, "fire:  fire a shot"},
    ClientCommand{"jump", jumpCommand, "jump:  make player jump"},
    ClientCommand{"drop", dropCommand, "drop:  drop the current flag"},
    ClientCommand{"identify", identifyCommand, "identify:  identify/lock-on-to player in view"},
    ClientCommand{"restart", restartCommand, "restart:  restart playing"},
    ClientCommand{"destruct", destructCommand, "destruct:  self destruct"},
    ClientCommand{"pause", pauseCommand, "pause:  pause/resume"},
    ClientCommand{"send", sendCommand, "send {all|team|nemesis|recipient}:  start composing a message"},
    ClientCommand{"screenshot", screenshotCommand, "screenshot:  take a screenshot"},
    ClientCommand{"time", timeCommand, "time {forward|backward}:  adjust the current time"},
    ClientCommand{"roam", roamCommand, "roam {rotate|translate|zoom|cycle} <args>:  roam around"},
    ClientCommand{"silence", silenceCommand, "silence:  silence/unsilence a player"},
    ClientCommand{"servercommand", serverCommandCommand, "servercommand:  quick admin"},
    ClientCommand{"scrollpanel", scrollPanelCommand, "scrollpanel {up|down}:  scroll message panel"},
    ClientCommand{"hunt", huntCommand, "hunt:  hunt a specific player"},
    ClientCommand{"autopilot", autopilotCommand, "autopilot:  set/unset autopilot bot code"},
    ClientCommand{"messagepanel", messagePanelCommand,
                  "messagespanel {all|chat|server|misc}:  set message tab"},
};

} // namespace

void registerClientCommands() {
    CommandTable& table = CommandTable::instance();
    for (const ClientCommand& command : kClientCommands) {
        // Copied out so that the stored function holds the plain pointer and not a reference to
        // the loop's row.
        const Handler handler = command.handler;
        table.add(
            std::string(command.name),
            [handler](const std::string&, const std::vector<std::string>& arguments) {
                return handler(arguments);
            },
            std::string(command.help));
    }
}

} // namespace vorlak
