#pragma once

/// How one kind of shot flies: its motion, whom it hits, how it is drawn in the scene and on the
/// radar, and whether it talks to the network while it flies.
///
/// A shot owns exactly one strategy, chosen once from the flag kind its shooter carried when
/// firing. The strategy may change its shot's record, reload time, position and velocity as soon
/// as it is built; the sender and every receiver apply the same changes.

#include "base/Vec.h"
#include "world/Team.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

namespace vorlak {

class ControlledPlayer;
class FlagKind;
class Obstacle;
class Ray;
class SceneIndex;
class ShotInstance;
class Teleporter;
struct FireRecord;

/// The hit time of a shot that hits nothing.
inline constexpr float kNoHitTime = std::numeric_limits<float>::max();

/// The team of a shot's shooter; rogue when the shooter is not known.
TeamId shooterTeamOf(const FireRecord& record);

class ShotStrategy {
public:
    explicit ShotStrategy(ShotInstance& shot) : shot_(shot) {}
    ShotStrategy(const ShotStrategy&) = delete;
    ShotStrategy& operator=(const ShotStrategy&) = delete;
    virtual ~ShotStrategy() = default;

    /// Moves the shot on by dt seconds.
    virtual void update(float dt) = 0;
    /// The time within the tank's last step at which the shot hits it, or kNoHitTime; on a hit the
    /// position receives the point of impact.
    virtual float checkHit(const ControlledPlayer& tank, Vec3& position) const = 0;
    /// Whether the shot ends where it hits a tank (lasers, thieves and shock waves fly on).
    virtual bool endsOnHit() const { return true; }
    virtual void addToScene(SceneIndex& scene, bool colorblind) = 0;
    /// Runs once, when the shot becomes expired.
    virtual void expire() {}
    /// Draws the shot in world units with the radar's transform and the shot's colour in place.
    virtual void drawOnRadar() const = 0;
    virtual void sendUpdate(const FireRecord& record) { static_cast<void>(record); }
    /// A shot update from the server: the bytes after the update record.
    virtual void readUpdate(std::uint16_t code, std::span<const std::uint8_t> bytes) {
        static_cast<void>(code);
        static_cast<void>(bytes);
    }

    /// The nearest obstacle of the joined world that stops shots on the ray, strictly between the
    /// minimum and the limit, which becomes its time; null without one or without a world.
    static const Obstacle* firstObstacleHit(const Ray& ray, float minTime, float& limit);
    /// The nearest teleporter field of the joined world that the ray passes, with its face.
    static const Teleporter* firstTeleporterCrossing(const Ray& ray, float minTime, float& limit, int& face);

protected:
    ShotInstance& shot() const { return shot_; }
    FireRecord& fireRecord() const;
    void setReloadTime(float seconds) const;
    void setPosition(const Vec3& position) const;
    void setVelocity(const Vec3& velocity) const;
    void setExpiring() const;
    void setExpired() const;

    /// The scale of a tank's hull by its flag: Obesity, Tiny or Thief, else 1.
    static float tankSizeFactor(const FlagKind& flag);
    /// How far off its centre plane a Narrow tank is hit: `_shotRadius`, or 0.5 while the server
    /// has not set it.
    static float narrowHalfWidth();

    /// The radar's picture of a moving shot: a line ahead of it when "linedradarshots" asks for
    /// one, with a dot of the given colour at its end when "sizedradarshots" does too; otherwise a
    /// dot at the shot.
    void drawRadarTail(const Vec3& dotColor) const;

private:
    ShotInstance& shot_;
};

/// The strategy that the record's flag kind selects, built for the shot.
std::unique_ptr<ShotStrategy> makeShotStrategy(ShotInstance& shot);

} // namespace vorlak
