/*
 * Works out a shot's flight in advance as a chain of straight, timed pieces, and tests a moving
 * shot against a moving tank. Rays carry the velocity as their direction, so ray times are seconds
 * and results of different tests compare directly. buildShotPath hands one shrinking limit to the
 * ground, obstacle and teleporter tests in turn; each accepts only a time below it, so the last
 * test to succeed names the nearest hit. That hit then ends, bends or moves the path before the
 * next piece is built.
 */
#include "vorlak/shots/ShotPath.h"

#include "base/Angles.h"
#include "world/Intersect.h"
#include "world/WallObstacle.h"
#include "world/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

/// Below this a time counts as none: the tests start just after their origin.
constexpr float kMinimumTime = 1.0e-6f;

Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }
Vec3 plus(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const Vec3& v) { return std::sqrt(dot(v, v)); }

// Sorts the two points axis by axis, since a shot may fly toward smaller coordinates: (5, 0, 2)
// and (1, 3, 2) give min (1, 0, 2) and max (5, 3, 2).
MotionBox spanOf(const Vec3& a, const Vec3& b) {
    MotionBox box;
    box.min = Vec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    box.max = Vec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    return box;
}

void growBox(MotionBox& box, const MotionBox& other) {
    box.min = Vec3(std::min(box.min.x, other.min.x), std::min(box.min.y, other.min.y),
                   std::min(box.min.z, other.min.z));
    box.max = Vec3(std::max(box.max.x, other.max.x), std::max(box.max.y, other.max.y),
                   std::max(box.max.z, other.max.z));
}

/// Tests one obstacle list, in order; equal times keep the earlier obstacle.
template <typename Obstacles>
void testObstacles(const Obstacles& obstacles, const Ray& ray, float minTime, float& limit,
                   const Obstacle*& found) {
    for (const auto& obstacle : obstacles) {
        if (obstacle.canShootThrough()) continue;
        const float t = obstacle.rayHitTime(ray);
        // Strict on both sides, so a time equal to the limit loses, and a NaN time fails as well.
        if (t > minTime && t < limit) {
            limit = t;
            found = &obstacle;
        }
    }
}

/// The teleporter and face that a face leads to, or null when the link has no teleporter.
const Teleporter* linkedTeleporter(const WorldMap& world, const Teleporter& entered, int face,
                                   int& targetFace) {
    // Links are looked up by one index for the whole world, so the teleporter and its face are
    // turned into that first; a negative index has no link to follow.
    const int from = world.teleporterFaceIndex(&entered, face);
    if (from < 0) return nullptr;
    return world.teleporterOfFace(world.linkTarget(from), targetFace);
}

} // namespace

// In the initialiser list these names mean the parameters, so the box does not depend on the order
// in which the members are set.
ShotPathSegment::ShotPathSegment(const Timestamp& start, const Timestamp& end, const Ray& ray,
                                 ShotPathReason reason)
    : start(start), end(end), ray(ray), reason(reason),
      bounds(spanOf(ray.getOrigin(), ray.pointAt(end - start))) {}

const Obstacle* firstObstacleHit(const WorldMap& world, const Ray& ray, float minTime, float& limit) {
    const Obstacle* found = nullptr;
    testObstacles(world.getWalls(), ray, minTime, limit, found);
    for (const Teleporter& teleporter : world.getTeleporters()) {
        if (teleporter.canShootThrough()) continue;
        const float t = teleporter.rayHitTime(ray);
        if (!(t > minTime && t < limit)) continue;
        int face = 0;
        // A ray through the field is left to firstTeleporterCrossing. The limit must stay
        // untouched here, or the frame's time could hide the crossing.
        if (teleporter.rayPassTime(ray, face) >= 0.0f) continue;
        limit = t;
        found = &teleporter;
    }
    testObstacles(world.getBoxes(), ray, minTime, limit, found);
    testObstacles(world.getBases(), ray, minTime, limit, found);
    testObstacles(world.getPyramids(), ray, minTime, limit, found);
    return found;
}

const Teleporter* firstTeleporterCrossing(const WorldMap& world, const Ray& ray, float minTime, float& limit,
                                          int& face) {
    const Teleporter* found = nullptr;
    for (const Teleporter& teleporter : world.getTeleporters()) {
        // The face goes into a local first, so a teleporter that is missed or farther away cannot
        // overwrite the face of the one already found.
        int entered = 0;
        const float t = teleporter.rayPassTime(ray, entered);
        if (t > minTime && t < limit) {
            limit = t;
            found = &teleporter;
            face = entered;
        }
    }
    return found;
}

// Solves z = 0 for the ray: from height 2 with a z speed of -10 it lands at 0.2 seconds. Level and
// rising rays are turned away before the division, and a ray starting on or below the ground gets
// no positive time, so it reports no hit.
bool groundHit(const Ray& ray, float minTime, float& limit) {
    const Vec3& d = ray.getDirection();
    if (!(d.z < 0.0f)) return false;
    const float t = -ray.getOrigin().z / d.z;
    if (!(t > minTime && t < limit)) return false;
    limit = t;
    return true;
}

// Flips only the part along the normal: (3, 0, -4) off the ground gives twice = -8 and the result
// (3, 0, 4). The speed is kept only when the normal has length 1.
void reflectDirection(Vec3& direction, const Vec3& normal) {
    const float twice = 2.0f * dot(direction, normal);
    direction =
        Vec3(direction.x - twice * normal.x, direction.y - twice * normal.y, direction.z - twice * normal.z);
}

// Boxes that merely touch overlap: 0 to 1 and 1 to 2 on an axis count as meeting.
bool boxesOverlap(const MotionBox& a, const MotionBox& b) {
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
             a.min.z > b.max.z || b.min.z > a.max.z);
}

ShotPath buildShotPath(const WorldMap* world, const Vec3& position, const Vec3& velocity, float lifetime,
                       const Timestamp& start, ShotPathType type, float muzzleFront) {
    ShotPath path;
    path.endTime = start;
    const float speed = length(velocity);
    // Written as a negated comparison so that a NaN speed is refused too; the speed divides
    // muzzleFront below.
    if (!(speed > 0.0f) || !std::isfinite(speed) || !isFiniteVector(position) || !std::isfinite(lifetime) ||
        !std::isfinite(muzzleFront))
        return path;

    // Only StopAtBuildings is changed; a shot that passes through buildings keeps doing so in a
    // ricochet world.
    if (type == ShotPathType::StopAtBuildings && world && world->hasRicochet()) type = ShotPathType::Ricochet;

    float timeLeft = lifetime;
    // The distance back to the tank's centre, in seconds of flight: 5 units at speed 100 are 0.05.
    float backOff = muzzleFront / speed;
    Vec3 direction = velocity;
    Vec3 origin = position;
    Timestamp segmentStart = start;
    ShotPathReason reason = ShotPathReason::Fired;

    for (int i = 0; i < kMaxShotPathSegments && timeLeft > kMinimumTime; ++i) {
        // Only this test ray starts further back; the stored piece starts at origin. Its times are
        // therefore larger by backOff, which the limit allows for.
        const Ray test(plus(origin, scaled(direction, -backOff)), direction);
        float limit = timeLeft + backOff;
        // The order of the three tests matters, as each lowers the limit for the next. On equal
        // times the ground wins over a building and a building over a teleporter.
        const bool ground = groundHit(test, kMinimumTime, limit);
        const Obstacle* building = nullptr;
        const Teleporter* teleporter = nullptr;
        int face = 0;
        // Without a world only the ground can be met, so teleporter stays null and the link lookup
        // below has a world whenever it runs.
        if (world) {
            if (type != ShotPathType::ThroughBuildings)
                building = firstObstacleHit(*world, test, kMinimumTime, limit);
            teleporter = firstTeleporterCrossing(*world, test, kMinimumTime, limit, face);
        }

        // Back to time from origin: with backOff 0.05, a hit at 0.35 on the test ray is a step of
        // 0.30, and a hit at 0.02 is -0.03. Later pieces start at their last hit and need no look
        // back.
        float step = limit - backOff;
        backOff = 0.0f;

        // A ricochet reaching a wall above its top flies over it to the end of its life.
        if (type == ShotPathType::Ricochet && !teleporter && building &&
            building->typeName() == WallObstacle::className() &&
            building->getHeight() < origin.z + step * direction.z)
            step = timeLeft;

        // An obstacle between the tank's centre and its muzzle leaves a piece of an instant.
        const float used = step >= 0.0f ? step : kMinimumTime;
        // The time used is not negative even when step is, so the pieces stay in time order.
        Timestamp segmentEnd = segmentStart;
        segmentEnd += used;
        path.segments.emplace_back(segmentStart, segmentEnd, Ray(origin, direction), reason);
        segmentStart = segmentEnd;
        timeLeft -= used;
        reason = ShotPathReason::Continued;

        // Checked in the reverse order of the tests: a crossing was found last and so is nearest,
        // then a building, then the ground.
        if (teleporter) {
            origin = plus(origin, scaled(direction, step));
            int targetFace = 0;
            const Teleporter* target = linkedTeleporter(*world, *teleporter, face, targetFace);
            // The piece up to the field is already stored, so the path ends there.
            if (!target) break;
            Vec3 newOrigin, newDirection;
            teleporter->transferThrough(*target, face, targetFace, origin, &direction, 0.0f, newOrigin,
                                        &newDirection, nullptr);
            origin = newOrigin;
            direction = newDirection;
            reason = ShotPathReason::Teleported;
        } else if (building) {
            if (type != ShotPathType::Ricochet) break;
            // A negative step moves the origin back to the surface between centre and muzzle, and
            // the bounce starts from there.
            origin = plus(origin, scaled(direction, step));
            reflectDirection(direction, building->surfaceNormal3D(origin));
            reason = ShotPathReason::Ricochet;
        } else if (ground) {
            if (type != ShotPathType::Ricochet) break;
            origin = plus(origin, scaled(direction, step));
            reflectDirection(direction, Vec3(0.0f, 0.0f, 1.0f));
            reason = ShotPathReason::Ricochet;
        }
    }

    path.endTime = segmentStart;
    if (!path.segments.empty()) {
        // Starts from the first piece, because growing an all-zero box would pull the world's
        // origin into the bounds.
        path.bounds = path.segments.front().bounds;
        for (const ShotPathSegment& segment : path.segments) growBox(path.bounds, segment.bounds);
    }
    return path;
}

// Works in the tank's frame, where the tank rests at the origin. The sphere is shrunk to 0.99 of
// the radius so that a hit on its surface stays under the strict radius check after rounding:
// radius 4 gives 3.96, and 15.68 is below 16. For a narrow box the same check drops hits too far
// from the centre. A time equal to best is accepted, so the later of two tied targets wins; a miss
// leaves best and position alone.
bool acceptShotHit(const Ray& shot, float rayTime, const ShotTarget& target, float maxTime, float& best,
                   Vec3& position) {
    const Ray relative = relativeRay(shot, rayTime, target.motion, 0.0f);
    const float t = target.narrow ? rayBoxHitTime(relative, Vec3(0.0f, 0.0f, 0.0f), target.azimuth,
                                                  target.halfLength, target.halfWidth, target.height)
                                  : raySphereHitTime(relative, target.radius * 0.99f);
    if (!(t >= 0.0f && t <= best && t <= maxTime)) return false;
    const Vec3 offset = relative.pointAt(t);
    if (!(dot(offset, offset) < target.radius * target.radius)) return false;
    best = t;
    // Adds the tank's own place at that time to turn the offset back into world coordinates.
    position = plus(target.motion.pointAt(t), offset);
    return true;
}

// For example 4.0 becomes about -2.28, and exactly pi becomes -pi.
float wrapAngle(float angle) {
    if (angle < -kPi) {
        const float once = angle + kTwoPi;
        if (once >= -kPi) return once;
    } else if (angle >= kPi) {
        const float once = angle - kTwoPi;
        if (once < kPi) return once;
    } else {
        return angle; // in range, or not a number
    }
    // Far out: one turn is not enough, and a loop of turns might never end.
    const float wrapped = std::remainder(angle, kTwoPi);
    // remainder can return the upper end, pi, which belongs to the range as -pi.
    return wrapped >= kPi ? wrapped - kTwoPi : wrapped;
}

// Wrapping the error picks the shorter way round: from 3.0 toward -3.0 the error is about 0.28,
// not -6, so a maxTurn of 0.1 gives 3.1 and a maxTurn of 0.5 reaches -3.0.
float turnToward(float angle, float wanted, float maxTurn) {
    const float error = wrapAngle(wanted - angle);
    if (maxTurn < std::fabs(error)) return wrapAngle(error > 0.0f ? angle + maxTurn : angle - maxTurn);
    return wrapAngle(wanted);
}

bool isFiniteVector(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace vorlak
