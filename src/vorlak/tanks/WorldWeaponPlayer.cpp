/*
 * Stores world weapon shots in a list grown on demand: room for the shot's id is made before the
 * shot is placed.
 */
#include "vorlak/tanks/WorldWeaponPlayer.h"

namespace vorlak {

WorldWeaponPlayer::WorldWeaponPlayer()
    : RemoteShotPlayer(kWorldWeaponId, TeamId::RogueTeam, "world weapon", "", PlayerType::ComputerPlayer, 0) {
}

int WorldWeaponPlayer::getMaxShots() const { return static_cast<int>(slotCount()); }

void WorldWeaponPlayer::addShot(const FireRecord& record) {
    makeRoomFor(record.shot.shotId);
    placeShot(record);
}

} // namespace vorlak
