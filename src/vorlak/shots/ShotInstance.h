#pragma once

/// One shot in flight: the user's, a robot's, another player's or a world weapon's.
///
/// It holds the shot's own copy of its fire record, its reload time, its start and current time
/// and two end flags, and owns its strategy. A shot becomes expiring when its flight has ended and
/// expired one step later, when the strategy's expire runs once. Shots fired by tanks driven here
/// are local shots, which tell the network of their flight; shots announced by the server are
/// remote ones.

#include "base/Timestamp.h"
#include "base/Vec.h"
#include "network/WireRecords.h"
#include "vorlak/shots/ShotStrategy.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vorlak {

class Player;

/// The record a tank fires: from its muzzle, `_shotSpeed` along its barrel plus its own velocity,
/// with its flag and a lifetime of `_reloadTime`. The team is left for the firing tank to set.
FireRecord makeFireRecord(const Player& tank, std::uint16_t shotId);

class ShotInstance {
public:
    explicit ShotInstance(const FireRecord& record);
    ShotInstance(const ShotInstance&) = delete;
    ShotInstance& operator=(const ShotInstance&) = delete;
    virtual ~ShotInstance();

    /// Advances the current time; then expires an expiring shot, or moves a live one.
    void stepFrame(float dt);
    void setExpired();
    void setExpiring() { expiring_ = true; }
    void setReloadTime(float seconds) { reloadTime_ = seconds; }
    void setPosition(const Vec3& position) { record_.shot.position = position; }
    void setVelocity(const Vec3& velocity) { record_.shot.velocity = velocity; }
    /// A paused tank's shots keep their slots: their reload time grows by each paused frame.
    void extendReload(float dt) { reloadTime_ += dt; }

    bool isReloaded() const;
    bool isExpiring() const { return expiring_; }
    bool isExpired() const { return expired_; }
    std::uint16_t getShotId() const { return record_.shot.shotId; }
    const Vec3& getPosition() const { return record_.shot.position; }
    const Vec3& getVelocity() const { return record_.shot.velocity; }
    const FlagKind& getFlag() const { return *record_.flag; }
    float getReloadTime() const { return reloadTime_; }
    const Timestamp& getStartTime() const { return startTime_; }
    const Timestamp& getCurrentTime() const { return currentTime_; }
    FireRecord& fireRecord() { return record_; }
    const FireRecord& fireRecord() const { return record_; }
    ShotStrategy& strategy() const { return *strategy_; }

    /// The time within the tank's last step at which this shot hits it, or kNoHitTime.
    float checkHit(const ControlledPlayer& tank, Vec3& position) const;
    bool endsOnHit() const;
    void addToScene(SceneIndex& scene, bool colorblind);
    /// Nothing once expired.
    void drawOnRadar() const;
    /// Takes a server's update of the first six fields, then the strategy reads the rest. An update
    /// of another shot id (an earlier shot of the slot), or one with a position or velocity that
    /// is not finite, or no velocity at all, is ignored.
    void readUpdate(const ShotUpdateRecord& update, std::uint16_t code, std::span<const std::uint8_t> bytes);

private:
    FireRecord record_;
    float reloadTime_ = 0.0f;
    Timestamp startTime_;
    Timestamp currentTime_;
    bool expiring_ = false;
    bool expired_ = false;
    /// Built last, from the complete shot, and gone first.
    std::unique_ptr<ShotStrategy> strategy_;
};

/// A shot fired by a tank that this program drives.
class LocalShotInstance final : public ShotInstance {
public:
    explicit LocalShotInstance(const FireRecord& record) : ShotInstance(record) {}
    /// Ages the record, steps the shot and lets the strategy send what it must.
    void update(float dt);
};

/// A shot announced by the server.
class RemoteShotInstance final : public ShotInstance {
public:
    explicit RemoteShotInstance(const FireRecord& record) : ShotInstance(record) {}
    void update(float dt) { stepFrame(dt); }
};

} // namespace vorlak
