#pragma once

/// The geometry that shots share: the straight pieces of a shot's path, the queries of a ray
/// against the world's obstacles, teleporters and the ground, the building of a whole bouncing
/// path, and the hit test of path pieces against a tank's last motion.
///
/// None of it draws, sends or reads the current game, so that every client, and every test,
/// computes the same paths from the same world. The arithmetic is single precision throughout:
/// peers predict each other's shots with it.

#include "base/Ray.h"
#include "base/Timestamp.h"
#include "base/Vec.h"
#include "vorlak/tanks/ControlledPlayer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vorlak {

class Obstacle;
class Teleporter;
class WorldMap;

/// How a piece of a shot's path began.
enum class ShotPathReason : int {
    Fired = 0,
    Continued = 1,
    Ricochet = 2,
    Teleported = 3,
};

/// One straight piece of a shot's path. The ray's direction is the shot's velocity, so the shot
/// is at the ray's point for (time - start) seconds.
struct ShotPathSegment {
    ShotPathSegment() = default;
    ShotPathSegment(const Timestamp& start, const Timestamp& end, const Ray& ray, ShotPathReason reason);

    Timestamp start;
    Timestamp end;
    Ray ray;
    ShotPathReason reason = ShotPathReason::Fired;
    /// The box spanned by the piece's two end points.
    MotionBox bounds;
};

/// How a path meets buildings.
enum class ShotPathType : int {
    /// Ends at the first building or the ground.
    StopAtBuildings = 0,
    /// Passes every building and ends at the ground.
    ThroughBuildings = 1,
    /// Bounces off buildings, walls and the ground.
    Ricochet = 2,
};

/// A whole path, worked out when the shot is made.
struct ShotPath {
    std::vector<ShotPathSegment> segments;
    /// When the last piece ends.
    Timestamp endTime;
    /// The union of the pieces' boxes; all 0 without a piece.
    MotionBox bounds;
};

/// A path has at most this many pieces, however much lifetime is left.
inline constexpr int kMaxShotPathSegments = 100;

/// The nearest obstacle that stops shots, of walls, teleporters, boxes, bases and pyramids in this
/// order, whose ray time lies strictly between the minimum and the limit; the limit becomes its
/// time. A teleporter's frame counts only for a ray that does not pass through its field.
const Obstacle* firstObstacleHit(const WorldMap& world, const Ray& ray, float minTime, float& limit);
/// The nearest teleporter field the ray passes, with the face it enters; lowers the limit alike.
const Teleporter* firstTeleporterCrossing(const WorldMap& world, const Ray& ray, float minTime, float& limit,
                                          int& face);
/// A downward ray that meets the ground before the limit; lowers the limit to that time.
bool groundHit(const Ray& ray, float minTime, float& limit);
/// Mirrors the direction off a surface of that unit normal: d - 2 (d . n) n.
void reflectDirection(Vec3& direction, const Vec3& normal);
/// On every axis neither box begins beyond the other's end.
bool boxesOverlap(const MotionBox& a, const MotionBox& b);

/// The path of a shot fired from the position with the velocity, living for the lifetime. Its
/// first piece looks back from the muzzle to the tank's centre (muzzleFront away), so a shot whose
/// muzzle is inside a building ends at once. The world's ricochet rule turns a path that stops at
/// buildings into one that bounces. A shot that cannot move (no speed, or a number that is not
/// finite) has no path.
ShotPath buildShotPath(const WorldMap* world, const Vec3& position, const Vec3& velocity, float lifetime,
                       const Timestamp& start, ShotPathType type, float muzzleFront);

/// What a shot's hit test knows of a tank: its last motion with the origin at the height where
/// shots meet it, the box its hull swept, its heading and its sizes.
struct ShotTarget {
    std::uint8_t id = 0;
    Ray motion;
    MotionBox box;
    float azimuth = 0.0f;
    /// The hull's radius, scaled by its flag.
    float radius = 0.0f;
    /// A Narrow tank is a thin box rather than a sphere.
    bool narrow = false;
    float halfLength = 0.0f;
    float halfWidth = 0.0f;
    float height = 0.0f;
};

/// The time at which a shot moving along the ray from the ray's point at rayTime meets the
/// target moving along its motion from its origin. The hit counts when it is not negative, not
/// later than best or maxTime, and within the target's radius; then best and the point of impact
/// are updated and true returned.
bool acceptShotHit(const Ray& shot, float rayTime, const ShotTarget& target, float maxTime, float& best,
                   Vec3& position);

/// Brings an angle into [-pi, pi) by one addition or subtraction of 2 pi; an angle further out is
/// wrapped by remainder. An angle that is not a number stays one.
float wrapAngle(float angle);
/// An angle turned toward the wanted one by at most maxTurn, wrapped; it turns down when the
/// error is exactly -pi (pi wraps to -pi).
float turnToward(float angle, float wanted, float maxTurn);

/// True when all three components are finite.
bool isFiniteVector(const Vec3& v);

} // namespace vorlak
