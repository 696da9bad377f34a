// The user's tank's shots: firing into a free slot, ending a shot by its id, the hit test against
// any player's shots, and the per-frame work of reloading, pausing and the bad flag's clock.

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "system/sound/Sound.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/UserPlayer.h"

namespace vorlak {

namespace {

bool isSelfDamaging(const FlagKind& flag) { return &flag == &Flags::ShockWave || &flag == &Flags::Thief; }

SoundEffect firingSound(const FlagKind& flag) {
    if (&flag == &Flags::ShockWave) return SoundEffect::Shock;
    if (&flag == &Flags::Laser) return SoundEffect::Laser;
    if (&flag == &Flags::GuidedMissile) return SoundEffect::Missile;
    if (&flag == &Flags::Thief) return SoundEffect::Thief;
    return SoundEffect::Fire;
}

} // namespace

ShotInstance* UserPlayer::getShot(int index) const {
    const auto slot = static_cast<std::size_t>(index & 0xff);
    return slot < shots_.size() ? shots_[slot].get() : nullptr;
}

bool UserPlayer::fire() {
    if (firingStatus_ != FiringStatus::Ready) return false;
    std::size_t slot = 0;
    while (slot < shots_.size() && shots_[slot]) ++slot;
    if (slot == shots_.size()) return false;
    if (!isAlive() || isPaused() || location_ == TankLocation::InBuilding || isZoned()) return false;

    const int shotId = static_cast<int>(slot) + nextShotSalt();
    FireRecord record = makeFireRecord(*this, static_cast<std::uint16_t>(shotId));
    record.shot.team = getTeam();
    if (&getFlag() == &Flags::ShockWave) {
        record.shot.position = getPosition();
        record.shot.velocity = Vec3(0.0f, 0.0f, 0.0f);
    } else {
        record.shot.velocity.z = 0.0f;
    }
    // The shot may change its own copy at once; the record goes out as it was made, and every
    // receiver makes the same changes.
    shots_[slot] = std::make_unique<LocalShotInstance>(record);
    if (link_) link_->sendShotFired(record);
    if (playsSounds_) playOwnSound(firingSound(getFlag()));
    return true;
}

bool UserPlayer::finishShot(int shotId, bool hit, Vec3& position) {
    if (shotId == -1) return false;
    const auto slot = static_cast<std::size_t>(shotId & 0xff);
    if (slot >= shots_.size() || !shots_[slot]) return false;
    LocalShotInstance& shot = *shots_[slot];
    if (shot.isExpired() || shot.isExpiring()) return false;
    // A salt that differs names an earlier shot from the same slot.
    if (((shotId >> 8) & 0x7f) != ((shot.getShotId() >> 8) & 0x7f)) return false;
    if (hit && !shot.endsOnHit()) return false;
    position = shot.getPosition();
    shot.setExpired();
    return true;
}

bool UserPlayer::checkHit(const Player& source, const ShotInstance*& shot, float& time) const {
    if (source.isPaused()) return false;
    const bool zoned = isZoned();
    const bool cloaked = &getFlag() == &Flags::Cloaking;
    bool hit = false;
    for (int slot = 0; slot < source.getMaxShots(); ++slot) {
        const ShotInstance* candidate = source.getShot(slot);
        if (!candidate || candidate->isExpired()) continue;
        const FlagKind& kind = candidate->getFlag();
        if (&source == this && isSelfDamaging(kind)) continue;
        if (zoned && &kind != &Flags::SuperBullet && &kind != &Flags::ShockWave) continue;
        if (cloaked && &kind == &Flags::Laser) continue;

        Vec3 where(0.0f, 0.0f, 0.0f);
        const float t = candidate->checkHit(*this, where);
        if (!(t < time)) continue;
        // Half inside a wall or teleporter, only the part on this side of its plane is hit.
        if (isCrossingWall()) {
            const float side = crossingPlane_.x * where.x + crossingPlane_.y * where.y +
                               crossingPlane_.z * where.z + crossingPlane_.w;
            if (side < 0.0f) continue;
        }
        shot = candidate;
        time = t;
        hit = true;
    }
    return hit;
}

void UserPlayer::stepFrame(float dt) {
    // A paused tank keeps its shots' slots, and drops its flag once the pause has lasted long
    // enough; that happens once a pause.
    if (isPaused()) {
        for (auto& shot : shots_)
            if (shot) shot->extendReload(dt);
        const Timestamp now = Timestamp::getCurrent();
        if (!pauseClockRunning_) {
            pauseClockRunning_ = true;
            pauseStart_ = now;
        } else if (now - pauseStart_ > VariableDatabase::instance().eval(GameVariables::PauseDropTime)) {
            dropFlag();
            pauseStart_ = Timestamp::getMaxTime();
        }
    } else {
        pauseClockRunning_ = false;
    }

    for (auto& shot : shots_) {
        if (!shot || !shot->isReloaded()) continue;
        if (!shot->isExpired()) shot->setExpired();
        shot.reset();
    }

    bool anyLive = false;
    for (auto& shot : shots_) {
        if (!shot) continue;
        shot->update(dt);
        if (!shot->isExpired()) anyLive = true;
    }
    if (anyShotLive_ && !anyLive) target_ = nullptr;
    anyShotLive_ = anyLive;

    const GameWorld* world = GameWorld::getWorld();
    if (!isPaused() && dt > 0.0f && world && world->hasFlagDropTime() && getFlag().isSticky() &&
        flagTimeLeft_ > 0.0f) {
        flagTimeLeft_ -= dt;
        if (flagTimeLeft_ <= 0.0f) {
            flagTimeLeft_ = 0.0f;
            dropFlag();
        }
    }
}

} // namespace vorlak
