#include "vorlak/tanks/WorldWeaponPlayer.h"

#include "vorlak/shots/ShotInstance.h"

namespace vorlak {

WorldWeaponPlayer::WorldWeaponPlayer()
    : Player(kWorldWeaponId, TeamId::RogueTeam, "world weapon", "", PlayerType::ComputerPlayer) {}

WorldWeaponPlayer::~WorldWeaponPlayer() = default;

int WorldWeaponPlayer::getMaxShots() const { return static_cast<int>(shots_.size()); }

ShotInstance* WorldWeaponPlayer::getShot(int index) const {
    const auto slot = static_cast<std::size_t>(index & 0xff);
    return slot < shots_.size() ? shots_[slot].get() : nullptr;
}

bool WorldWeaponPlayer::finishShot(int shotId, bool hit, Vec3& position) {
    if (shotId == -1) return false;
    return finishSlotShot(getShot(shotId), shotId, hit, position);
}

void WorldWeaponPlayer::addShot(const FireRecord& record) {
    // The slot is one byte, so the list never outgrows 256 entries.
    const std::size_t slot = record.shot.shotId & 0xffu;
    if (slot >= shots_.size()) shots_.resize(slot + 1);
    shots_[slot] = std::make_unique<RemoteShotInstance>(record);
}

void WorldWeaponPlayer::updateShots(float dt) {
    for (auto& shot : shots_)
        if (shot) shot->update(dt);
}

} // namespace vorlak
