/*
 * Answers ray, overlap and surface normal questions for a team's base by passing its position,
 * rotation and half sizes to shared box and rectangle helpers. The overlap tests compare heights
 * first, and the rotated footprint is tested only if the z ranges meet.
 */
#include "world/BaseBuilding.h"

#include "world/Intersect.h"
#include "world/ObstacleFace.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

BaseBuilding::BaseBuilding(const Vec3& position, float rotation, const Vec3& size, TeamId team)
    : Obstacle(position, rotation, size.x, size.y, size.z, false, false), team_(team) {}

float BaseBuilding::rayHitTime(const Ray& ray) const {
    return rayBoxHitTime(ray, getPosition(), getRotation(), getWidth(), getBreadth(), getHeight());
}

Vec3 BaseBuilding::surfaceNormal(const Vec3& point) const {
    return rectangleNormalAt(point, getPosition(), getRotation(), getWidth(), getBreadth());
}

Vec3 BaseBuilding::surfaceNormal3D(const Vec3& point) const {
    // Bottom and top are matched within 1e-6 before the sides, so a point on a top edge gets the
    // upward normal, not a sideways one.
    if (std::fabs(point.z - getPosition().z) < 1e-6f) return Vec3(0.0f, 0.0f, -1.0f);
    if (std::fabs(point.z - top()) < 1e-6f) return Vec3(0.0f, 0.0f, 1.0f);
    return surfaceNormal(point);
}

bool BaseBuilding::overlapsRectangle(const Vec3& point, float angle, float halfLength,
                                     float halfWidth) const {
    // A tank standing exactly at top() does not overlap, but one whose own top just reaches the
    // underside does.
    return top() > point.z && point.z + tankHeight() >= getPosition().z &&
           rectanglesOverlap(getPosition(), getRotation(), getWidth(), getBreadth(), point, angle, halfLength,
                             halfWidth);
}

bool BaseBuilding::overlapsCircle(const Vec3& point, float radius) const {
    // Both comparisons are strict here, so just touching the underside is no overlap, unlike in
    // the rectangle test.
    return top() > point.z && point.z + tankHeight() > getPosition().z &&
           circleOverlapsRectangle(getPosition(), getRotation(), getWidth(), getBreadth(), point, radius);
}

bool BaseBuilding::crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                                 Vec4* plane) const {
    // The caller's plane stays untouched when nothing is crossed, and may be null if only the
    // answer is wanted.
    if (!footprintCrosses(point, angle, halfLength, halfWidth)) return false;
    if (plane) *plane = uprightPlane(crossedFace(point));
    return true;
}

bool BaseBuilding::collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                                   float newAzimuth, float halfLength, float halfWidth, float,
                                   Vec3& normal) const {
    return sweptFaceNormal(oldPosition, oldAzimuth, newPosition, newAzimuth, halfLength, halfWidth, normal);
}

std::unique_ptr<ObstacleFaceGenerator> BaseBuilding::newFaceGenerator() const {
    return std::make_unique<BaseFaceGenerator>(*this);
}

bool BaseBuilding::overlapsMove(const Vec3& oldPosition, const Vec3& newPosition, float newAzimuth,
                                float halfLength, float halfWidth) const {
    if (top() <= 0.0f) return false;
    // The height test covers the whole move, the footprint test only its end. Falling from z 5 to
    // 0 past a base between 2 and 3 passes the height test, though neither end lies within it.
    const float high = std::max(oldPosition.z, newPosition.z);
    const float low = std::min(oldPosition.z, newPosition.z);
    return top() > low && high + tankHeight() >= getPosition().z &&
           rectanglesOverlap(getPosition(), getRotation(), getWidth(), getBreadth(), newPosition, newAzimuth,
                             halfLength, halfWidth);
}

Vec3 BaseBuilding::corner(int index) const {
    constexpr float kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // The low two bits pick the signs: index 6 uses entry 2, (-1, -1), and is raised to the top
    // because it is at least 4.
    const auto& sign = kSigns[index & 3];
    return toWorld(Vec3(sign[0] * getWidth(), sign[1] * getBreadth(), index >= 4 ? getHeight() : 0.0f));
}

} // namespace vorlak
