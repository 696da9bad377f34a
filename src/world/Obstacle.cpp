/*
 * Shared geometry for solid obstacles: moving points between the world and the obstacle's own
 * frame, finding the footprint side that a tank crosses, and finding the first contact of a tank
 * moving between two poses. For a crossing, footprintCrosses decides whether there is one,
 * crossedFace picks the side and uprightPlane turns that side into a plane. The sweep is a static
 * function on plain values, and sweptFaceNormal feeds it the object's own fields. Width and
 * breadth are half sizes, measured from the centre.
 */
#include "world/Obstacle.h"

#include "base/Angles.h"
#include "config/VariableCache.h"
#include "world/Intersect.h"

#include <cmath>

namespace vorlak {

Obstacle::Obstacle(const Vec3& position, float rotation, float width, float breadth, float height,
                   bool driveThrough, bool shootThrough)
    : position_(position), rotation_(rotation), width_(width), breadth_(breadth), height_(height),
      driveThrough_(driveThrough), shootThrough_(shootThrough) {}

float Obstacle::tankHeight() { return VariableCache::tankHeight; }

bool Obstacle::crossingPlane(const Vec3&, float, float, float, Vec4*) const { return false; }

Vec2 Obstacle::toLocal(const Vec3& point) const { return toRectangleFrame(point, position_, rotation_); }

// Turns about the vertical axis only, so z passes through, and leaves the position out, which
// suits directions. At a rotation of 90 degrees (1, 0, 5) becomes (0, 1, 5).
Vec3 Obstacle::rotateToWorld(const Vec3& local) const {
    const float c = std::cos(rotation_), s = std::sin(rotation_);
    return Vec3(local.x * c - local.y * s, local.x * s + local.y * c, local.z);
}

Vec3 Obstacle::toWorld(const Vec3& local) const {
    const Vec3 offset = rotateToWorld(local);
    return Vec3(position_.x + offset.x, position_.y + offset.y, position_.z + offset.z);
}

Obstacle::CrossedFace Obstacle::crossedFace(const Vec3& point) const {
    const Vec2 local = toLocal(point);
    const float c = std::cos(rotation_), s = std::sin(rotation_);
    Vec3 normal;
    float half;
    // The side whose line lies nearer to the point wins, and a tie goes to a y side. With width 4
    // and breadth 2, local (3.5, 0) is 0.5 from an x side and 2 from a y side, so the +x side is
    // taken.
    if (std::fabs(std::fabs(local.y) - breadth_) > std::fabs(std::fabs(local.x) - width_)) {
        normal = local.x >= 0.0f ? Vec3(c, s, 0.0f) : Vec3(-c, -s, 0.0f);
        half = width_;
    } else {
        normal = local.y >= 0.0f ? Vec3(-s, c, 0.0f) : Vec3(s, -c, 0.0f);
        half = breadth_;
    }
    return CrossedFace{normal, Vec2(position_.x + half * normal.x, position_.y + half * normal.y)};
}

// The overlap test is virtual, so a kind's own height limits and narrowing apply, while the
// containment test uses the full-size footprint.
bool Obstacle::footprintCrosses(const Vec3& point, float angle, float halfLength, float halfWidth) const {
    return overlapsRectangle(point, angle, halfLength, halfWidth) &&
           !rectangleInsideRectangle(position_, rotation_, width_, breadth_, point, angle, halfLength,
                                     halfWidth);
}

// The normal is horizontal, so d needs no z term. A face with normal (1, 0, 0) through x = 14
// gives d = -14.
Vec4 Obstacle::uprightPlane(const CrossedFace& face) {
    return Vec4(face.normal.x, face.normal.y, face.normal.z,
                -(face.normal.x * face.facePoint.x + face.normal.y * face.facePoint.y));
}

bool Obstacle::sweptFaceNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                               float newAzimuth, float halfLength, float halfWidth, Vec3& normal) const {
    // Contact at time 0 counts as a strike; only the -1 of a miss gives false.
    return sweptHitFace(oldPosition, oldAzimuth, newPosition, newAzimuth, halfLength, halfWidth, position_,
                        rotation_, width_, breadth_, height_, normal) >= 0.0f;
}

namespace {

constexpr int kCornerSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
// Sides are numbered 0 to 3 in quarter turns from +x, so 4 cannot be mistaken for one.
constexpr int kTopFace = 4;

Vec3 footprintCorner(const Vec3& centre, float azimuth, float halfLength, float halfWidth, int corner) {
    const float c = std::cos(azimuth), s = std::sin(azimuth);
    const float along = static_cast<float>(kCornerSigns[corner][0]) * halfLength;
    const float across = static_cast<float>(kCornerSigns[corner][1]) * halfWidth;
    return Vec3(centre.x + along * c - across * s, centre.y + along * s + across * c, 0.0f);
}

} // namespace

float Obstacle::sweptHitFace(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                             float newAzimuth, float halfLength, float halfWidth,
                             const Vec3& obstaclePosition, float obstacleRotation, float obstacleWidth,
                             float obstacleBreadth, float obstacleHeight, Vec3& normal) {
    // Starting at 1 rejects contacts beyond the end of the move, yet still accepts one exactly at
    // the end.
    float bestTime = 1.0f;
    int bestFace = -1;
    bool tankFace = false;
    // A later candidate wins a tie.
    const auto consider = [&](float time, int face, bool ofTank) {
        if (face < 0 || time > bestTime) return;
        bestTime = time;
        bestFace = face;
        tankFace = ofTank;
    };

    // The tank's corners against the obstacle's footprint.
    for (int i = 0; i < 4; ++i) {
        const Vec3 from = footprintCorner(oldPosition, oldAzimuth, halfLength, halfWidth, i);
        const Vec3 to = footprintCorner(newPosition, newAzimuth, halfLength, halfWidth, i);
        int face = kFaceNone;
        const float time =
            rayRectangleHitTime(Ray(from, Vec3(to.x - from.x, to.y - from.y, 0.0f)), obstaclePosition,
                                obstacleRotation, obstacleWidth, obstacleBreadth, face);
        consider(time, face, false);
    }

    // The top, landed on from above or rested on.
    const float top = obstaclePosition.z + obstacleHeight;
    // Without a descent the top counts only when the tank moves level at exactly that height. That
    // sets time 0 directly, replacing whatever the corner tests found.
    if (!(newPosition.z < oldPosition.z)) {
        if (newPosition.z == oldPosition.z && top == oldPosition.z) {
            bestTime = 0.0f;
            bestFace = kTopFace;
            tankFace = false;
        }
    } else {
        // Share of the descent at which the tank's bottom reaches the top: falling from 12 to 8
        // onto a top at 10 gives 0.5. A start below the top gives a negative share and is skipped.
        const float time = (oldPosition.z - top) / (oldPosition.z - newPosition.z);
        if (time >= 0.0f) consider(time, kTopFace, false);
    }

    // The obstacle's corners against the tank, seen from the tank's old and new frames.
    for (int i = 0; i < 4; ++i) {
        // Tank corners alone would miss an obstacle corner that meets the middle of a tank side.
        // Here the corner does the moving, along a straight line between its places in the tank's
        // old and new frames.
        const Vec3 corner =
            footprintCorner(obstaclePosition, obstacleRotation, obstacleWidth, obstacleBreadth, i);
        const Vec2 from = toRectangleFrame(corner, oldPosition, oldAzimuth);
        const Vec2 to = toRectangleFrame(corner, newPosition, newAzimuth);
        int face = kFaceNone;
        const float time =
            rayLocalRectangleHitTime(from, Vec2(to.x - from.x, to.y - from.y), halfLength, halfWidth, face);
        consider(time, face, true);
    }

    if (bestFace < 0) return -1.0f;
    if (bestFace == kTopFace) {
        normal = Vec3(0.0f, 0.0f, 1.0f);
    } else if (tankFace) {
        // The tank's heading at the moment of contact, plus a quarter turn per face. The vector is
        // negated because the tank's outward side points into the obstacle: struck on face 0 at
        // azimuth 0, the normal is (-1, 0, 0).
        const float angle =
            oldAzimuth + static_cast<float>(bestFace) * (0.5f * kPi) + (newAzimuth - oldAzimuth) * bestTime;
        normal = Vec3(-std::cos(angle), -std::sin(angle), 0.0f);
    } else {
        const float angle = obstacleRotation + static_cast<float>(bestFace) * (0.5f * kPi);
        normal = Vec3(std::cos(angle), std::sin(angle), 0.0f);
    }
    return bestTime;
}

} // namespace vorlak
