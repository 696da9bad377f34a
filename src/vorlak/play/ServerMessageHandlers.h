#pragma once

/// The handlers of the server's messages that the joining code shares with the dispatcher, the
/// player-slot look-ups they all use, and the handlers of the flag and team messages.
///
/// A handler takes a reader over the payload, parses its message first and applies it second;
/// what cannot be parsed, and entries that name no player, flag, team or teleporter face of this
/// world, change nothing. Handlers that change a score say so, so that the dispatcher recomputes
/// the lead flags once.

#include "base/WireReader.h"
#include "network/Messages.h"

#include <string_view>

namespace vorlak {

class Player;

/// Whether a message changed anybody's score.
enum class ScoreChange : bool { Unchanged = false, Changed = true };

/// The slot of a player id: the user's tank, the world-weapon player, a used remote slot holding
/// a tank with that id, or none.
inline constexpr int kLocalTankSlot = -2;
inline constexpr int kNoPlayerSlot = -1;
inline constexpr int kWorldWeaponSlot = 253;
int playerSlotOf(int id);
/// A slot of the remote-player table (not the user's tank nor the world-weapon player).
bool isRemoteSlot(int slot);

/// Adds the player the server announced into its slot; with announce, the panel tells of it.
/// Null, with the fault reported, for an id outside the table or a slot already taken.
Player* addRemotePlayer(const toClient::AddPlayer& message, bool announce);

/// Whether the server may set a variable of this name: only game variables (a leading "_"), and
/// not the client's own one-run settings.
bool acceptsServerVariable(std::string_view name);
/// Sets each variable the server may set, locked against the user and not saved.
void handleSetVariables(WireReader in);

// The flags and teams ("fu", "tu", "gf", "df", "cf", "tf", "nR").
ScoreChange onFlagUpdate(WireReader in);
ScoreChange onTeamUpdate(WireReader in);
ScoreChange onFlagGrabbed(WireReader in);
ScoreChange onFlagDropped(WireReader in);
ScoreChange onFlagCaptured(WireReader in);
ScoreChange onFlagTransferred(WireReader in);
ScoreChange onNewRabbit(WireReader in);

} // namespace vorlak
