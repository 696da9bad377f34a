#pragma once

/// The box of a team's base. A base on the ground is a flat pad that tanks drive over.

#include "world/Obstacle.h"
#include "world/Team.h"

namespace vorlak {

class BaseBuilding final : public Obstacle {
public:
    BaseBuilding() = default;
    BaseBuilding(const Vec3& position, float rotation, const Vec3& size, TeamId team);

    static std::string_view className() { return "BaseBuilding"; }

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

    TeamId getTeam() const { return team_; }
    /// As the box's move test; a base whose top is at or below the ground never takes part.
    bool overlapsMove(const Vec3& oldPosition, const Vec3& newPosition, float newAzimuth, float halfLength,
                      float halfWidth) const;
    /// The corners in the order of the box's.
    Vec3 corner(int index) const;

private:
    TeamId team_ = TeamId::RogueTeam;
};

} // namespace vorlak
