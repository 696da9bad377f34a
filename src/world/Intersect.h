#pragma once

/// Stateless intersection tests in the plane and in space, on which the obstacles and the shots
/// are built.
///
/// A rectangle is a centre, a rotation in radians and two half sizes: w along the rotated x axis
/// (cos a, sin a) and b along the rotated y axis (-sin a, cos a). Boxes and pyramids add a bottom
/// z (the centre's z) and a height. 2-D tests read only x and y of their points. Ray tests answer
/// with a ray parameter; a negative one means no hit. Every client must get the same answers, so
/// the arithmetic is single precision and the mixed strict and non-strict comparisons and the tie
/// rules are part of the behaviour.

#include "base/Ray.h"
#include "base/Vec.h"

namespace vorlak {

/// A point's x and y in the frame of a rectangle at centre with this rotation.
Vec2 toRectangleFrame(const Vec3& point, const Vec3& centre, float angle);
/// A direction's x and y rotated into the frame of a rectangle with this rotation.
Vec2 rotateIntoFrame(const Vec3& direction, float angle);

/// The angle of the outward normal of the face nearest a point given in the rectangle's frame.
float rectangleNormalAngle(float x, float y, float w, float b);
/// The outward horizontal normal of the face of the rectangle nearest the point.
Vec3 rectangleNormalAt(const Vec3& point, const Vec3& centre, float angle, float w, float b);

/// True when the circle's centre is in the rectangle or closer to it than the radius.
bool circleOverlapsLocalRectangle(float w, float b, float x, float y, float radius);
bool circleOverlapsRectangle(const Vec3& centre, float angle, float w, float b, const Vec3& circle,
                             float radius);

/// The ray of A at time A as seen from B at time B.
Ray relativeRay(const Ray& a, float timeA, const Ray& b, float timeB);

/// Entry time into the sphere of this radius around the coordinate origin; 0 for a ray that does
/// not move.
float raySphereHitTime(const Ray& ray, float radius);

/// Entry time into the box [-w, w] x [-b, b] x [0, h]; 0 from inside.
float rayLocalBoxHitTime(const Vec3& origin, const Vec3& direction, float w, float b, float h);
float rayBoxHitTime(const Ray& ray, const Vec3& bottomCentre, float angle, float w, float b, float h);

/// Entry time through the plane of A, B and C, whose normal (B - A) x (C - A) points out of the
/// solid: 0 on the inner side, -1 moving away, minus infinity parallel outside.
float rayPlaneEntryTime(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                        const Vec3& c);
float rayPyramidHitTime(const Ray& ray, const Vec3& bottomCentre, float angle, float w, float b, float h,
                        bool flipped);

/// Faces of a rectangle as the 2-D ray tests report them.
enum RectangleFace : int {
    kFaceInside = -2,
    kFaceNone = -1,
    kFacePlusX = 0,
    kFacePlusY = 1,
    kFaceMinusX = 2,
    kFaceMinusY = 3,
};

/// Entry time of a 2-D ray into the rectangle [-w, w] x [-b, b], with the face it enters
/// through.
float rayLocalRectangleHitTime(const Vec2& origin, const Vec2& direction, float w, float b, int& face);
float rayRectangleHitTime(const Ray& ray, const Vec3& centre, float angle, float w, float b, int& face);

/// Rectangle B, given in the frame of the axis-aligned rectangle A, overlaps A: a corner of B in
/// A or an edge of B across A. A B that wholly encloses A is not found.
bool rectangleOverlapsLocalRectangle(const Vec2& centreB, float angleB, float wB, float bB, float wA,
                                     float bA);
bool rectanglesOverlap(const Vec3& centreA, float angleA, float wA, float bA, const Vec3& centreB,
                       float angleB, float wB, float bB);
/// B lies wholly inside A, its boundary included.
bool rectangleInsideRectangle(const Vec3& centreA, float angleA, float wA, float bA, const Vec3& centreB,
                              float angleB, float wB, float bB);

bool circlesOverlap(const Vec2& centre1, float radius1, const Vec2& centre2, float radius2);
bool spheresOverlap(const Vec3& centre1, float radius1, const Vec3& centre2, float radius2);
/// The time at which the ray is nearest the coordinate origin; 0 for a ray that does not move.
float closestApproachTime(const Ray& ray);

} // namespace vorlak
