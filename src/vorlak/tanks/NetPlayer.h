#pragma once

/// The tank of another player, a person or another program's robot, as the server relays it.
///
/// It moves by dead reckoning from the states that arrive, and its shots are made from the fire
/// records that arrive. Each shot keeps its slot, expired once it ended, until a newer shot of the
/// same slot takes its place.

#include "vorlak/tanks/RemoteShotPlayer.h"

namespace vorlak {

class NetPlayer final : public RemoteShotPlayer {
public:
    /// Room for the current world's shots per player.
    NetPlayer(std::uint8_t id, TeamId team, std::string_view callsign, std::string_view email,
              PlayerType type);

    /// A shot this tank fired: it takes the slot of its id, replacing the shot there, and the tank
    /// is put where it fired from. A slot beyond the tank's shots drops the record.
    void addShot(const FireRecord& record);
};

} // namespace vorlak
