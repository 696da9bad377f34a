#pragma once

/// A gate of two posts and a crossbar whose open field sends tanks and shots to a linked face of
/// a teleporter.
///
/// The stored breadth includes both posts (breadth + 2 x border) and the stored height the
/// crossbar (height + border). In the teleporter's frame the posts are squares of side R (the
/// border) centred at (0, +-(B - R/2)); the field is |y| <= B - R from the bottom up to H - R.
/// Face 0 of the field is its +x side, face 1 its -x side.

#include "world/Obstacle.h"

namespace vorlak {

class Teleporter final : public Obstacle {
public:
    Teleporter() = default;
    Teleporter(const Vec3& position, float rotation, float width, float breadth, float height, float border,
               bool driveThrough, bool shootThrough);

    static std::string_view className() { return "Teleporter"; }

    std::string_view typeName() const override { return className(); }
    float rayHitTime(const Ray& ray) const override;
    Vec3 surfaceNormal(const Vec3& point) const override;
    bool overlapsRectangle(const Vec3& point, float angle, float halfLength, float halfWidth) const override;
    bool overlapsCircle(const Vec3& point, float radius) const override;
    bool crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                       Vec4* plane) const override;
    bool collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition, float newAzimuth,
                         float halfLength, float halfWidth, float tankHeight, Vec3& normal) const override;
    std::unique_ptr<ObstacleFaceGenerator> newFaceGenerator() const override;

    float getBorder() const { return border_; }

    /// The time at which the ray passes through the field, with the face it came through; -1
    /// when it meets the frame first or misses the field.
    float rayPassTime(const Ray& ray, int& face) const;
    /// 0..1, growing as a tank of this radius nears the field.
    float proximity(const Vec3& point, float radius) const;
    /// True when a move from old to new crossed the field's plane within the field; face is the
    /// side it came from.
    bool crossedBy(const Vec3& oldPosition, const Vec3& newPosition, int& face) const;
    /// Where something that entered this teleporter through face comes out of the target's
    /// targetFace: position, velocity (when both are given) and azimuth (when asked for).
    void transferThrough(const Teleporter& target, int face, int targetFace, const Vec3& position,
                         const Vec3* velocity, float azimuth, Vec3& outPosition, Vec3* outVelocity,
                         float* outAzimuth) const;

private:
    /// The centre of the post on the +y side (sign 1) or the -y side (sign -1).
    Vec3 postCentre(float sign) const;

    float border_ = 0.0f;
};

} // namespace vorlak
