#pragma once

/// The pseudo-player with id 253 that owns the shots of the world's own weapons.
///
/// It has no tank and no scene nodes. Its list of shots grows to the highest slot the server has
/// used; each shot keeps its slot, expired once it ended, until a newer shot takes it.

#include "vorlak/tanks/Player.h"

#include <memory>
#include <vector>

namespace vorlak {

class RemoteShotInstance;

class WorldWeaponPlayer final : public Player {
public:
    WorldWeaponPlayer();
    ~WorldWeaponPlayer() override;

    /// The length of the list: the highest slot used plus 1.
    int getMaxShots() const override;
    /// The shot in the slot given by the index's low byte; null for an empty slot or one past the list.
    ShotInstance* getShot(int index) const override;
    bool finishShot(int shotId, bool hit, Vec3& position) override;

    /// A world weapon's shot: it takes the slot of its id, replacing the shot there.
    void addShot(const FireRecord& record);
    /// Moves every shot on by dt seconds.
    void updateShots(float dt);

private:
    std::vector<std::unique_ptr<RemoteShotInstance>> shots_;
};

} // namespace vorlak
