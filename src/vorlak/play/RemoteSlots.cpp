/*
 * Cuts the joined world's player table down to the slots in use; the min and max keep a negative
 * or oversized count from reaching past it.
 */
#include "vorlak/play/RemoteSlots.h"

#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/Player.h"

#include <algorithm>

namespace vorlak {

std::span<std::unique_ptr<Player>> remoteSlots() {
    GameWorld* world = playingState().world.get();
    if (!world) return {};
    const auto players = world->getPlayers();
    const auto count = static_cast<std::size_t>(std::max(0, world->playerSlotCount()));
    return players.first(std::min(count, players.size()));
}

} // namespace vorlak
