/*
 * Answers look-ups and spatial queries on a finished world by walking its obstacle lists. Team,
 * flag and face numbers are checked against their tables, and a bad one gives null, an empty span
 * or a fallback. Teleporter faces are numbered across the whole world, and a trip through a gate
 * goes from teleporterFaceIndex to linkTarget to teleporterOfFace. The pointers returned refer to
 * the map's own storage, so they hold only while those lists are left unchanged.
 */
#include "world/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

const TeamBase* WorldMap::getTeamBase(TeamId team, int index) const {
    const auto bases = getTeamBases(team);
    if (index < 0 || static_cast<std::size_t>(index) >= bases.size()) return nullptr;
    return &bases[static_cast<std::size_t>(index)];
}

// The span views the team's own list and is empty for a number outside the table, which lets
// getTeamBase do with a single bounds check.
std::span<const TeamBase> WorldMap::getTeamBases(TeamId team) const {
    if (!isTableTeam(team)) return {};
    return teamBases_[static_cast<std::size_t>(teamIndex(team))];
}

TeamRecord* WorldMap::getTeamRecord(TeamId team) {
    return isTableTeam(team) ? &teams_[static_cast<std::size_t>(teamIndex(team))] : nullptr;
}

const TeamRecord* WorldMap::getTeamRecord(TeamId team) const {
    return isTableTeam(team) ? &teams_[static_cast<std::size_t>(teamIndex(team))] : nullptr;
}

FlagRecord* WorldMap::getFlag(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= flags_.size()) return nullptr;
    return &flags_[static_cast<std::size_t>(index)];
}

const FlagRecord* WorldMap::getFlag(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= flags_.size()) return nullptr;
    return &flags_[static_cast<std::size_t>(index)];
}

namespace {

/// The first obstacle of a list that the test accepts, or null.
template <typename List, typename Test>
const Obstacle* firstOf(const List& obstacles, Test test) {
    // The reference matters: the address returned must be that of the stored element, not of a
    // copy.
    for (const auto& obstacle : obstacles)
        if (test(obstacle)) return &obstacle;
    return nullptr;
}

} // namespace

const Obstacle* WorldMap::obstacleOverlappingTank(const Vec3& point, float azimuth, float halfLength,
                                                  float halfWidth) const {
    // Obstacles that can be driven through never block. The lists are searched in a fixed order
    // and the first match wins, so a tank touching both a wall and a box gets the wall.
    const auto overlaps = [&](const Obstacle& o) {
        return !o.canDriveThrough() && o.overlapsRectangle(point, azimuth, halfLength, halfWidth);
    };
    if (const auto* found = firstOf(walls_, overlaps)) return found;
    if (const auto* found = firstOf(teleporters_, overlaps)) return found;
    if (const auto* found = firstOf(boxes_, overlaps)) return found;
    if (const auto* found = firstOf(pyramids_, overlaps)) return found;
    return firstOf(bases_, overlaps);
}

const Obstacle* WorldMap::obstacleOverlappingMove(const Vec3& oldPosition, float, const Vec3& newPosition,
                                                  float newAzimuth, float halfLength, float halfWidth) const {
    // Walls, teleporters and pyramids are tested at the new pose alone. Boxes and bases also get
    // the old position, through overlapsMove; the old azimuth is not used.
    const auto atNewPose = [&](const Obstacle& o) {
        return !o.canDriveThrough() && o.overlapsRectangle(newPosition, newAzimuth, halfLength, halfWidth);
    };
    if (const auto* found = firstOf(walls_, atNewPose)) return found;
    if (const auto* found = firstOf(teleporters_, atNewPose)) return found;
    if (const auto* found = firstOf(boxes_, [&](const BoxBuilding& box) {
            return !box.canDriveThrough() &&
                   box.overlapsMove(oldPosition, newPosition, newAzimuth, halfLength, halfWidth);
        }))
        return found;
    if (const auto* found = firstOf(pyramids_, atNewPose)) return found;
    return firstOf(bases_, [&](const BaseBuilding& base) {
        return !base.canDriveThrough() &&
               base.overlapsMove(oldPosition, newPosition, newAzimuth, halfLength, halfWidth);
    });
}

const Obstacle* WorldMap::obstacleOverlappingCircle(const Vec3& point, float radius) const {
    // Walls are left out of this search, and obstacles that can be driven through are included.
    const auto overlaps = [&](const Obstacle& o) { return o.overlapsCircle(point, radius); };
    if (const auto* found = firstOf(boxes_, overlaps)) return found;
    if (const auto* found = firstOf(pyramids_, overlaps)) return found;
    if (const auto* found = firstOf(bases_, overlaps)) return found;
    return firstOf(teleporters_, overlaps);
}

const Teleporter* WorldMap::crossingTeleporter(const Vec3& point, float azimuth, float halfLength,
                                               float halfWidth, Vec4* plane) const {
    // The plane is written just by the teleporter that is returned; without a match it keeps its
    // old value.
    for (const auto& teleporter : teleporters_)
        if (teleporter.crossingPlane(point, azimuth, halfLength, halfWidth, plane)) return &teleporter;
    return nullptr;
}

const Teleporter* WorldMap::teleporterCrossedBy(const Vec3& oldPosition, const Vec3& newPosition,
                                                int& face) const {
    for (const auto& teleporter : teleporters_)
        if (teleporter.crossedBy(oldPosition, newPosition, face)) return &teleporter;
    return nullptr;
}

const Teleporter* WorldMap::teleporterHitByRay(const Ray& ray, int& face) const {
    for (const auto& teleporter : teleporters_) {
        int passedFace = 0;
        // The time must be above a small margin, so a ray that starts on a field, at time 0, does
        // not meet that field again. The local face keeps the caller's value unchanged when
        // nothing is hit.
        if (teleporter.rayPassTime(ray, passedFace) > 1e-6f) {
            face = passedFace;
            return &teleporter;
        }
    }
    return nullptr;
}

float WorldMap::teleporterProximity(const Vec3& point, float radius) const {
    // The strongest effect counts, not the sum, so the result stays within 0 to 1 and is 0 without
    // teleporters.
    float nearest = 0.0f;
    for (const auto& teleporter : teleporters_)
        nearest = std::max(nearest, teleporter.proximity(point, radius));
    return nearest;
}

TeamId WorldMap::teamBaseAt(const Vec3& point) const {
    if (!hasTeamFlags()) return TeamId::NoTeam;
    // Starts at 1, so rogue bases are never reported.
    for (int number = 1; number < kTeamCount; ++number) {
        for (const TeamBase& base : teamBases_[static_cast<std::size_t>(number)]) {
            const float dx = point.x - base.position.x;
            const float dy = point.y - base.position.y;
            const float r = std::hypot(dx, dy);
            // At the centre the angle is undefined, but the point is inside whatever it is.
            bool inside = true;
            if (r != 0.0f) {
                // atan cannot tell opposite directions apart: (-3, 4) gives the angle of (3, -4).
                // The absolute values below make the two equal, and dx = 0 gives an infinite
                // quotient and a right angle.
                const float a = std::atan(dy / dx) - base.rotation;
                inside = std::fabs(r * std::cos(a)) < base.width && std::fabs(r * std::sin(a)) < base.breadth;
            }
            // The point must be on top of the base, within 0.1: for a base at z 0 with height 1, z
            // 0.95 counts and z 0.5 does not.
            if (inside && std::fabs(point.z - (base.position.z + base.height)) < 0.1f)
                return teamFromNumber(number);
        }
    }
    return TeamId::NoTeam;
}

int WorldMap::teleporterFaceIndex(const Teleporter* teleporter, int face) const {
    // Teleporters are matched by address, so a copy of one gives -1. Teleporter 2 with face 1
    // gives index 5.
    for (std::size_t i = 0; i < teleporters_.size(); ++i)
        if (&teleporters_[i] == teleporter) return 2 * static_cast<int>(i) + face;
    return -1;
}

const Teleporter* WorldMap::teleporterOfFace(int faceIndex, int& face) const {
    if (faceIndex < 0 || static_cast<std::size_t>(faceIndex / 2) >= teleporters_.size()) return nullptr;
    // Undoes the numbering of teleporterFaceIndex: 5 gives face 1 of teleporter 2. For a bad index
    // face is left untouched.
    face = faceIndex % 2;
    return &teleporters_[static_cast<std::size_t>(faceIndex / 2)];
}

int WorldMap::linkTarget(int faceIndex) const {
    if (faceIndex < 0 || static_cast<std::size_t>(faceIndex) >= links_.size()) return 0;
    const std::int32_t target = links_[static_cast<std::size_t>(faceIndex)];
    // The target comes from the world data as it was, so it is checked on use: with 3 teleporters
    // 0 to 5 are valid and 6 falls back to 0. In a world without teleporters the result is also 0,
    // for which teleporterOfFace returns null.
    if (target < 0 || static_cast<std::size_t>(target) >= 2 * teleporters_.size()) return 0;
    return target;
}

} // namespace vorlak
