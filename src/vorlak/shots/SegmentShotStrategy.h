#pragma once

/// The shots that fly a path of straight pieces worked out when they are fired: the standard
/// shot, rapid fire, machine gun, ricochet, super bullet, thief and laser.
///
/// The path stops at the first building or the ground, bounces off them, or passes through
/// buildings, and goes on through linked teleporters. Each frame moves the shot along it; the hit
/// test sweeps the pieces the shot crossed in that frame against a tank's last motion. The members
/// differ only in their speed, lifetime and rate of fire, in how their path meets buildings, and
/// in how they are drawn and ended: the laser and the thief are a beam drawn whole at once, which
/// hits what drives into it until it fades.

#include "base/Timestamp.h"
#include "vorlak/shots/ShotPath.h"
#include "vorlak/shots/ShotStrategy.h"
#include "world/Team.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlak {

class BoltSceneNode;
class LaserSceneNode;

class PolylineShotStrategy : public ShotStrategy {
public:
    PolylineShotStrategy(ShotInstance& shot, bool superBullet);
    ~PolylineShotStrategy() override;

    void update(float dt) override;
    float checkHit(const ControlledPlayer& tank, Vec3& position) const override;
    void addToScene(SceneIndex& scene, bool colorblind) override;
    void drawOnRadar() const override;

    std::span<const ShotPathSegment> segments() const { return path_.segments; }
    const Timestamp& endTime() const { return path_.endTime; }
    TeamId shooterTeam() const { return shooterTeam_; }
    const BoltSceneNode& bolt() const { return *bolt_; }

protected:
    /// Multiplies the record's lifetime and velocity by the factors and divides the reload time.
    void adjustShot(float lifetimeFactor, float velocityFactor, float rateDivisor) const;
    void buildPath(ShotPathType type);
    /// A beam stands at once: its time is the path's end, its piece the last.
    void standWholePath();
    /// The tank's sizes as this family's hit test sees them.
    ShotTarget targetOf(const ControlledPlayer& tank) const;
    /// Laser beams do not hit their shooter with their first piece.
    virtual bool sparesShooterWithFirstSegment() const { return false; }

private:
    void setBoltLook(bool colorblind);

    TeamId shooterTeam_;
    bool superBullet_;
    Timestamp previousTime_;
    Timestamp currentTime_;
    int segmentIndex_ = 0;
    int lastSegmentIndex_ = 0;
    ShotPath path_;
    std::unique_ptr<BoltSceneNode> bolt_;
};

class StandardShotStrategy final : public PolylineShotStrategy {
public:
    explicit StandardShotStrategy(ShotInstance& shot);
};

class RapidFireShotStrategy final : public PolylineShotStrategy {
public:
    explicit RapidFireShotStrategy(ShotInstance& shot);
};

class MachineGunShotStrategy final : public PolylineShotStrategy {
public:
    explicit MachineGunShotStrategy(ShotInstance& shot);
};

class RicochetShotStrategy final : public PolylineShotStrategy {
public:
    explicit RicochetShotStrategy(ShotInstance& shot);
};

class SuperBulletShotStrategy final : public PolylineShotStrategy {
public:
    explicit SuperBulletShotStrategy(ShotInstance& shot);
};

/// A beam drawn whole, one node a piece, that lives for its lifetime and flies on through what
/// it hits.
class BeamShotStrategy : public PolylineShotStrategy {
public:
    void update(float dt) override;
    bool endsOnHit() const override { return false; }
    void addToScene(SceneIndex& scene, bool colorblind) override;
    void drawOnRadar() const override;

    float age() const { return age_; }
    float lifetime() const { return lifetime_; }

protected:
    /// The thief's beam has a picture of its own; the laser's is its team's bolt.
    enum class Look { Thief, TeamBolt };
    BeamShotStrategy(ShotInstance& shot, std::string_view lifetimeFactor, std::string_view velocityFactor,
                     std::string_view rateDivisor, Look look);
    ~BeamShotStrategy() override;

private:
    float age_ = 0.0f;
    float lifetime_ = 0.0f;
    std::vector<std::unique_ptr<LaserSceneNode>> beams_;
};

class ThiefShotStrategy final : public BeamShotStrategy {
public:
    explicit ThiefShotStrategy(ShotInstance& shot);
};

class LaserShotStrategy final : public BeamShotStrategy {
public:
    explicit LaserShotStrategy(ShotInstance& shot);

protected:
    bool sparesShooterWithFirstSegment() const override { return true; }
};

} // namespace vorlak
