#pragma once

/// A boundary wall: an unbounded vertical plane at the edge of the world whose normal points into
/// the playing area. Its breadth and height only size the face that is drawn.

#include "world/Obstacle.h"

namespace vorlak {

class WallObstacle final : public Obstacle {
public:
    WallObstacle() = default;
    WallObstacle(const Vec3& position, float rotation, float breadth, float height);

    static std::string_view className() { return "WallObstacle"; }

    std::string_view typeName() const override { return className(); }
    float rayHitTime(const Ray& ray) const override;
    Vec3 surfaceNormal(const Vec3& point) const override;
    bool overlapsRectangle(const Vec3& point, float angle, float halfLength, float halfWidth) const override;
    bool overlapsCircle(const Vec3& point, float radius) const override;
    bool collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition, float newAzimuth,
                         float halfLength, float halfWidth, float tankHeight, Vec3& normal) const override;
    std::unique_ptr<ObstacleFaceGenerator> newFaceGenerator() const override;

private:
    Vec4 plane_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace vorlak
