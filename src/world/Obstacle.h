#pragma once

/// Everything solid in a world: boxes, pyramids, team bases, teleporters and the boundary walls.
///
/// An obstacle is a rotated footprint, a bottom z and a height, with the questions that tanks,
/// shots, robots and the autopilot ask of it: where a ray first touches it, whether a tank
/// footprint or a circle overlaps it, which face a moving tank struck. Tank footprints stand from
/// their point's z up by the current `_tankHeight`. The scene and the radar read the dimensions and
/// ask each obstacle for a face generator that hands out its faces as plain records.

#include "base/Ray.h"
#include "base/Vec.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlak {

class ObstacleFaceGenerator;

class Obstacle {
public:
    Obstacle() = default;
    Obstacle(const Vec3& position, float rotation, float width, float breadth, float height,
             bool driveThrough, bool shootThrough);
    virtual ~Obstacle() = default;

    /// The class's type name, the same text as its `className`.
    virtual std::string_view typeName() const = 0;
    /// The ray's parameter at its first contact with the solid; 0 when it starts inside, negative
    /// when it never touches.
    virtual float rayHitTime(const Ray& ray) const = 0;
    /// Outward horizontal unit normal of the face nearest the point.
    virtual Vec3 surfaceNormal(const Vec3& point) const = 0;
    /// As `surfaceNormal`, but straight up or down at the top or bottom where a kind has them.
    virtual Vec3 surfaceNormal3D(const Vec3& point) const { return surfaceNormal(point); }
    /// Does the tank footprint centred at the point, with that azimuth and half sizes, overlap?
    virtual bool overlapsRectangle(const Vec3& point, float angle, float halfLength,
                                   float halfWidth) const = 0;
    /// Does a circle of the radius around the point, standing up by the tank height, overlap?
    virtual bool overlapsCircle(const Vec3& point, float radius) const = 0;
    /// True when the footprint is partly but not wholly inside; fills the plane (normal x, y, z
    /// and d, normal . p + d = 0 on it) of the face it crosses when asked.
    virtual bool crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                               Vec4* plane) const;
    /// True when moving the footprint from the old to the new pose strikes the obstacle; gives
    /// the normal of the face struck.
    virtual bool collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                                 float newAzimuth, float halfLength, float halfWidth, float tankHeight,
                                 Vec3& normal) const = 0;
    virtual std::unique_ptr<ObstacleFaceGenerator> newFaceGenerator() const = 0;

    const Vec3& getPosition() const { return position_; }
    float getRotation() const { return rotation_; }
    float getWidth() const { return width_; }
    float getBreadth() const { return breadth_; }
    float getHeight() const { return height_; }
    bool canDriveThrough() const { return driveThrough_; }
    bool canShootThrough() const { return shootThrough_; }
    bool isFlipped() const { return flipped_; }
    void setFlipped(bool flipped) { flipped_ = flipped; }

    /// The current `_tankHeight`, the height of every tank footprint.
    static float tankHeight();

    /// The time 0..1 at which a tank footprint moving from the old to the new pose first strikes
    /// the box-shaped obstacle, or -1; the normal of the face struck goes to normal.
    static float sweptHitFace(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                              float newAzimuth, float halfLength, float halfWidth,
                              const Vec3& obstaclePosition, float obstacleRotation, float obstacleWidth,
                              float obstacleBreadth, float obstacleHeight, Vec3& normal);

protected:
    Obstacle(const Obstacle&) = default;
    Obstacle& operator=(const Obstacle&) = default;

    /// The obstacle's top: bottom z plus height.
    float top() const { return position_.z + height_; }
    /// A point's x and y in the obstacle's frame.
    Vec2 toLocal(const Vec3& point) const;
    /// A point given in the obstacle's frame (x, y from the centre, z from the bottom) in the world.
    Vec3 toWorld(const Vec3& local) const;
    /// A vector given in the obstacle's frame, rotated into the world.
    Vec3 rotateToWorld(const Vec3& local) const;
    /// The side of the footprint that a tank at the point crosses: its outward horizontal normal
    /// and the point where that normal leaves the centre, for `crossingPlane`.
    struct CrossedFace {
        Vec3 normal;
        Vec2 facePoint;
    };
    CrossedFace crossedFace(const Vec3& point) const;
    /// Whether a tank footprint overlaps the obstacle without lying wholly inside its footprint:
    /// the first two tests of every `crossingPlane`.
    bool footprintCrosses(const Vec3& point, float angle, float halfLength, float halfWidth) const;
    /// The upright plane of a crossed face, as `crossingPlane` gives it.
    static Vec4 uprightPlane(const CrossedFace& face);
    /// The face of this box-shaped obstacle that a moving tank footprint strikes, as
    /// `collisionNormal` gives it.
    bool sweptFaceNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition, float newAzimuth,
                         float halfLength, float halfWidth, Vec3& normal) const;

private:
    Vec3 position_{0.0f, 0.0f, 0.0f};
    float rotation_ = 0.0f;
    float width_ = 0.0f;
    float breadth_ = 0.0f;
    float height_ = 0.0f;
    bool driveThrough_ = false;
    bool shootThrough_ = false;
    bool flipped_ = false;
};

} // namespace vorlak
