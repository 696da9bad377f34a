/*
 * Keeps the state of one shot and hands flight, hits, drawing and network messages to the strategy
 * it owns. stepFrame drives the life cycle from live through expiring to expired, while the
 * strategy changes the shot's record and flags through the shot itself. The clock runs on after
 * expiry because reloading is measured with it.
 */
#include "vorlak/shots/ShotInstance.h"

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "vorlak/shots/ShotPath.h"
#include "vorlak/tanks/Player.h"

#include <cmath>

namespace vorlak {

namespace {

/// The slot and the salt of a shot id; the top bit is not part of either.
constexpr std::uint16_t kSlotAndSalt = 0x7fff;

} // namespace

FireRecord makeFireRecord(const Player& tank, std::uint16_t shotId) {
    auto& variables = VariableDatabase::instance();
    const float shotSpeed = variables.eval(GameVariables::ShotSpeed);
    const Vec3& forward = tank.getForward();
    const Vec3& velocity = tank.getVelocity();

    FireRecord record;
    record.shot.playerId = tank.getId();
    record.shot.shotId = shotId;
    record.shot.position = tank.getMuzzle();
    // With a shot speed of 100 and a tank driving forward at 25, the shot leaves at 125.
    record.shot.velocity = Vec3(shotSpeed * forward.x + velocity.x, shotSpeed * forward.y + velocity.y,
                                shotSpeed * forward.z + velocity.z);
    record.shot.dt = 0.0f;
    record.flag = &tank.getFlag();
    record.lifetime = variables.eval(GameVariables::ReloadTime);
    return record;
}

ShotInstance::ShotInstance(const FireRecord& record)
    : record_(record), reloadTime_(VariableDatabase::instance().eval(GameVariables::ReloadTime)),
      startTime_(Timestamp::getTick()), currentTime_(Timestamp::getTick()) {
    // getFlag dereferences this pointer, so it must be set before the strategy is made.
    if (!record_.flag) record_.flag = &Flags::Null;
    // Strategy constructors read and change the record and reload time through this shot, so all
    // other fields must be ready. strategy_ is still null while they run, so they must not call
    // setExpired.
    strategy_ = makeShotStrategy(*this);
}

ShotInstance::~ShotInstance() = default;

void ShotInstance::stepFrame(float dt) {
    // Advances even for an expired shot; otherwise one that ended early would never count as
    // reloaded.
    currentTime_ += dt;
    if (expired_) return;
    if (expiring_)
        setExpired();
    else
        strategy_->update(dt);
}

void ShotInstance::setExpired() {
    expiring_ = true;
    expired_ = true;
    strategy_->expire();
}

// Measured from firing, not from the end of the flight.
bool ShotInstance::isReloaded() const { return currentTime_ - startTime_ >= reloadTime_; }

float ShotInstance::checkHit(const ControlledPlayer& tank, Vec3& position) const {
    return strategy_->checkHit(tank, position);
}

bool ShotInstance::endsOnHit() const { return strategy_->endsOnHit(); }

void ShotInstance::addToScene(SceneIndex& scene, bool colorblind) {
    strategy_->addToScene(scene, colorblind);
}

void ShotInstance::drawOnRadar() const {
    if (!expired_) strategy_->drawOnRadar();
}

void ShotInstance::readUpdate(const ShotUpdateRecord& update, std::uint16_t code,
                              std::span<const std::uint8_t> bytes) {
    // A late update of an earlier shot in this slot, or one that would stop the shot or put it
    // nowhere, changes nothing.
    if ((update.shotId & kSlotAndSalt) != (record_.shot.shotId & kSlotAndSalt)) return;
    const Vec3& v = update.velocity;
    if (!isFiniteVector(update.position) || !isFiniteVector(v) || !std::isfinite(update.dt) ||
        (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f))
        return;
    // The whole update is stored before the strategy reads its bytes, so the strategy already sees
    // the new position and velocity.
    record_.shot = update;
    strategy_->readUpdate(code, bytes);
}

void LocalShotInstance::update(float dt) {
    // Aged before sending, so an update sent this frame carries the shot's current age.
    fireRecord().shot.dt += dt;
    stepFrame(dt);
    strategy().sendUpdate(fireRecord());
}

} // namespace vorlak
