#pragma once

/// A rotated pyramid on a rectangular base, which may stand upside down (flipped: apex at the
/// bottom, the square at the top). A negative height turns it over as well.

#include "world/Obstacle.h"

namespace vorlak {

class PyramidBuilding final : public Obstacle {
public:
    PyramidBuilding() = default;
    PyramidBuilding(const Vec3& position, float rotation, float width, float breadth, float height,
                    bool driveThrough, bool shootThrough);

    static std::string_view className() { return "PyramidBuilding"; }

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

    /// The scale of the cross-section at height z, 0..1; a flipped pyramid measures from z plus
    /// the extra height. A pyramid without height has no cross-section: 0.
    float shrinkFactor(float z, float extraHeight) const;
    /// Corners 0 to 3 of the square (at the bottom, or the top when flipped), 4 the apex.
    Vec3 corner(int index) const;

private:
    /// A horizontal normal tilted to the slope of the sides.
    Vec3 slopedNormal(const Vec3& horizontal) const;
};

} // namespace vorlak
