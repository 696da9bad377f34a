/*
 * Takes messages from the server link, hands each to its handler, and translates between player
 * ids, slots and tanks for the handlers. readServerMessages reads one message at a time and passes
 * it to dispatchServerMessage, which finds the handler by code and recomputes the lead flags if a
 * score changed. The handlers and the read loop share the playing state, whose serverError flag
 * ends the reading.
 */
#include "vorlak/play/ServerMessages.h"

#include "config/ErrorReporting.h"
#include "network/ServerLink.h"
#include "vorlak/chat/ChatReception.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessageHandlers.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <algorithm>
#include <array>

namespace vorlak {

// Handlers of the players' messages, in ServerMessagesPlayers.cpp.
ScoreChange onAddPlayer(WireReader in);
ScoreChange onRemovePlayer(WireReader in);
ScoreChange onAlive(WireReader in);
ScoreChange onKilled(WireReader in);
ScoreChange onPlayerUpdate(WireReader in);
ScoreChange onShotBegin(WireReader in);
ScoreChange onShotEnd(WireReader in);
ScoreChange onGuidedMissile(WireReader in);
ScoreChange onScore(WireReader in);
ScoreChange onTeleport(WireReader in);
ScoreChange onTimeUpdate(WireReader in);
ScoreChange onScoreOver(WireReader in);

namespace {

// The payload goes unread: the arrival of the message is all that the link is told.
ScoreChange onUdpFromServer(WireReader) {
    if (ServerLink* link = playingState().serverLink.get()) link->onUdpFromServer();
    return ScoreChange::Unchanged;
}

ScoreChange onServerGotUdp(WireReader) {
    if (ServerLink* link = playingState().serverLink.get()) link->onServerGotUdp();
    return ScoreChange::Unchanged;
}

ScoreChange onSuperKill(WireReader) {
    reportError("Server forced a disconnect");
    // Also ends the loop in readServerMessages, so messages behind this one are not handled in
    // that call.
    playingState().serverError = true;
    return ScoreChange::Unchanged;
}

ScoreChange onLagPing(WireReader in) {
    const auto message = LagPing::read(in);
    if (!message) return ScoreChange::Unchanged;
    // The ping's two bytes go back just as they came, under the same code.
    if (ServerLink* link = playingState().serverLink.get())
        link->send(toWire(MessageCode::LagPing), std::span<const std::uint8_t>(message->bytes, 2));
    return ScoreChange::Unchanged;
}

ScoreChange onSetVariables(WireReader in) {
    handleSetVariables(in);
    return ScoreChange::Unchanged;
}

ScoreChange onChat(WireReader in) {
    handleChatMessage(in);
    return ScoreChange::Unchanged;
}

/// Sound and video messages are accepted and ignored.
ScoreChange ignore(WireReader) { return ScoreChange::Unchanged; }

struct MessageHandler {
    MessageCode code;
    ScoreChange (*handle)(WireReader in);
};

// Searched from the top, and the first row with the code wins, so a second row for the same code
// would not run. A code without a row is dropped silently.
constexpr std::array kHandlers{
    MessageHandler{MessageCode::UdpLinkRequest, onUdpFromServer},
    MessageHandler{MessageCode::UdpLinkEstablished, onServerGotUdp},
    MessageHandler{MessageCode::SuperKill, onSuperKill},
    MessageHandler{MessageCode::TimeUpdate, onTimeUpdate},
    MessageHandler{MessageCode::ScoreOver, onScoreOver},
    MessageHandler{MessageCode::AddPlayer, onAddPlayer},
    MessageHandler{MessageCode::RemovePlayer, onRemovePlayer},
    MessageHandler{MessageCode::FlagUpdate, onFlagUpdate},
    MessageHandler{MessageCode::TeamUpdate, onTeamUpdate},
    MessageHandler{MessageCode::Alive, onAlive},
    MessageHandler{MessageCode::Killed, onKilled},
    MessageHandler{MessageCode::GrabFlag, onFlagGrabbed},
    MessageHandler{MessageCode::DropFlag, onFlagDropped},
    MessageHandler{MessageCode::CaptureFlag, onFlagCaptured},
    MessageHandler{MessageCode::NewRabbit, onNewRabbit},
    MessageHandler{MessageCode::ShotBegin, onShotBegin},
    MessageHandler{MessageCode::ShotEnd, onShotEnd},
    MessageHandler{MessageCode::Score, onScore},
    MessageHandler{MessageCode::SetVariables, onSetVariables},
    MessageHandler{MessageCode::Teleport, onTeleport},
    MessageHandler{MessageCode::TransferFlag, onFlagTransferred},
    MessageHandler{MessageCode::GuidedMissile, onGuidedMissile},
    MessageHandler{MessageCode::LagPing, onLagPing},
    MessageHandler{MessageCode::PlayerUpdate, onPlayerUpdate},
    MessageHandler{MessageCode::Audio, ignore},
    MessageHandler{MessageCode::Video, ignore},
    MessageHandler{MessageCode::Message, onChat},
};

} // namespace

void readServerMessages() {
    PlayingState& state = playingState();
    // Kept for comparison at each turn of the loop: should a handler replace or drop the link, the
    // loop stops before it reads through a pointer that may no longer be valid.
    ServerLink* link = state.serverLink.get();
    if (link == nullptr) return;
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
    // Keeps this value if the loop does not run at all, as when serverError is already set, so
    // that no read failure is reported then.
    int result = ReadNothing;
    // A server that sends faster than the messages are handled must not hold the frame for good:
    // what is left waits in the link for the next frame.
    for (int handled = 0;
         handled < kMaxServerMessagesPerFrame && !state.serverError && state.serverLink.get() == link;
         ++handled) {
        std::uint16_t code = 0, length = 0;
        result = link->read(code, length, buffer, 0);
        if (result != ReadMessage) break;
        // The payload is a view into the buffer, which the next read overwrites; a handler has to
        // copy whatever it wants to keep.
        dispatchServerMessage(code, length, std::span<const std::uint8_t>(buffer.data(), length));
    }
    // Messages read before the failure have already been applied; the robots' links are not
    // drained in this call.
    if (result == ReadFailed) {
        reportError("Server communication error");
        state.serverError = true;
        return;
    }
    drainRobotLinks();
}

void dispatchServerMessage(std::uint16_t code, std::uint16_t length, std::span<const std::uint8_t> payload) {
    // Nothing is applied without a joined game: every handler needs the world and the tank.
    if (GameWorld::getWorld() == nullptr || UserPlayer::current() == nullptr) return;
    // The smaller of the two sizes counts: a length of 20 with 12 bytes of payload gives the
    // handler 12 bytes to parse.
    WireReader in(payload.first(std::min<std::size_t>(length, payload.size())));
    for (const MessageHandler& handler : kHandlers) {
        if (toWire(handler.code) != code) continue;
        if (handler.handle(in) == ScoreChange::Changed) updateLeaderFlags();
        return;
    }
}

// ---- look-ups -----------------------------------------------------------------------------

int playerSlotOf(int id) {
    // Tested before the table, so the user's own id gives -2 even when it lies within the table's
    // range.
    const UserPlayer* tank = UserPlayer::current();
    if (tank != nullptr && id == tank->getId()) return kLocalTankSlot;
    if (id == kWorldWeaponId) return kWorldWeaponSlot;
    GameWorld* world = GameWorld::getWorld();
    if (world == nullptr || id < 0 || id >= world->playerSlotCount()) return kNoPlayerSlot;
    const auto* slot = world->getPlayerSlot(id);
    // The tank must also carry the id asked for; an empty slot or a tank with another id counts as
    // no player.
    if (slot == nullptr || !*slot || (*slot)->getId() != id) return kNoPlayerSlot;
    return id;
}

// The values -2 and -1 fail the first test and 253 the second. The table is not consulted, so a
// slot that passes may still be empty or out of range.
bool isRemoteSlot(int slot) { return slot >= 0 && slot != kWorldWeaponSlot; }

// Turns a slot from playerSlotOf back into its tank. A slot within the used range can still be
// empty, so callers have to expect null there too.
Player* playerAtSlot(int slot) {
    if (slot == kLocalTankSlot) return UserPlayer::current();
    GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) return nullptr;
    if (slot == kWorldWeaponSlot) return &world->worldWeaponPlayer();
    if (slot < 0 || slot >= world->playerSlotCount()) return nullptr;
    const auto* entry = world->getPlayerSlot(slot);
    return entry != nullptr ? entry->get() : nullptr;
}

Player* findPlayerById(int id) {
    const int slot = playerSlotOf(id);
    // The slot decides which kind of player is meant, so the order of the tests in playerSlotOf
    // holds here as well.
    return slot == kNoPlayerSlot ? nullptr : playerAtSlot(slot);
}

UserPlayer* lookupControlledTank(int id) {
    UserPlayer* tank = UserPlayer::current();
    // The user's tank comes before the robots if both have the id.
    if (tank != nullptr && tank->getId() == id) return tank;
    return findRobot(id);
}

TeamId messageIdToTeam(int id) {
    // Ids run opposite to team numbers: 250 is team 0 and 244 is team 6.
    if (id >= 244 && id <= 250) return teamFromNumber(250 - id);
    return TeamId::NoTeam;
}

int teamToMessageId(TeamId team) {
    if (!isTableTeam(team)) return kNoPlayerId;
    // Mirrors messageIdToTeam: index 2 gives 248, which that function reads as team number 2.
    return 250 - teamIndex(team);
}

} // namespace vorlak
