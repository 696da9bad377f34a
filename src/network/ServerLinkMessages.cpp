// The message builders of ServerLink: each fills its message and sends it.

#include "base/Timestamp.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"

namespace vorlak {

void ServerLink::sendJoinRequest(std::uint16_t playerType, TeamId team, std::string_view callsign,
                                 std::string_view email) {
    // The message is a temporary that lasts only for this statement, as do its uses of the two
    // text views.
    sendMessage(*this, toServer::Enter{playerType, team, callsign, email});
}

void ServerLink::sendSpawnRequest() { sendMessage(*this, toServer::SpawnRequest{}); }

void ServerLink::sendTankState(std::uint8_t playerId, PlayerStateRecord& state) {
    // Tested here so that a link that is down does not use up an order number.
    if (getState() != ServerLinkState::Okay) return;
    // Raised before sending, in the caller's own record: a state that comes in with order 7 is
    // sent as 8, and the next call sends 9.
    ++state.order;
    sendMessage(*this, PlayerUpdate{Timestamp::getCurrent().getSeconds(), playerId, state});
}

void ServerLink::sendShotFired(const FireRecord& shot) { sendMessage(*this, ShotBegin{shot}); }

void ServerLink::sendShotEnded(std::uint8_t shooterId, std::int16_t shotId, std::uint16_t reason) {
    sendMessage(*this, ShotEnd{shooterId, shotId, reason});
}

void ServerLink::sendKilledBy(std::uint8_t killerId, std::uint16_t reason, std::int16_t shotId) {
    // The reason comes before the shot id here, the other way round than in `ShotEnd`; the braces
    // fill the fields by position.
    sendMessage(*this, toServer::Killed{killerId, reason, shotId});
}

void ServerLink::sendFlagGrabRequest(std::uint16_t flagIndex) {
    sendMessage(*this, toServer::GrabFlag{flagIndex});
}

void ServerLink::sendFlagDropped(const Vec3& position) { sendMessage(*this, toServer::DropFlag{position}); }

void ServerLink::sendFlagCaptured(TeamId team) { sendMessage(*this, toServer::CaptureFlag{team}); }

void ServerLink::sendFlagTransfer(std::uint8_t fromId, std::uint8_t toId) {
    // Both ids have the same type, so the compiler would not notice them swapped: the giver comes
    // first, then the receiver.
    sendMessage(*this, toServer::TransferFlag{fromId, toId});
}

void ServerLink::sendTeleported(std::uint16_t faceEntered, std::uint16_t faceLeft) {
    sendMessage(*this, toServer::Teleport{faceEntered, faceLeft});
}

void ServerLink::sendNewRabbitRequest() { sendMessage(*this, toServer::NewRabbitRequest{}); }

void ServerLink::sendPauseState(bool paused) {
    // Puts the flag on the wire as exactly 1 or 0.
    sendMessage(*this, toServer::Pause{static_cast<std::uint8_t>(paused ? 1 : 0)});
}

} // namespace vorlak
