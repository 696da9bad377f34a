#include "world/Intersect.h"

#include "base/Angles.h"

#include <cmath>
#include <limits>

namespace vorlak {

namespace {

// Written out term by term, so that the order of the sums is the same on every compiler.
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vec3 minus(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }

bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

/// The entry time through one pair of slabs at -half and +half, or -1 when the origin lies
/// between them. Returns false when the ray starts outside and moves away or parallel: no hit.
bool slabEntryTime(float origin, float direction, float half, float& time) {
    if (origin > half) {
        if (direction >= 0.0f) return false;
        time = (half - origin) / direction;
    } else if (origin < -half) {
        if (direction <= 0.0f) return false;
        time = -(half + origin) / direction;
    } else {
        time = -1.0f;
    }
    return true;
}

/// True when two shapes whose points lie at most reachA and reachB from their centres cannot
/// touch: the centres lie further apart than both reaches together, by a thousandth of their
/// distance. The exact tests round their rotations to within a few float steps of that
/// distance, so they answer no for such a pair too and the shortcut changes no answer. Inputs it
/// cannot judge so (a size that is negative or not a number, an angle that is not finite, a
/// distance that overflows) go to the exact test.
bool beyondReach(const Vec3& a, const Vec3& b, float reachA, float reachB, float angleA, float angleB) {
    if (!std::isfinite(angleA) || !std::isfinite(angleB) || !(reachA >= 0.0f) || !(reachB >= 0.0f))
        return false;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float distanceSquared = dx * dx + dy * dy;
    const float reach = reachA + reachB;
    constexpr float kShrink = 0.998f; // (1 - 1/1000) squared, rounded down
    return std::isfinite(distanceSquared) && distanceSquared * kShrink > reach * reach;
}

/// How far the rectangle with these half sizes reaches from its centre; not a number for a
/// negative half size, which `beyondReach` then leaves to the exact test.
float rectangleReach(float w, float b) {
    if (!(w >= 0.0f && b >= 0.0f)) return std::numeric_limits<float>::quiet_NaN();
    return std::sqrt(w * w + b * b);
}

/// A rectangle corner coded by where it lies against A's half sizes: -1, 0 or +1 per axis.
int regionCode(float value, float half) { return value < -half ? -1 : (value > half ? 1 : 0); }

} // namespace

Vec2 toRectangleFrame(const Vec3& point, const Vec3& centre, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    return Vec2(dx * c + dy * s, -dx * s + dy * c);
}

Vec2 rotateIntoFrame(const Vec3& direction, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(direction.x * c + direction.y * s, -direction.x * s + direction.y * c);
}

float rectangleNormalAngle(float x, float y, float w, float b) {
    constexpr float kThreeHalfPi = 1.5f * kPi;
    if (x > w) {
        if (y > b) return std::atan2(y - b, x - w);
        if (y < -b) return std::atan2(y + b, x - w);
        return 0.0f;
    }
    if (x < -w) {
        if (y > b) return std::atan2(y - b, x + w);
        if (y < -b) return std::atan2(y + b, x + w);
        return kPi;
    }
    if (y > b) return kHalfPi;
    if (y < -b) return kThreeHalfPi;
    // Inside: the face nearer in proportion to its half size; ties go to the y faces.
    if (x > 0.0f) {
        if (y > 0.0f) return b * x <= w * y ? kHalfPi : 0.0f;
        return b * x <= -w * y ? kThreeHalfPi : 0.0f;
    }
    if (y > 0.0f) return -w * y <= b * x ? kHalfPi : kPi;
    return w * y <= b * x ? kThreeHalfPi : kPi;
}

Vec3 rectangleNormalAt(const Vec3& point, const Vec3& centre, float angle, float w, float b) {
    const Vec2 local = toRectangleFrame(point, centre, angle);
    const float normalAngle = angle + rectangleNormalAngle(local.x, local.y, w, b);
    return Vec3(std::cos(normalAngle), std::sin(normalAngle), 0.0f);
}

bool circleOverlapsLocalRectangle(float w, float b, float x, float y, float radius) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax <= w && ay <= b) return true;
    if (ax <= w) return ay - b < radius;
    if (ay <= b) return ax - w < radius;
    const float dx = ax - w, dy = ay - b;
    return dx * dx + dy * dy < radius * radius;
}

bool circleOverlapsRectangle(const Vec3& centre, float angle, float w, float b, const Vec3& circle,
                             float radius) {
    // A circle whose centre lies further than its radius beyond the corners' reach misses; most
    // obstacles of a world are that far from any one tank.
    if (beyondReach(centre, circle, rectangleReach(w, b), radius, angle, 0.0f)) return false;
    const Vec2 local = toRectangleFrame(circle, centre, angle);
    return circleOverlapsLocalRectangle(w, b, local.x, local.y, radius);
}

Ray relativeRay(const Ray& a, float timeA, const Ray& b, float timeB) {
    return Ray(minus(a.pointAt(timeA), b.pointAt(timeB)), minus(a.getDirection(), b.getDirection()));
}

float raySphereHitTime(const Ray& ray, float radius) {
    const Vec3& o = ray.getOrigin();
    const Vec3& d = ray.getDirection();
    if (isZero(d)) return 0.0f;
    const float m = -dot(o, d);
    const float dd = dot(d, d);
    const float disc = m * m - dd * (dot(o, o) - radius * radius);
    if (disc < 0.0f) return -1.0f;
    const float root = std::sqrt(disc);
    const float t1 = (m - root) / dd;
    const float t2 = (m + root) / dd;
    return t1 >= 0.0f ? t1 : t2;
}

float rayLocalBoxHitTime(const Vec3& o, const Vec3& d, float w, float b, float h) {
    if (std::fabs(o.x) <= w && std::fabs(o.y) <= b && o.z >= 0.0f && o.z <= h) return 0.0f;

    float tx = -1.0f, ty = -1.0f, tz = -1.0f;
    if (!slabEntryTime(o.x, d.x, w, tx) || !slabEntryTime(o.y, d.y, b, ty)) return -1.0f;
    if (o.z > h) {
        if (d.z >= 0.0f) return -1.0f;
        tz = (h - o.z) / d.z;
    } else if (o.z < 0.0f) {
        if (d.z <= 0.0f) return -1.0f;
        tz = -o.z / d.z;
    }

    const auto withinHeight = [&](float t) {
        const float z = o.z + d.z * t;
        return z >= 0.0f && z <= h;
    };
    float best = -1.0f;
    const auto consider = [&](float t, bool onFace) {
        if (t >= 0.0f && onFace && (best < 0.0f || t < best)) best = t;
    };
    consider(tx, tx >= 0.0f && std::fabs(o.y + d.y * tx) <= b && withinHeight(tx));
    consider(ty, ty >= 0.0f && std::fabs(o.x + d.x * ty) <= w && withinHeight(ty));
    consider(tz, tz >= 0.0f && std::fabs(o.x + d.x * tz) <= w && std::fabs(o.y + d.y * tz) <= b);
    return best;
}

float rayBoxHitTime(const Ray& ray, const Vec3& bottomCentre, float angle, float w, float b, float h) {
    const Vec2 origin = toRectangleFrame(ray.getOrigin(), bottomCentre, angle);
    const Vec2 direction = rotateIntoFrame(ray.getDirection(), angle);
    return rayLocalBoxHitTime(Vec3(origin.x, origin.y, ray.getOrigin().z - bottomCentre.z),
                              Vec3(direction.x, direction.y, ray.getDirection().z), w, b, h);
}

float rayPlaneEntryTime(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                        const Vec3& c) {
    const Vec3 normal = cross(minus(b, a), minus(c, a));
    const float q = dot(normal, minus(origin, a));
    if (q <= 0.0f) return 0.0f;
    const float r = dot(normal, direction);
    if (r > 0.0f) return -1.0f;
    if (r == 0.0f) return -std::numeric_limits<float>::infinity();
    return -q / r;
}

float rayPyramidHitTime(const Ray& ray, const Vec3& bottomCentre, float angle, float w, float b, float h,
                        bool flipped) {
    const Vec2 localOrigin = toRectangleFrame(ray.getOrigin(), bottomCentre, angle);
    const Vec2 localDirection = rotateIntoFrame(ray.getDirection(), angle);
    Vec3 o(localOrigin.x, localOrigin.y, ray.getOrigin().z - bottomCentre.z);
    Vec3 d(localDirection.x, localDirection.y, ray.getDirection().z);
    if (flipped) {
        o.z = h - o.z;
        d.z = -d.z;
    }

    const Vec3 apex(0.0f, 0.0f, h);
    const Vec3 planes[5][3] = {
        {Vec3(-w, -b, 0.0f), Vec3(w, -b, 0.0f), apex},
        {Vec3(w, -b, 0.0f), Vec3(w, b, 0.0f), apex},
        {Vec3(w, b, 0.0f), Vec3(-w, b, 0.0f), apex},
        {Vec3(-w, b, 0.0f), Vec3(-w, -b, 0.0f), apex},
        {Vec3(-w, -b, 0.0f), Vec3(-w, b, 0.0f), Vec3(w, b, 0.0f)},
    };
    float total = 0.0f;
    for (const auto& plane : planes) {
        const float t = rayPlaneEntryTime(o, d, plane[0], plane[1], plane[2]);
        if (t < -0.5f) return t;
        o = Vec3(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z);
        total += t;
    }

    constexpr float kTolerance = 0.001f;
    if (std::fabs(o.x) > w + w * kTolerance || std::fabs(o.y) > b + b * kTolerance || o.z < -h * kTolerance)
        return -1.0f;
    const bool ySide = w * std::fabs(o.y) >= b * std::fabs(o.x);
    const float half = ySide ? b : w;
    const float along = ySide ? std::fabs(o.y) : std::fabs(o.x);
    if (h * (half - along) - half * o.z < -h * kTolerance) return -1.0f;
    return total;
}

float rayLocalRectangleHitTime(const Vec2& o, const Vec2& d, float w, float b, int& face) {
    if (std::fabs(o.x) <= w && std::fabs(o.y) <= b) {
        face = kFaceInside;
        return 0.0f;
    }
    face = kFaceNone;
    float tx = -1.0f, ty = -1.0f;
    if (!slabEntryTime(o.x, d.x, w, tx) || !slabEntryTime(o.y, d.y, b, ty)) return -1.0f;

    const bool xValid = tx >= 0.0f && std::fabs(o.y + d.y * tx) <= b;
    const bool yValid = ty >= 0.0f && std::fabs(o.x + d.x * ty) <= w;
    if (!xValid && !yValid) return -1.0f;
    // Only valid times compete; a corner reached on both slabs at once is an x face.
    if (xValid && (!yValid || tx <= ty)) {
        face = o.x > w ? kFacePlusX : kFaceMinusX;
        return tx;
    }
    face = o.y > b ? kFacePlusY : kFaceMinusY;
    return ty;
}

float rayRectangleHitTime(const Ray& ray, const Vec3& centre, float angle, float w, float b, int& face) {
    return rayLocalRectangleHitTime(toRectangleFrame(ray.getOrigin(), centre, angle),
                                    rotateIntoFrame(ray.getDirection(), angle), w, b, face);
}

bool rectangleOverlapsLocalRectangle(const Vec2& centreB, float angleB, float wB, float bB, float wA,
                                     float bA) {
    const float c = std::cos(angleB), s = std::sin(angleB);
    constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    Vec2 corners[4];
    int codeX[4], codeY[4];
    for (int i = 0; i < 4; ++i) {
        const float sx = static_cast<float>(kSigns[i][0]) * wB;
        const float sy = static_cast<float>(kSigns[i][1]) * bB;
        corners[i] = Vec2(centreB.x + sx * c - sy * s, centreB.y + sx * s + sy * c);
        codeX[i] = regionCode(corners[i].x, wA);
        codeY[i] = regionCode(corners[i].y, bA);
        if (codeX[i] == 0 && codeY[i] == 0) return true;
    }

    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const int ax = codeX[i], ay = codeY[i], bx = codeX[j], by = codeY[j];
        if (ax == bx) {
            if (ax == 0 && ay != by) return true;
            continue;
        }
        if (ay == by) {
            if (ay == 0) return true;
            continue;
        }
        // The edge crosses between regions diagonally: it cuts A when its line passes strictly
        // between a corner P of A and the opposite corner -P.
        Vec2 p;
        if (ax == 0)
            p = Vec2(static_cast<float>(bx) * wA, static_cast<float>(ay) * bA);
        else if (bx == 0 || ay == 0)
            p = Vec2(static_cast<float>(ax) * wA, static_cast<float>(by) * bA);
        else
            p = Vec2(static_cast<float>(bx) * wA, static_cast<float>(ay) * bA);
        const Vec2& r = corners[i];
        const Vec2 edge(corners[j].x - r.x, corners[j].y - r.y);
        const float sideA = (p.x + r.x) * edge.y - (p.y + r.y) * edge.x;
        const float sideB = (p.x - r.x) * edge.y - (p.y - r.y) * edge.x;
        if (sideA * sideB > 0.0f) return true;
    }
    return false;
}

bool rectanglesOverlap(const Vec3& centreA, float angleA, float wA, float bA, const Vec3& centreB,
                       float angleB, float wB, float bB) {
    // Most obstacles of a world lie far from any one tank: their circles apart, they miss.
    if (beyondReach(centreA, centreB, rectangleReach(wA, bA), rectangleReach(wB, bB), angleA, angleB))
        return false;
    return rectangleOverlapsLocalRectangle(toRectangleFrame(centreB, centreA, angleA), angleB - angleA, wB,
                                           bB, wA, bA);
}

bool rectangleInsideRectangle(const Vec3& centreA, float angleA, float wA, float bA, const Vec3& centreB,
                              float angleB, float wB, float bB) {
    const Vec2 centre = toRectangleFrame(centreB, centreA, angleA);
    const float angle = angleB - angleA;
    const float c = std::cos(angle), s = std::sin(angle);
    constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& sign : kSigns) {
        const float sx = static_cast<float>(sign[0]) * wB;
        const float sy = static_cast<float>(sign[1]) * bB;
        const float x = centre.x + sx * c - sy * s;
        const float y = centre.y + sx * s + sy * c;
        if (std::fabs(x) > wA || std::fabs(y) > bA) return false;
    }
    return true;
}

bool circlesOverlap(const Vec2& centre1, float radius1, const Vec2& centre2, float radius2) {
    const float dx = centre1.x - centre2.x, dy = centre1.y - centre2.y;
    const float sum = radius1 + radius2;
    return dx * dx + dy * dy <= sum * sum;
}

bool spheresOverlap(const Vec3& centre1, float radius1, const Vec3& centre2, float radius2) {
    const Vec3 d = minus(centre1, centre2);
    const float sum = radius1 + radius2;
    return dot(d, d) <= sum * sum;
}

float closestApproachTime(const Ray& ray) {
    const Vec3& d = ray.getDirection();
    if (isZero(d)) return 0.0f;
    return -dot(ray.getOrigin(), d) / dot(d, d);
}

} // namespace vorlak
