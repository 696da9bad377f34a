#pragma once

/// A rotated box building. A box may be built without faces: it is solid but neither drawn nor
/// shown on the radar.

#include "world/Obstacle.h"

namespace vorlak {

class BoxBuilding final : public Obstacle {
public:
    BoxBuilding() = default;
    BoxBuilding(const Vec3& position, float rotation, float width, float breadth, float height,
                bool driveThrough, bool shootThrough, bool noFaces);

    static std::string_view className() { return "BoxBuilding"; }

    std::string_view typeName() const override { return className(); }
    float rayHitTime(const Ray& ray) const override;
    Vec3 surfaceNormal(const Vec3& point) const override;
    Vec3 surfaceNormal3D(const Vec3& point) const override;
    bool overlapsRectangle(const Vec3& point, float angle, float halfLength, float halfWidth) const override;
    bool overlapsCircle(const Vec3& point, float radius) const override;
    bool crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                       Vec4* plane) const override;
    bool collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition, float newAzimuth,
                         float halfLength, float halfWidth, float tankHeight, Vec3& normal) const override;
    std::unique_ptr<ObstacleFaceGenerator> newFaceGenerator() const override;

    bool hasNoFaces() const { return noFaces_; }
    /// The footprint test of a move: the z range of the move against the box's, and the
    /// footprint at the new pose.
    bool overlapsMove(const Vec3& oldPosition, const Vec3& newPosition, float newAzimuth, float halfLength,
                      float halfWidth) const;
    /// Corners 0 to 3 are (+w, +b), (-w, +b), (-w, -b), (+w, -b) at the bottom, 4 to 7 the same
    /// at the top.
    Vec3 corner(int index) const;

private:
    bool noFaces_ = false;
};

} // namespace vorlak
