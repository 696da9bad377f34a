#pragma once

/// The other players' slots of the joined game.

#include <memory>
#include <span>

namespace vorlak {

class Player;

/// The player table of the joined world, counted up to the highest slot in use; empty without a
/// world. A slot holds null while no player has it.
std::span<std::unique_ptr<Player>> remoteSlots();

} // namespace vorlak
