#pragma once

/// A player whose shots arrive from the server as fire records: another tank, or the world's own
/// weapons.
///
/// Each shot keeps the slot of its id's low byte, expired once it ended, until a newer shot of the
/// same slot takes its place; shots end by slot and salt.

#include "vorlak/tanks/Player.h"

#include <memory>
#include <vector>

namespace vorlak {

class RemoteShotInstance;

class RemoteShotPlayer : public Player {
public:
    ~RemoteShotPlayer() override;

    /// The shot in the slot given by the index's low byte; null for an empty slot or one past the list.
    ShotInstance* getShot(int index) const override;
    bool finishShot(int shotId, bool hit, Vec3& position) override;

    /// Moves every shot on by dt seconds.
    void updateShots(float dt);

protected:
    RemoteShotPlayer(std::uint8_t id, TeamId team, std::string_view callsign, std::string_view email,
                     PlayerType type, std::size_t slots);

    /// The length of the list of slots.
    std::size_t slotCount() const { return shots_.size(); }
    /// Grows the list to hold the slot of that shot id; the slot is one byte, so never past 256.
    void makeRoomFor(std::uint16_t shotId);
    /// Puts the record's shot in the slot of its id, replacing the shot there; false, and nothing
    /// changes, for a slot past the list.
    bool placeShot(const FireRecord& record);

private:
    std::vector<std::unique_ptr<RemoteShotInstance>> shots_;
};

} // namespace vorlak
