#pragma once

/// Everything the server sends, applied to the game: players coming and going, their states,
/// shots, kills, flags, teleports, scores, time and the game's end, server variables and chat.
///
/// Each message is parsed into its struct first and applied second, by one small handler per
/// message; a message that is too short changes nothing.

#include "world/Team.h"

#include <cstdint>
#include <span>

namespace vorlak {

class Player;
class UserPlayer;

/// The most messages of the user's link handled in one frame.
inline constexpr int kMaxServerMessagesPerFrame = 1000;

/// Reads the waiting messages of the user's link, up to kMaxServerMessagesPerFrame, and
/// dispatches them; drains the robots' links.
void readServerMessages();
void dispatchServerMessage(std::uint16_t code, std::uint16_t length, std::span<const std::uint8_t> payload);

/// The user's tank, the world-weapon player (253) or the remote tank with that id; else null.
Player* findPlayerById(int id);
/// The user's tank for -2, the world-weapon player for 253, else the remote player in that slot;
/// null for -1 or beyond the used slots.
Player* playerAtSlot(int slot);
/// The user's tank or the first robot with that id; else null.
UserPlayer* lookupControlledTank(int id);
/// The team of a team channel's recipient id (244 to 250); no team for any other id.
TeamId messageIdToTeam(int id);
/// The recipient id of a team's channel: 250 minus the team; 255 for no team.
int teamToMessageId(TeamId team);

} // namespace vorlak
