/*
 * Treats a gate in two ways: as a solid frame for collisions, and as an open field that things
 * pass through. The frame tests use the stored sizes, measured from the centre line sideways, and
 * the field tests take the border off breadth and height. rayPassTime and crossedBy report the
 * face that was entered; transferThrough takes such a face and one of the target's and works out
 * the pose on the other side.
 */
#include "world/Teleporter.h"

#include "base/Angles.h"
#include "world/Intersect.h"
#include "world/ObstacleFace.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

// With breadth 5, height 10 and border 1 the stored values are 7 and 11, so the posts fill 6 to 7
// on either side and the crossbar 10 to 11 above the bottom.
Teleporter::Teleporter(const Vec3& position, float rotation, float width, float breadth, float height,
                       float border, bool driveThrough, bool shootThrough)
    : Obstacle(position, rotation, width, breadth + 2.0f * border, height + border, driveThrough,
               shootThrough),
      border_(border) {}

Vec3 Teleporter::postCentre(float sign) const {
    return toWorld(Vec3(0.0f, sign * (getBreadth() - 0.5f * border_), 0.0f));
}

float Teleporter::rayHitTime(const Ray& ray) const {
    return rayBoxHitTime(ray, getPosition(), getRotation(), getWidth(), getBreadth(), getHeight());
}

Vec3 Teleporter::surfaceNormal(const Vec3& point) const {
    // A point on the crossbar is also judged against the post on its side; y = 0 goes to the
    // negative one.
    const float sign = toLocal(point).y > 0.0f ? 1.0f : -1.0f;
    return rectangleNormalAt(point, postCentre(sign), getRotation(), 0.5f * border_, 0.5f * border_);
}

bool Teleporter::overlapsRectangle(const Vec3& point, float angle, float halfLength, float halfWidth) const {
    const float half = 0.5f * border_;
    // Below the crossbar just the posts block, which lets a tank stand in the field. With the
    // bottom at 0, stored height 11 and border 1, a tank at z 9.9 is tested here and one at z 10
    // against the full frame below.
    if (point.z < top() - border_ && point.z + tankHeight() >= getPosition().z) {
        return rectanglesOverlap(point, angle, halfLength, halfWidth, postCentre(1.0f), getRotation(), half,
                                 half) ||
               rectanglesOverlap(point, angle, halfLength, halfWidth, postCentre(-1.0f), getRotation(), half,
                                 half);
    }
    if (!(top() >= point.z && point.z > getPosition().z)) return false;
    return rectanglesOverlap(point, angle, halfLength, halfWidth, getPosition(), getRotation(), getWidth(),
                             getBreadth());
}

// The open field counts as solid here, unlike in overlapsRectangle.
bool Teleporter::overlapsCircle(const Vec3& point, float radius) const {
    return point.z + tankHeight() >= getPosition().z && top() >= point.z &&
           circleOverlapsRectangle(getPosition(), getRotation(), getWidth(), getBreadth(), point, radius);
}

bool Teleporter::crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                               Vec4* plane) const {
    if (!rectanglesOverlap(point, angle, halfLength, halfWidth, getPosition(), getRotation(), getWidth(),
                           getBreadth() - border_))
        return false;
    if (!(point.z >= getPosition().z && top() - border_ >= point.z)) return false;
    if (plane) {
        // The plane is the face on the point's side, with its normal outwards. At rotation 0,
        // position (10, 0) and width 0.5, a point at x 12 gives normal (1, 0, 0) and w -10.5, so
        // its distance is 1.5.
        const float c = std::cos(getRotation()), s = std::sin(getRotation());
        const Vec3 normal = toLocal(point).x >= 0.0f ? Vec3(c, s, 0.0f) : Vec3(-c, -s, 0.0f);
        const float faceX = getPosition().x + getWidth() * normal.x;
        const float faceY = getPosition().y + getWidth() * normal.y;
        *plane = Vec4(normal.x, normal.y, normal.z, -(normal.x * faceX + normal.y * faceY));
    }
    return true;
}

bool Teleporter::collisionNormal(const Vec3& oldPosition, float oldAzimuth, const Vec3& newPosition,
                                 float newAzimuth, float halfLength, float halfWidth, float,
                                 Vec3& normal) const {
    // The sweep runs against the whole box, field included; a negative result means no hit.
    return sweptHitFace(oldPosition, oldAzimuth, newPosition, newAzimuth, halfLength, halfWidth,
                        getPosition(), getRotation(), getWidth(), getBreadth(), getHeight(), normal) >= 0.0f;
}

std::unique_ptr<ObstacleFaceGenerator> Teleporter::newFaceGenerator() const {
    return std::make_unique<TeleporterFaceGenerator>(*this);
}

float Teleporter::rayPassTime(const Ray& ray, int& face) const {
    const float frameTime = rayHitTime(ray);
    const float fieldTime = rayBoxHitTime(ray, getPosition(), getRotation(), getWidth(),
                                          getBreadth() - border_, getHeight() - border_);
    // Both boxes share their front and back planes, so a ray entering through the opening meets
    // them at the same time, give or take rounding. Meeting the frame earlier, say at 2.0 against
    // 2.1, means that it did not come in through the opening.
    if (fieldTime < 0.0f || (frameTime >= 0.0f && fieldTime - frameTime > 1e-6f)) return -1.0f;
    const Vec3 point = ray.pointAt(fieldTime);
    const float z = point.z - getPosition().z;
    if (z < 0.0f || z > getHeight() - border_) return -1.0f;
    face = toLocal(point).x > 0.0f ? 0 : 1;
    return fieldTime;
}

float Teleporter::proximity(const Vec3& point, float radius) const {
    const float reach = 1.2f * radius;
    const float fieldBreadth = getBreadth() - border_;
    const float fieldHeight = getHeight() - border_;
    if (!circleOverlapsRectangle(getPosition(), getRotation(), getWidth(), fieldBreadth, point, reach))
        return 0.0f;
    const float t = point.z - getPosition().z;
    if (t < -reach || t > reach + fieldHeight) return 0.0f;

    const Vec2 local = toLocal(point);
    const float x = std::fabs(local.x), y = std::fabs(local.y);
    // Gives 1.2 on the plane, 0.5 at a distance of 0.7 radius and 0 at 1.2 radius; the cap at the
    // end makes it 1 within 0.2 radius.
    float effect = 1.2f - x / radius;
    if (y > fieldBreadth) {
        // Beside the posts: fades with the angle round the post.
        const float angle = std::atan2(x, border_ + y - getBreadth());
        // The share is 1 straight in front of the field's edge and 0 in line with the gate; at 45
        // degrees it is 0.5, which leaves a quarter of the effect.
        const float share = angle * 2.0f / kPi;
        effect = effect * (share * share);
    } else if (t >= 0.0f && t > fieldHeight) {
        const float share = 1.0f - (border_ + t - getHeight()) / reach;
        if (share >= 0.0f && share <= 1.0f) effect = effect * (share * share);
    } else if (t < 0.0f) {
        // With radius 5 the reach is 6, so a point 3 below the bottom has share 0.5 and keeps a
        // quarter of the effect.
        const float share = t / reach + 1.0f;
        if (share >= 0.0f && share <= 1.0f) effect = effect * (share * share);
    }
    // Written as a negation so that a NaN, such as 0 / 0 from a zero radius, also gives 0.
    if (!(effect > 0.0f)) return 0.0f;
    return std::min(effect, 1.0f);
}

bool Teleporter::crossedBy(const Vec3& oldPosition, const Vec3& newPosition, int& face) const {
    const float bottom = getPosition().z;
    const float fieldTop = top() - border_;
    if (oldPosition.z < bottom && newPosition.z < bottom) return false;
    if (oldPosition.z > fieldTop && newPosition.z > fieldTop) return false;
    const Vec2 before = toLocal(oldPosition);
    const Vec2 after = toLocal(newPosition);
    // Opposite signs put the two ends on different sides of the plane: 2 and -1 cross it, 2 and 1
    // do not.
    if (before.x * after.x >= 0.0f) return false;
    if (std::fabs(after.y) > getBreadth() - border_) return false;
    face = before.x > 0.0f ? 0 : 1;
    return true;
}

void Teleporter::transferThrough(const Teleporter& target, int face, int targetFace, const Vec3& position,
                                 const Vec3* velocity, float azimuth, Vec3& outPosition, Vec3* outVelocity,
                                 float* outAzimuth) const {
    float turn = target.getRotation() - getRotation();
    // Entering by face 0 means heading towards -x. Leaving by face 1 keeps that heading, while
    // leaving by face 0 needs a half turn.
    if (face == targetFace) turn = turn + kPi;
    const float c = std::cos(turn), s = std::sin(turn);
    const float dx = position.x - getPosition().x;
    const float dy = position.y - getPosition().y;
    const float targetBreadth = target.getBreadth() - target.border_;
    const float targetHeight = target.getHeight() - target.border_;
    outPosition = Vec3(targetBreadth * (dx * c - dy * s) / getBreadth() + target.getPosition().x,
                       targetBreadth * (dy * c + dx * s) / getBreadth() + target.getPosition().y,
                       targetHeight * (position.z - getPosition().z) / getHeight() + target.getPosition().z);
    if (velocity && outVelocity) {
        const Vec3 v = *velocity;
        *outVelocity = Vec3(v.x * c - v.y * s, v.y * c + v.x * s, v.z);
    }
    // The sum is not wrapped, so it can lie outside a single turn.
    if (outAzimuth) *outAzimuth = azimuth + turn;
}

} // namespace vorlak
