/*
 * Reduces a wall to one plane equation, built in the constructor, and answers each collision query
 * from it. A point's signed distance is positive in the playing area and negative behind the wall,
 * so whatever lies behind counts as overlapping, however far away.
 */
#include "world/WallObstacle.h"

#include "world/ObstacleFace.h"

#include <cmath>

namespace vorlak {

WallObstacle::WallObstacle(const Vec3& position, float rotation, float breadth, float height)
    : Obstacle(position, rotation, 0.0f, breadth, height, false, false) {
    // A wall at (-400, 0) with rotation 0 gets normal (1, 0, 0) and w 400, so a point at x -390
    // has distance 10.
    const float c = std::cos(rotation), s = std::sin(rotation);
    plane_ = Vec4(c, s, 0.0f, -(position.x * c + position.y * s));
}

float WallObstacle::rayHitTime(const Ray& ray) const {
    const Vec3& d = ray.getDirection();
    const Vec3& o = ray.getOrigin();
    const float denominator = -(plane_.x * d.x + plane_.y * d.y + plane_.z * d.z);
    // A ray parallel to the wall would divide by zero. One that starts inside and heads away gets
    // a negative time from the division.
    if (denominator == 0.0f) return -1.0f;
    return (plane_.x * o.x + plane_.y * o.y + plane_.z * o.z + plane_.w) / denominator;
}

Vec3 WallObstacle::surfaceNormal(const Vec3&) const { return Vec3(plane_.x, plane_.y, plane_.z); }

bool WallObstacle::overlapsRectangle(const Vec3& point, float angle, float halfLength,
                                     float halfWidth) const {
    const float c = std::cos(angle), s = std::sin(angle);
    // Testing the corners is enough: a rectangle reaches behind a plane only if one of its corners
    // does.
    constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& sign : kSigns) {
        const float along = sign[0] * halfLength, across = sign[1] * halfWidth;
        const Vec3 corner(point.x + along * c - across * s, point.y + along * s + across * c, point.z);
        if (overlapsCircle(corner, 0.0f)) return true;
    }
    return false;
}

bool WallObstacle::overlapsCircle(const Vec3& point, float radius) const {
    return plane_.x * point.x + plane_.y * point.y + plane_.z * point.z + plane_.w < radius;
}

bool WallObstacle::collisionNormal(const Vec3&, float, const Vec3&, float, float, float, float,
                                   Vec3& normal) const {
    // No test is made here, so the answer is meaningful just for a tank already known to have hit.
    normal = Vec3(plane_.x, plane_.y, plane_.z);
    return true;
}

std::unique_ptr<ObstacleFaceGenerator> WallObstacle::newFaceGenerator() const {
    return std::make_unique<WallFaceGenerator>(*this);
}

} // namespace vorlak
