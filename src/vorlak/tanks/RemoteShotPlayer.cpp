/*
 * Keeps the shots fired by one player whose fire records come from the server, in a list indexed
 * by the low byte of the shot id. A derived class grows the list and places shots; lookups
 * tolerate slots that are empty or past its end.
 */
#include "vorlak/tanks/RemoteShotPlayer.h"

#include "vorlak/shots/ShotInstance.h"

namespace vorlak {

namespace {

std::size_t slotOf(std::uint16_t shotId) { return shotId & 0xffu; }

} // namespace

RemoteShotPlayer::RemoteShotPlayer(std::uint8_t id, TeamId team, std::string_view callsign,
                                   std::string_view email, PlayerType type, std::size_t slots)
    : Player(id, team, callsign, email, type), shots_(slots) {}

RemoteShotPlayer::~RemoteShotPlayer() = default;

ShotInstance* RemoteShotPlayer::getShot(int index) const {
    const auto slot = static_cast<std::size_t>(index & 0xff);
    return slot < shots_.size() ? shots_[slot].get() : nullptr;
}

bool RemoteShotPlayer::finishShot(int shotId, bool hit, Vec3& position) {
    // Masked to a byte, -1 would name slot 255, so it is turned away first.
    if (shotId == -1) return false;
    return finishSlotShot(getShot(shotId), shotId, hit, position);
}

void RemoteShotPlayer::updateShots(float dt) {
    for (auto& shot : shots_)
        if (shot) shot->update(dt);
}

void RemoteShotPlayer::makeRoomFor(std::uint16_t shotId) {
    // Grows only: id 0x0305 has slot 5, so a list of 3 becomes 6 long.
    if (slotOf(shotId) >= shots_.size()) shots_.resize(slotOf(shotId) + 1);
}

bool RemoteShotPlayer::placeShot(const FireRecord& record) {
    const std::size_t slot = slotOf(record.shot.shotId);
    if (slot >= shots_.size()) return false;
    shots_[slot] = std::make_unique<RemoteShotInstance>(record);
    return true;
}

} // namespace vorlak
