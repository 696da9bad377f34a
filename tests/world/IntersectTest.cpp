#include "world/Intersect.h"
#include "base/Angles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace vorlak {
namespace {

TEST(Intersect, BoxRayEntersThroughTheNearestFaceAndGrazingCounts) {
    const struct {
        Vec3 origin, direction;
        float time;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, 0.0f},  // inside
        {{0.0f, 0.0f, 5.0f}, {0, 0, 1}, -1.0f}, // above, moving up
        {{0.0f, 0.0f, -3.0f}, {0, 0, -1}, -1.0f}, {{-5.0f, 0.0f, 0.5f}, {1, 0, 0}, 4.0f},
        {{0.0f, 6.0f, 0.5f}, {0, -2, 0}, 2.5f},   {{0.0f, 0.0f, 3.0f}, {0, 0, -1}, 2.0f}, // through the top
        {{5.0f, 1.0f, 0.5f}, {-1, 0, 0}, 4.0f},  // along the y = b edge
        {{5.0f, 1.5f, 0.5f}, {-1, 0, 0}, -1.0f}, // beside it
        {{-5.0f, 0.0f, 1.5f}, {1, 0, 0}, -1.0f}, // over it
        {{-3.0f, 0.0f, 3.0f}, {1, 0, -1}, 2.0f}, // meets the -x face at its top edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(rayLocalBoxHitTime(c.origin, c.direction, 1.0f, 1.0f, 1.0f), c.time)
            << c.origin.x << " " << c.origin.y << " " << c.origin.z;
}

TEST(Intersect, RotatedBoxIsTestedInItsOwnFrame) {
    // A 4 x 2 box turned a quarter: its long side lies along y.
    const Ray ray(Vec3(-10.0f, 0.0f, 0.5f), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(rayBoxHitTime(ray, Vec3(0, 0, 0), 0.5f * kPi, 2.0f, 1.0f, 1.0f), 9.0f, 1e-5f);
    EXPECT_NEAR(rayBoxHitTime(ray, Vec3(0, 0, 0), 0.0f, 2.0f, 1.0f, 1.0f), 8.0f, 1e-5f);
    EXPECT_EQ(rayBoxHitTime(ray, Vec3(0, 0, 1.0f), 0.0f, 2.0f, 1.0f, 1.0f),
              -1.0f); // box raised above the ray
}

TEST(Intersect, SphereRayTakesTheNearerRoot) {
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(-10, 0, 0), Vec3(1, 0, 0)), 2.0f), 8.0f);
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(-10, 0, 0), Vec3(2, 0, 0)), 2.0f), 4.0f);
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(0, 0, 0), Vec3(1, 0, 0)), 2.0f), 2.0f);    // from inside
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(10, 0, 0), Vec3(1, 0, 0)), 2.0f), -8.0f);  // behind
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(-10, 5, 0), Vec3(1, 0, 0)), 2.0f), -1.0f); // misses
    EXPECT_EQ(raySphereHitTime(Ray(Vec3(50, 50, 50), Vec3(0, 0, 0)), 2.0f), 0.0f); // not moving
}

TEST(Intersect, RectangleRayReportsItsFaceAndComparesOnlyValidTimes) {
    const struct {
        Vec2 origin, direction;
        float time;
        int face;
    } cases[] = {
        {{0.5f, 0.5f}, {1, 0}, 0.0f, kFaceInside},
        {{5.0f, 0.0f}, {-1, 0}, 4.0f, kFacePlusX},
        {{-5.0f, 0.0f}, {1, 0}, 4.0f, kFaceMinusX},
        {{0.0f, 5.0f}, {0, -1}, 4.0f, kFacePlusY}, // x slab not entered at all
        {{0.0f, -3.0f}, {0, 1}, 2.0f, kFaceMinusY},
        {{2.0f, 2.0f}, {-1, -1}, 1.0f, kFacePlusX}, // both slabs at the corner at once
        // The x slab is reached first but beside the rectangle: only the y face is valid.
        {{1.5f, 5.0f}, {-0.25f, -1}, 4.0f, kFacePlusY},
        {{5.0f, 0.0f}, {1, 0}, -1.0f, kFaceNone},
        {{5.0f, 5.0f}, {-1, 0}, -1.0f, kFaceNone},
    };
    for (const auto& c : cases) {
        int face = 99;
        EXPECT_EQ(rayLocalRectangleHitTime(c.origin, c.direction, 1.0f, 1.0f, face), c.time)
            << c.origin.x << " " << c.origin.y;
        EXPECT_EQ(face, c.face) << c.origin.x << " " << c.origin.y;
    }
}

TEST(Intersect, NormalAngleOfEveryRegionAndTiesGoToTheYFaces) {
    const float h = 0.5f * kPi, t = 1.5f * kPi;
    const struct {
        float x, y, angle;
    } cases[] = {
        {0.0f, 0.0f, t}, // the exact centre
        {3.0f, 0.0f, 0.0f},
        {-3.0f, 0.0f, kPi},
        {0.0f, 3.0f, h},
        {0.0f, -3.0f, t},
        {3.0f, 2.0f, std::atan2(1.0f, 1.0f)},
        {-3.0f, -2.0f, std::atan2(-1.0f, -1.0f)},
        {1.5f, 0.2f, 0.0f}, // inside, nearer the +x face
        {-1.5f, 0.2f, kPi},
        {0.2f, 0.9f, h},
        {0.2f, -0.9f, t},
        {1.0f, 0.5f, h}, // inside, equally near: the y face
        {-1.0f, -0.5f, t},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectangleNormalAngle(c.x, c.y, 2.0f, 1.0f), c.angle) << c.x << " " << c.y;

    const Vec3 n = rectangleNormalAt(Vec3(10, 13, 0), Vec3(10, 10, 0), 0.5f * kPi, 2.0f, 1.0f);
    EXPECT_NEAR(n.x, 0.0f, 1e-6f); // the rotated box's +x face looks along +y
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

TEST(Intersect, CircleTouchingAnEdgeDoesNotOverlap) {
    EXPECT_FALSE(circleOverlapsLocalRectangle(2.0f, 1.0f, 3.0f, 0.0f, 1.0f));
    EXPECT_TRUE(circleOverlapsLocalRectangle(2.0f, 1.0f, 2.999f, 0.0f, 1.0f));
    EXPECT_FALSE(circleOverlapsLocalRectangle(2.0f, 1.0f, 0.0f, -2.0f, 1.0f));
    EXPECT_TRUE(circleOverlapsLocalRectangle(2.0f, 1.0f, 0.0f, 0.0f, 0.0f)); // centre inside
    // Beyond a corner the distance is to the corner: (3, 2) is sqrt 2 from (2, 1).
    EXPECT_FALSE(circleOverlapsLocalRectangle(2.0f, 1.0f, 3.0f, 2.0f, 1.4f));
    EXPECT_TRUE(circleOverlapsLocalRectangle(2.0f, 1.0f, 3.0f, 2.0f, 1.42f));
    EXPECT_TRUE(circleOverlapsRectangle(Vec3(100, 0, 0), 0.5f * kPi, 2.0f, 1.0f, Vec3(100, 2.5f, 0), 1.0f));
    EXPECT_FALSE(circleOverlapsRectangle(Vec3(100, 0, 0), 0.0f, 2.0f, 1.0f, Vec3(100, 2.5f, 0), 1.0f));
}

TEST(Intersect, RectangleOverlapFindsCornersAndCrossingEdgesButNotAnEnclosedA) {
    const Vec3 o(0, 0, 0);
    // A small A inside a large B: no corner of B in A, no edge across A.
    EXPECT_FALSE(rectanglesOverlap(o, 0.0f, 1.0f, 1.0f, o, 0.3f, 10.0f, 10.0f));
    EXPECT_TRUE(rectanglesOverlap(o, 0.3f, 10.0f, 10.0f, o, 0.0f, 1.0f, 1.0f));
    // A plus sign: no corner inside the other, the edges cross.
    EXPECT_TRUE(rectanglesOverlap(o, 0.0f, 1.0f, 5.0f, o, 0.0f, 5.0f, 1.0f));
    // Diagonal edges: a diamond whose corners lie outside the square but whose edges cut it.
    EXPECT_TRUE(rectanglesOverlap(o, 0.0f, 1.0f, 1.0f, o, 0.25f * kPi, 1.3f, 1.3f));
    EXPECT_TRUE(rectanglesOverlap(o, 0.0f, 1.0f, 1.0f, Vec3(1.6f, 1.6f, 0), 0.25f * kPi, 1.0f, 1.0f));
    EXPECT_FALSE(rectanglesOverlap(o, 0.0f, 1.0f, 1.0f, Vec3(2.5f, 2.5f, 0), 0.25f * kPi, 1.0f, 1.0f));
    EXPECT_FALSE(rectanglesOverlap(o, 0.0f, 1.0f, 1.0f, Vec3(5, 0, 0), 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(
        rectanglesOverlap(Vec3(10, 10, 0), 0.5f * kPi, 4.0f, 1.0f, Vec3(10, 14.5f, 0), 0.0f, 1.0f, 1.0f));
}

// The overlap tests first turn away pairs whose circles lie apart. The answers must stay those of
// the exact tests alone, bit for bit, so they are compared here over many poses around the
// distance where that shortcut begins, in a small world and a very large one, with the inputs it
// leaves to the exact tests.
TEST(Intersect, OverlapShortcutsGiveTheExactTestsAnswers) {
    std::mt19937 random(20261229);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto oddValue = [&](float usual) {
        const float odd[] = {nan, inf, -inf, -1.0f, 0.0f, 1e30f};
        return uniform(0.0f, 1.0f) < 0.02f ? odd[random() % 6] : usual;
    };
    int overlaps = 0, misses = 0, rectangleMismatches = 0, circleMismatches = 0;
    for (int i = 0; i < 400000; ++i) {
        const float world = i % 4 == 0 ? 1e6f : 500.0f;
        const Vec3 a(uniform(-world, world), uniform(-world, world), 0.0f);
        const float wA = oddValue(uniform(0.0f, 15.0f)), bA = oddValue(uniform(0.0f, 15.0f));
        const float wB = oddValue(uniform(0.0f, 4.0f)), bB = oddValue(uniform(0.0f, 4.0f));
        const float angleA = oddValue(uniform(-7.0f, 7.0f)), angleB = oddValue(uniform(-7.0f, 7.0f));
        // Around the sum of the two circles' radii, where the shortcut starts answering.
        const float reach = std::sqrt(wA * wA + bA * bA) + std::sqrt(wB * wB + bB * bB);
        const float distance = (i % 2 == 0 ? uniform(0.99f, 1.01f) : uniform(0.0f, 2.0f)) * reach;
        const float heading = uniform(-kPi, kPi);
        const Vec3 b(oddValue(a.x + distance * std::cos(heading)), a.y + distance * std::sin(heading), 0.0f);

        const bool exact =
            rectangleOverlapsLocalRectangle(toRectangleFrame(b, a, angleA), angleB - angleA, wB, bB, wA, bA);
        const bool found = rectanglesOverlap(a, angleA, wA, bA, b, angleB, wB, bB);
        (exact ? overlaps : misses) += 1;
        if (found != exact && ++rectangleMismatches <= 5)
            ADD_FAILURE() << "rectangles at " << i << ": exact " << exact << ", found " << found;

        const float radius = oddValue(wB);
        const Vec2 local = toRectangleFrame(b, a, angleA);
        const bool exactCircle = circleOverlapsLocalRectangle(wA, bA, local.x, local.y, radius);
        if (circleOverlapsRectangle(a, angleA, wA, bA, b, radius) != exactCircle && ++circleMismatches <= 5)
            ADD_FAILURE() << "circle at " << i << ": exact " << exactCircle;
    }
    EXPECT_EQ(rectangleMismatches, 0);
    EXPECT_EQ(circleMismatches, 0);
    // Both answers are common, so the comparison covers each side of the shortcut's edge.
    EXPECT_GT(overlaps, 40000);
    EXPECT_GT(misses, 40000);
}

// Corners pointing at each other along the line of the centres: the pair that the shortcut's
// margin is for, touching, apart by a hair, and apart by just more than the margin.
TEST(Intersect, OverlapShortcutKeepsCornersThatTouch) {
    for (const float world : {0.0f, 300.0f, 2e5f}) {
        for (const float factor : {0.9999f, 1.0f, 1.0001f, 1.0011f, 1.01f}) {
            const float heading = 0.3f, w = 3.0f, b = 2.0f, wB = 1.5f, bB = 0.7f;
            const float cornerA = std::atan2(b, w), cornerB = std::atan2(bB, wB);
            const float distance = factor * (std::hypot(w, b) + std::hypot(wB, bB));
            const Vec3 a(world, -world, 0.0f);
            const Vec3 other(a.x + distance * std::cos(heading), a.y + distance * std::sin(heading), 0.0f);
            const float angleA = heading - cornerA, angleB = heading + kPi - cornerB;
            EXPECT_EQ(rectanglesOverlap(a, angleA, w, b, other, angleB, wB, bB),
                      rectangleOverlapsLocalRectangle(toRectangleFrame(other, a, angleA), angleB - angleA, wB,
                                                      bB, w, b))
                << world << " " << factor;
            const Vec2 local = toRectangleFrame(other, a, angleA);
            const float radius = std::hypot(wB, bB);
            EXPECT_EQ(circleOverlapsRectangle(a, angleA, w, b, other, radius),
                      circleOverlapsLocalRectangle(w, b, local.x, local.y, radius))
                << world << " " << factor;
        }
    }
}

TEST(Intersect, InsideCountsTheBoundary) {
    const Vec3 o(0, 0, 0);
    EXPECT_TRUE(rectangleInsideRectangle(o, 0.0f, 2.0f, 2.0f, Vec3(1, 1, 0), 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(rectangleInsideRectangle(o, 0.0f, 2.0f, 2.0f, Vec3(1.01f, 1, 0), 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(rectangleInsideRectangle(o, 0.0f, 2.0f, 2.0f, o, 0.25f * kPi, 1.5f, 1.5f));
}

TEST(Intersect, PyramidRayEntersSidesAndBottomAndMissesAboveTheApex) {
    const Vec3 o(0, 0, 0);
    // Upright, half sizes 1, height 1: the -x side at height 0.5 is at x = -0.5.
    EXPECT_NEAR(rayPyramidHitTime(Ray(Vec3(-5, 0, 0.5f), Vec3(1, 0, 0)), o, 0.0f, 1, 1, 1, false), 4.5f,
                1e-5f);
    // Just above the apex the ray runs parallel to a side and outside it: no hit.
    EXPECT_LT(rayPyramidHitTime(Ray(Vec3(-5, 0, 1.01f), Vec3(1, 0, 0)), o, 0.0f, 1, 1, 1, false), -0.5f);
    EXPECT_EQ(rayPyramidHitTime(Ray(Vec3(-5, 0, 1.01f), Vec3(1, 0.01f, 0)), o, 0.0f, 1, 1, 1, false), -1.0f);
    EXPECT_EQ(rayPyramidHitTime(Ray(Vec3(0.2f, 0.1f, -5), Vec3(0, 0, 1)), o, 0.0f, 1, 1, 1, false), 5.0f);
    EXPECT_EQ(rayPyramidHitTime(Ray(Vec3(0.2f, 0.1f, 0.3f), Vec3(0, 0, 1)), o, 0.0f, 1, 1, 1, false), 0.0f);
    EXPECT_LT(rayPyramidHitTime(Ray(Vec3(5, 5, 0.5f), Vec3(1, 0, 0)), o, 0.0f, 1, 1, 1, false), 0.0f);
    // Flipped: the square is the top, met from above.
    EXPECT_EQ(rayPyramidHitTime(Ray(Vec3(0.9f, 0.9f, 3), Vec3(0, 0, -1)), o, 0.0f, 1, 1, 1, true), 2.0f);
    // Upright, the same ray meets the slope near the corner, where the cross-section is 0.9.
    EXPECT_NEAR(rayPyramidHitTime(Ray(Vec3(0.9f, 0.9f, 3), Vec3(0, 0, -1)), o, 0.0f, 1, 1, 1, false), 2.9f,
                1e-5f);
}

TEST(Intersect, PlaneEntryFromBothSides) {
    const Vec3 a(0, 0, 0), b(0, 1, 0), c(0, 0, 1); // normal +x
    EXPECT_EQ(rayPlaneEntryTime(Vec3(-1, 0, 0), Vec3(1, 0, 0), a, b, c), 0.0f);
    EXPECT_EQ(rayPlaneEntryTime(Vec3(4, 0, 0), Vec3(-2, 0, 0), a, b, c), 2.0f);
    EXPECT_EQ(rayPlaneEntryTime(Vec3(4, 0, 0), Vec3(1, 0, 0), a, b, c), -1.0f);
    EXPECT_EQ(rayPlaneEntryTime(Vec3(4, 0, 0), Vec3(0, 1, 0), a, b, c), -INFINITY);
}

TEST(Intersect, OverlapAndApproachHelpers) {
    EXPECT_TRUE(circlesOverlap(Vec2(0, 0), 1.0f, Vec2(3, 0), 2.0f));
    EXPECT_FALSE(circlesOverlap(Vec2(0, 0), 1.0f, Vec2(3.01f, 0), 2.0f));
    EXPECT_TRUE(spheresOverlap(Vec3(0, 0, 0), 1.0f, Vec3(0, 0, 3), 2.0f));
    EXPECT_FALSE(spheresOverlap(Vec3(0, 0, 0), 1.0f, Vec3(0, 2, 3), 2.0f));
    EXPECT_EQ(closestApproachTime(Ray(Vec3(-4, 1, 0), Vec3(2, 0, 0))), 2.0f);
    EXPECT_EQ(closestApproachTime(Ray(Vec3(-4, 1, 0), Vec3(0, 0, 0))), 0.0f);

    const Ray relative =
        relativeRay(Ray(Vec3(0, 0, 0), Vec3(1, 0, 0)), 2.0f, Ray(Vec3(10, 0, 0), Vec3(0, 1, 0)), 1.0f);
    EXPECT_EQ(relative.getOrigin(), Vec3(-8, -1, 0));
    EXPECT_EQ(relative.getDirection(), Vec3(1, -1, 0));
    EXPECT_EQ(Ray(Vec3(1, 2, 3), Vec3(0.5f, 0, -1)).pointAt(4.0f), Vec3(3, 2, -1));
}

} // namespace
} // namespace vorlak
