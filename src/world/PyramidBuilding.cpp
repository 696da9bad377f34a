/*
 * Answers contact questions for a pyramid by reducing it to a rectangle at one height.
 * shrinkFactor gives the size of that cross-section, the rectangle helpers test it or find its
 * nearest side, and slopedNormal tilts the horizontal result to the slope. The flat square and the
 * apex are handled apart from the sides. Corner numbering has to agree with the face tables used
 * by the generator.
 */
#include "world/PyramidBuilding.h"

#include "world/Intersect.h"
#include "world/ObstacleFace.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

PyramidBuilding::PyramidBuilding(const Vec3& position, float rotation, float width, float breadth,
                                 float height, bool driveThrough, bool shootThrough)
    : Obstacle(position, rotation, width, breadth, height, driveThrough, shootThrough) {}

float PyramidBuilding::rayHitTime(const Ray& ray) const {
    return rayPyramidHitTime(ray, getPosition(), getRotation(), getWidth(), getBreadth(), getHeight(),
                             isFlipped());
}

float PyramidBuilding::shrinkFactor(float z, float extraHeight) const {
    float height = getHeight();
    bool flipped = isFlipped();
    // A negative height turns the pyramid over, so a flipped one with negative height counts as
    // upright here.
    if (height < 0.0f) {
        flipped = !flipped;
        height = -height;
    }
    // Without height there is no cross-section; dividing by it would give NaN sizes that every
    // footprint overlaps.
    if (!(height > 0.0f)) return 0.0f;
    float share = (z - getPosition().z) / height;
    // A flipped pyramid widens upwards, so a tank meets its widest part at the tank's own top.
    // With bottom 0, height 10, z 2.5 and extra height 2 the factor is 0.45. An upright one is
    // widest at z itself and gives 0.75.
    if (flipped) share = share + extraHeight / height;
    const float factor = flipped ? share : 1.0f - share;
    return std::clamp(factor, 0.0f, 1.0f);
}

// Expects a horizontal unit vector and returns a unit vector. Height 3 and width 4 give length 5,
// so (1, 0, 0) becomes (0.6, 0, 0.8).
Vec3 PyramidBuilding::slopedNormal(const Vec3& horizontal) const {
    const float h = getHeight();
    const float length = std::hypot(h, getWidth());
    return Vec3(h * horizontal.x / length, h * horizontal.y / length, getWidth() / length);
}

Vec3 PyramidBuilding::surfaceNormal(const Vec3& point) const {
    const float scale = shrinkFactor(point.z, 0.0f);
    const Vec3 horizontal =
        rectangleNormalAt(point, getPosition(), getRotation(), getWidth() * scale, getBreadth() * scale);
    // With a positive height the flat end has factor 1, so these returns apply only when the
    // height is zero or negative.
    if (scale == 0.0f) {
        if (isFlipped() && point.z >= top()) return Vec3(0.0f, 0.0f, 1.0f);
        if (!isFlipped() && point.z <= getPosition().z) return Vec3(0.0f, 0.0f, -1.0f);
    }
    Vec3 normal = slopedNormal(horizontal);
    // The sides of a flipped pyramid overhang, so their normals lean down.
    if (isFlipped()) normal.z = -normal.z;
    return normal;
}

// The threshold leaves room for rounding: on an upright pyramid of height 10, points up to about
// 0.00001 above the bottom still count as on the flat face.
Vec3 PyramidBuilding::surfaceNormal3D(const Vec3& point) const {
    // At the full-size end the flat face is struck, as it is for a point whose height is not a number.
    if (!(shrinkFactor(point.z, 0.0f) < 0.999999f))
        return isFlipped() ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 0.0f, -1.0f);
    return surfaceNormal(point);
}

bool PyramidBuilding::overlapsRectangle(const Vec3& point, float angle, float halfLength,
                                        float halfWidth) const {
    const float tank = tankHeight();
    // Touching at either end counts as overlap, and a height that is not a number fails the test.
    if (!(point.z + tank >= getPosition().z && top() >= point.z)) return false;
    const float scale = shrinkFactor(point.z, tank);
    return rectanglesOverlap(getPosition(), getRotation(), getWidth() * scale, getBreadth() * scale, point,
                             angle, halfLength, halfWidth);
}

// Uses the full-size footprint at every height, without the narrowing that overlapsRectangle
// applies.
bool PyramidBuilding::overlapsCircle(const Vec3& point, float radius) const {
    return top() >= point.z && point.z + tankHeight() >= getPosition().z &&
           circleOverlapsRectangle(getPosition(), getRotation(), getWidth(), getBreadth(), point, radius);
}

bool PyramidBuilding::crossingPlane(const Vec3& point, float angle, float halfLength, float halfWidth,
                                    Vec4* plane) const {
    if (!footprintCrosses(point, angle, halfLength, halfWidth)) return false;
    if (plane) {
        const CrossedFace face = crossedFace(point);
        const Vec3 normal = slopedNormal(face.normal);
        *plane =
            Vec4(normal.x, normal.y, normal.z, -(face.facePoint.x * normal.x + face.facePoint.y * normal.y));
    }
    return true;
}

// A hit is taken as given: the result is true for any poses, and only the normal is worked out.
bool PyramidBuilding::collisionNormal(const Vec3& oldPosition, float, const Vec3& newPosition, float, float,
                                      float, float tankHeight, Vec3& normal) const {
    float height = getHeight();
    bool flipped = isFlipped();
    if (height < 0.0f) {
        flipped = !flipped;
        height = -height;
    }
    const float high = std::max(oldPosition.z, newPosition.z);
    const float low = std::min(oldPosition.z, newPosition.z);
    // The flat square is chosen when either pose reaches beyond it. For an upright pyramid with
    // its bottom at 10, a tank 2 high whose lower pose is at 7 tops out at 9, so the normal points
    // down.
    if (flipped && high > getPosition().z + height) {
        normal = Vec3(0.0f, 0.0f, 1.0f);
    } else if (!flipped && low + tankHeight < getPosition().z) {
        normal = Vec3(0.0f, 0.0f, -1.0f);
    } else {
        // The old position is used, so the normal belongs to the side the tank came from.
        const float scale = shrinkFactor(oldPosition.z, tankHeight);
        normal = slopedNormal(rectangleNormalAt(oldPosition, getPosition(), getRotation(), getWidth() * scale,
                                                getBreadth() * scale));
        if (flipped) normal.z = -normal.z;
    }
    return true;
}

std::unique_ptr<ObstacleFaceGenerator> PyramidBuilding::newFaceGenerator() const {
    return std::make_unique<PyramidFaceGenerator>(*this);
}

Vec3 PyramidBuilding::corner(int index) const {
    // The flip exchanges the heights of apex and square. With half sizes 4 and 2, height 6 and a
    // flip, the apex is local (0, 0, 0) and corner 1 is (-4, 2, 6).
    if (index >= 4) return toWorld(Vec3(0.0f, 0.0f, isFlipped() ? 0.0f : getHeight()));
    constexpr float kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const auto& sign = kSigns[index];
    return toWorld(Vec3(sign[0] * getWidth(), sign[1] * getBreadth(), isFlipped() ? getHeight() : 0.0f));
}

} // namespace vorlak
