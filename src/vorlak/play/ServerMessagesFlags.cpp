// The server's messages about flags and teams: their states, grabs, drops, captures and thefts,
// the team scores and the rabbit of a rabbit chase; and the game variables the server sets.

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessageHandlers.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "vorlak/tanks/UserPlayer.h"

#include <array>
#include <string>

namespace vorlak {

namespace {

constexpr int kNewsLine = 0;
constexpr int kOwnLine = 1;

// With no heads-up display the text is dropped without an error, so the handlers need not test for
// one.
void showAlert(int line, std::string_view text, float seconds, bool warning) {
    if (HUDRenderer* hud = playingState().hudRenderer) hud->showAlert(line, text, seconds, warning);
}

void playAt(SoundEffect effect, const Vec3& position, bool important) {
    playSoundAt(effect, position.x, position.y, position.z, important);
}

/// Stores a flag's new state; false for an index this world has no flag for.
bool storeFlag(int index, const FlagRecord& record) {
    // The world must exist by now. The index comes from the message, so the null answer is what
    // keeps an unknown one from being written through. On success the whole record is replaced,
    // and true tells the caller that the index may be used further.
    FlagRecord* flag = GameWorld::getWorld()->getFlag(index);
    if (flag == nullptr) return false;
    *flag = record;
    return true;
}

} // namespace

ScoreChange onFlagUpdate(WireReader in) {
    const auto message = toClient::FlagUpdate::read(in);
    if (!message) return ScoreChange::Unchanged;
    for (std::size_t i = 0; i < message->count; ++i) {
        const toClient::FlagUpdateEntry entry = message->entry(i);
        // The record is stored before the node is placed, so the node follows the new state. An
        // unknown index skips this entry alone; the rest of the message still counts.
        if (storeFlag(entry.flagIndex, entry.flag)) GameWorld::getWorld()->placeFlagNode(entry.flagIndex);
    }
    return ScoreChange::Unchanged;
}

ScoreChange onTeamUpdate(WireReader in) {
    const auto message = toClient::TeamUpdate::read(in);
    if (!message) return ScoreChange::Unchanged;
    for (std::size_t i = 0; i < message->count; ++i) {
        const toClient::TeamUpdateEntry entry = message->entry(i);
        // Not each team need have a record here, hence the null test. The result is Changed after
        // any readable message, even one with no entries.
        if (TeamRecord* record = GameWorld::getWorld()->getTeamRecord(entry.team)) *record = entry.record;
    }
    return ScoreChange::Changed;
}

ScoreChange onFlagGrabbed(WireReader in) {
    const auto message = toClient::GrabFlag::read(in);
    // The world's record is updated before the grabber is looked up, so the flag's state stays
    // right even when the player is unknown and the handler stops below.
    if (!message || !storeFlag(message->flagIndex, message->flag)) return ScoreChange::Unchanged;
    Player* grabber = findPlayerById(message->playerId);
    if (grabber == nullptr) return ScoreChange::Unchanged;
    const FlagKind& kind = *message->flag.kind;
    grabber->setFlag(kind);

    PlayingState& state = playingState();
    UserPlayer* user = state.localTank.get();
    if (grabber == user) {
        const TankLocation location = user->getLocation();
        // The user may keep a flag only when standing on the ground or a building. Otherwise the
        // server is told of a drop at the tank's present position. Nothing is undone here: the
        // flag set above stays until a later message changes it, and the panel message below is
        // still posted.
        if (location == TankLocation::OnGround || location == TankLocation::OnBuilding) {
            playOwnSound(kind.isSticky() ? SoundEffect::StickyFlagGrab : SoundEffect::FlagGrab);
            refreshFlagHelp(kind);
        } else if (state.serverLink) {
            // A flag cannot be taken in the air.
            state.serverLink->sendFlagDropped(user->getPosition());
        }
    } else if (user != nullptr) {
        const TeamId mine = user->getTeam();
        // Somebody from another team has the user's own team flag: with the user on red, a green
        // tank taking the red flag raises the alert, a red one does not. The rabbit is left out.
        if (mine != TeamId::RabbitTeam && grabber->getTeam() != mine && kind.team == mine) {
            showAlert(kOwnLine, "Flag Alert!!!", 3.0f, true);
            playOwnSound(SoundEffect::FlagAlert);
        } else if (isTableTeam(kind.team) && kind.team != grabber->getTeam() && grabber->getTeam() == mine &&
                   hasTeamColor(mine)) {
            // A teammate took another team's flag. The sound comes from the grabber's position,
            // unlike the alert above, which plays as the user's own sound.
            showAlert(kOwnLine, "Team Grab!!!", 3.0f, false);
            playAt(SoundEffect::TeamGrab, grabber->getPosition(), false);
        }
    }
    postPanelMessage(grabber, "grabbed " + std::string(kind.name) + " flag", MessageTab::Misc);
    return ScoreChange::Unchanged;
}

ScoreChange onFlagDropped(WireReader in) {
    const auto message = toClient::DropFlag::read(in);
    if (!message || !storeFlag(message->flagIndex, message->flag)) return ScoreChange::Unchanged;
    // The flag's record is already stored at this point, so an unknown player costs only the
    // player's side of the drop.
    if (Player* player = findPlayerById(message->playerId)) onFlagLost(*player);
    return ScoreChange::Unchanged;
}

ScoreChange onFlagCaptured(WireReader in) {
    const auto message = toClient::CaptureFlag::read(in);
    if (!message) return ScoreChange::Unchanged;
    const FlagRecord* flag = GameWorld::getWorld()->getFlag(message->flagIndex);
    if (flag == nullptr) return ScoreChange::Unchanged;
    // The captured team is read from the world's own flag record, as the message gives only the
    // index. Its team field names the territory the flag was brought to.
    const TeamId captured = flag->kind->team;
    UserPlayer* user = UserPlayer::current();
    Player* capturer = findPlayerById(message->playerId);

    // An unknown capturer loses only the message and the flag change. The captured team's tanks
    // still blow up below.
    if (capturer != nullptr) {
        capturer->setFlag(Flags::Null);
        if (capturer == user) refreshFlagHelp(Flags::Null);
        // A red tank that carries the red flag to the green base "took my flag into" green
        // territory; a green tank that brings the red flag home "captured" it.
        const std::string text =
            capturer->getTeam() == captured
                ? "took my flag into " + std::string(teamName(message->team)) + " territory"
                : "captured " + std::string(teamName(captured)) + "'s flag";
        postPanelMessage(capturer, text, MessageTab::Misc);
    }

    // Losing is tested first. When a teammate carries the team's own flag away, capturer and user
    // share a team, yet the user must hear the loss and not the win.
    if (user != nullptr && user->getTeam() == captured)
        playOwnSound(SoundEffect::FlagLost);
    else if (user != nullptr && capturer != nullptr && capturer->getTeam() == user->getTeam())
        playOwnSound(SoundEffect::FlagWon);

    if (user != nullptr && user->getTeam() == captured)
        blowUpTank(*user, BlowUpReason::GotCaptured, message->playerId, nullptr);
    blowUpRobotsOfTeam(captured, BlowUpReason::GotCaptured, -1, nullptr);

    const float muzzleHeight = VariableDatabase::instance().eval(GameVariables::MuzzleHeight);
    GameWorld::getWorld()->forEachPlayer([&](Player& player) {
        // Players of the captured team who are still alive get a sound and an explosion only;
        // their status is not touched here. The sound is at the tank's position, the explosion
        // muzzleHeight above it.
        if (player.getTeam() != captured || !player.isAlive()) return;
        const Vec3& position = player.getPosition();
        playAt(SoundEffect::Explosion, position, false);
        spawnTankExplosion(position + Vec3(0.0f, 0.0f, muzzleHeight));
    });
    return ScoreChange::Changed;
}

ScoreChange onFlagTransferred(WireReader in) {
    const auto message = toClient::TransferFlag::read(in);
    if (!message || !storeFlag(message->flagIndex, message->flag)) return ScoreChange::Unchanged;
    Player* from = findPlayerById(message->fromId);
    Player* to = findPlayerById(message->toId);
    if (from == nullptr || to == nullptr) return ScoreChange::Unchanged;

    const FlagKind& kind = *message->flag.kind;
    // The giver is cleared before the taker is set. If both ids name one player, that player ends
    // up holding the flag; the other order would take it away.
    from->setFlag(Flags::Null);
    to->setFlag(kind);
    UserPlayer* user = UserPlayer::current();
    // getFlag is read after both changes, so one call serves the user as thief (the stolen flag)
    // and as victim (no flag).
    if (user != nullptr && (from == user || to == user)) refreshFlagHelp(user->getFlag());

    if (user != nullptr && isTableTeam(kind.team)) {
        const TeamId mine = user->getTeam();
        // The user's team gained another team's flag, heard from the thief's position. The branch
        // after it covers the team's own flag being stolen from a teammate.
        if (to->getTeam() == mine && kind.team != mine) {
            playAt(SoundEffect::TeamGrab, to->getPosition(), false);
        } else if (from->getTeam() == mine && kind.team == mine) {
            showAlert(kOwnLine, "Flag Alert!!!", 3.0f, true);
            playOwnSound(SoundEffect::FlagAlert);
        }
    }
    postPanelMessage(to, std::string(to->getCallSign()) + " stole " + from->getCallSign() + "'s flag",
                     MessageTab::Misc);
    return ScoreChange::Unchanged;
}

ScoreChange onNewRabbit(WireReader in) {
    const auto message = toClient::NewRabbit::read(in);
    if (!message) return ScoreChange::Unchanged;
    PlayingState& state = playingState();
    UserPlayer* user = state.localTank.get();
    Player* rabbit = findPlayerById(message->playerId);

    // Hunted marks are cleared for everybody first, so the last rabbit does not keep one. That
    // rabbit also turns rogue here, like other players who are neither observers nor the new
    // rabbit. With an unknown rabbit nobody is exempt.
    GameWorld::getWorld()->forEachPlayer([&](Player& player) {
        player.setHunted(false);
        if (&player != rabbit && player.getTeam() != TeamId::RogueTeam &&
            player.getTeam() != TeamId::ObserverTeam)
            player.changeTeam(TeamId::RogueTeam);
    });
    if (rabbit != nullptr) rabbit->changeTeam(TeamId::RabbitTeam);

    // The null test matters: with no rabbit and no local tank the two pointers would be equal, and
    // the branch would use a null user.
    if (rabbit != nullptr && rabbit == user) {
        state.localIsRabbit = true;
        // A paused user cannot serve as rabbit, so the server is asked for another and no alert is
        // shown. localIsRabbit stays set until a later message changes it.
        if (user->isPaused()) {
            if (state.serverLink) state.serverLink->sendNewRabbitRequest();
        } else {
            showAlert(kNewsLine, "You are now the rabbit.", 10.0f, false);
            playOwnSound(SoundEffect::HuntSelect);
        }
        if (state.hudRenderer) state.hudRenderer->setHuntTargetChosen(false);
    } else if (user != nullptr && user->getTeam() != TeamId::ObserverTeam) {
        user->changeTeam(TeamId::RogueTeam);
        // A dead, unpaused former rabbit keeps localIsRabbit, so shots still in flight score as
        // the rabbit's in scoreKill. onAlive sets the flag anew from the team at the next spawn.
        if (user->isPaused() || user->isAlive()) state.localIsRabbit = false;
        if (rabbit != nullptr) rabbit->setHunted(true);
        if (state.hudRenderer) state.hudRenderer->setHuntTargetChosen(true);
    }
    if (rabbit != nullptr) postPanelMessage(rabbit, "is now the rabbit", MessageTab::Misc, true);
    // Robots driven by this program are told by id, since their tanks are separate objects from
    // the copies in the player table.
    setRobotTeamsForRabbit(message->playerId);
    return ScoreChange::Unchanged;
}

// ---- variables ----------------------------------------------------------------------------

bool acceptsServerVariable(std::string_view name) {
    // These names start with an underscore like the server's variables, but stay under the
    // client's control.
    static constexpr std::array<std::string_view, 3> kClientOwn{"_window", "_multisample", "_texturereplace"};
    // The empty test must come first, as front() on an empty name is undefined. "_gravity" passes,
    // "gravity" does not.
    if (name.empty() || name.front() != '_') return false;
    for (std::string_view own : kClientOwn)
        if (name == own) return false;
    return true;
}

void handleSetVariables(WireReader in) {
    const auto message = toClient::SetVariables::read(in);
    if (!message) return;
    VariableDatabase& variables = VariableDatabase::instance();
    message->forEach([&](const toClient::Variable& variable) {
        // A refused name skips just that variable; the others in the message are still set.
        if (!acceptsServerVariable(variable.name)) return;
        // The value goes in first, then the marks that it is not persistent and belongs to the
        // server's access level. A variable sent again passes through the same three steps.
        variables.set(variable.name, variable.value, AccessLevel::Program);
        variables.setPersistent(variable.name, false);
        variables.setPermission(variable.name, AccessLevel::Server);
    });
}

} // namespace vorlak
