#pragma once

/// The pseudo-player with id 253 that owns the shots of the world's own weapons.
///
/// It has no tank and no scene nodes. Its list of shots grows to the highest slot the server has
/// used; each shot keeps its slot, expired once it ended, until a newer shot takes it.

#include "vorlak/tanks/RemoteShotPlayer.h"

namespace vorlak {

class WorldWeaponPlayer final : public RemoteShotPlayer {
public:
    WorldWeaponPlayer();

    /// The length of the list: the highest slot used plus 1.
    int getMaxShots() const override;

    /// A world weapon's shot: it takes the slot of its id, replacing the shot there.
    void addShot(const FireRecord& record);
};

} // namespace vorlak
