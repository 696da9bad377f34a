// Wall faces without a window: their levels of detail, culling, colours and the cut along a plane.

#include "base/Random.h"
#include "geometry/PolyWallSceneNode.h"
#include "geometry/QuadWallSceneNode.h"
#include "geometry/TriWallSceneNode.h"
#include "render/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlak {
namespace {

using Point = std::array<float, 3>;

/// A square of side 2 in the plane y = 0 facing -y, corners counter-clockwise seen from there.
VertexArray squareFacingMinusY() {
    VertexArray square(4);
    const Point corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) square.item(i)[k] = corners[i][k];
    return square;
}

// Corner i gets the coordinate (i, i / 2), so the four corners of a square run from (0, 0) to (3,
// 1.5). No two corners share a value, which lets a test bound the coordinates of a cut by those of
// the corners.
TexCoordArray unitCoords(int count) {
    TexCoordArray coords(count);
    for (int i = 0; i < count; ++i) {
        coords.item(i)[0] = static_cast<float>(i);
        coords.item(i)[1] = 0.5f * static_cast<float>(i);
    }
    return coords;
}

// The result tells where the face lies: 1 in front of the plane, -1 behind it, 0 when it was cut.
// Only a cut fills front and back; a face that stays whole leaves both pointers empty.
int split(const SceneNode::Plane& plane, const VertexArray& vertices, std::unique_ptr<WallSceneNode>& front,
          std::unique_ptr<WallSceneNode>& back) {
    return splitPolygonByPlane(plane, vertices, unitCoords(vertices.count()), front, back);
}

TEST(WallSceneNodeTest, QuadLevelsFollowTheShapeOfTheFace) {
    struct Case {
        float u, v;
        bool makeLevels;
        std::vector<std::array<int, 2>> grids;
        std::vector<float> areas;
    };
    // Each level after the first has cells of a quarter of the area. For 100 x 10 the grid 4 x 1
    // gives cells of 25 x 10 = 250, then 8 x 2 gives 12.5 x 5 = 62.5. The longer side is divided
    // first until the cells are roughly square, so swapping the sides swaps the grid. A 3 x 3 face
    // is too small for a second level.
    const Case cases[] = {
        {100, 10, true, {{1, 1}, {4, 1}, {8, 2}, {16, 4}}, {1000, 250, 62.5f, 15.625f}},
        {10, 100, true, {{1, 1}, {1, 4}, {2, 8}, {4, 16}}, {1000, 250, 62.5f, 15.625f}},
        {100, 10, false, {{1, 1}}, {1000}},
        {3, 3, true, {{1, 1}}, {9}},
        {8, 8, true, {{1, 1}, {2, 2}, {4, 4}}, {64, 16, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << " x " << c.v << (c.makeLevels ? " with levels" : ""));
        const QuadWallSceneNode quad({0, 0, 0}, {c.u, 0, 0}, {0, 0, c.v}, 1, 1, c.makeLevels);
        // Must stop the test on a mismatch, since the loop below indexes the expected grids and
        // areas by the quad's own level count.
        ASSERT_EQ(quad.detailLevelCount(), static_cast<int>(c.grids.size()));
        for (int level = 0; level < quad.detailLevelCount(); ++level) {
            EXPECT_EQ(quad.gridSize(level), c.grids[static_cast<std::size_t>(level)]);
            EXPECT_FLOAT_EQ(quad.detailLevelArea(level), c.areas[static_cast<std::size_t>(level)]);
        }
    }
}

TEST(WallSceneNodeTest, TriangleLevelsDoubleTheirDivisions) {
    const TriWallSceneNode triangle({0, 0, 0}, {20, 0, 0}, {0, 0, 5}, 1, 1, true);
    ASSERT_EQ(triangle.detailLevelCount(), 4); // from the longer side, 20
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(triangle.divisions(level), 1 << level);
        // The whole triangle has 20 * 5 / 2 = 50. Doubling the divisions halves both sides of the
        // small triangles, so the areas go 50, 12.5, 3.125, 0.78125.
        EXPECT_FLOAT_EQ(triangle.detailLevelArea(level), 50.0f * std::pow(0.25f, static_cast<float>(level)));
    }
    EXPECT_EQ(TriWallSceneNode({0, 0, 0}, {20, 0, 0}, {0, 0, 5}, 1, 1, false).detailLevelCount(), 1);
}

TEST(WallSceneNodeTest, HugeAndBrokenFacesStayBoundedAndInvisible) {
    const float huge = 1.0e15f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QuadWallSceneNode wide({0, 0, 0}, {huge, 0, 0}, {0, 0, huge}, -1, -1, true);
    const QuadWallSceneNode thin({0, 0, 0}, {huge, 0, 0}, {0, 0, 1}, -1, -1, true);
    // The wide face would need many cells both ways, the thin one along a single side; the limit
    // on the product has to hold for either shape.
    for (const QuadWallSceneNode* quad : {&wide, &thin}) {
        for (int level = 0; level < quad->detailLevelCount(); ++level) {
            const auto grid = quad->gridSize(level);
            EXPECT_LE(grid[0] * grid[1], wall_geometry::kMaxCells);
        }
    }
    // The cell limit must not be met by giving up on levels altogether: a huge face still gets at
    // least six.
    EXPECT_GT(wide.detailLevelCount(), 5);
    const TriWallSceneNode triangle({0, 0, 0}, {huge, 0, 0}, {0, 0, huge}, 1, 1, true);
    // A triangle with n divisions a side holds n * n small ones, so the square of the finest
    // level's divisions is what the limit applies to.
    EXPECT_LE(triangle.divisions(triangle.detailLevelCount() - 1) *
                  triangle.divisions(triangle.detailLevelCount() - 1),
              wall_geometry::kMaxCells);

    ViewVolume view;
    view.setLens(1.0f, 1.0f, 1000.0f, 320, 240, 240);
    // The eye stands on the side that a sound quad with these corners would face and looks
    // straight at it, so only the broken edge can be the reason for hiding it.
    view.placeEye({1, -10, 1}, {1, 0, 1});
    for (const Point& broken : {Point{nan, 0, 0}, Point{inf, 0, 0}, Point{0, 0, 0}}) {
        const QuadWallSceneNode quad({0, 0, 0}, broken, {0, 0, 2}, 1, 1, true);
        EXPECT_EQ(quad.detailLevelCount(), 1);
        EXPECT_TRUE(quad.isOutsideView(view)); // no area, or no plane: never drawn
    }
}

TEST(WallSceneNodeTest, FacesAreCulledFromBehindAndInTheirPlane) {
    // Faces -y, seen from y < 0.
    const QuadWallSceneNode quad({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, 1, 1, false);
    ViewVolume view;
    view.setLens(1.0f, 0.001f, 1000.0f, 320, 240, 240);
    const auto lookFrom = [&](float y) {
        // The eye always looks one unit towards the plane when it is off it: from -10 to -9, from
        // 10 to 9. The face is thus ahead from either side, and only its facing decides the
        // result.
        view.placeEye({1, y, 1}, {1.0f, y + (y < 0 ? 1.0f : -1.0f), 1.01f});
        return quad.isOutsideView(view);
    };
    EXPECT_FALSE(lookFrom(-0.01f));
    EXPECT_FALSE(lookFrom(-10.0f));
    EXPECT_TRUE(lookFrom(0.0f));
    EXPECT_TRUE(lookFrom(10.0f));
    // Looking away from the face.
    view.placeEye({1, -10, 1}, {1, -20, 1});
    // The eye is in front of the face here, so it is the view direction that hides it.
    EXPECT_TRUE(quad.isOutsideView(view));
    // The distance is taken to the plane, not to the square: 3 squared is 9, although the point
    // lies far outside the edges. The nearest corner (2, 0, 2) would give 9 + 9 + 25 = 43.
    EXPECT_FLOAT_EQ(quad.squaredDistanceFrom({5, -3, 7}), 9.0f);
}

TEST(WallSceneNodeTest, OnlyAChangeOfOpacityAcrossOneForcesARefresh) {
    QuadWallSceneNode quad({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, 1, 1, false);
    int stamp = quad.getSettingsStamp();
    quad.setColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    EXPECT_EQ(quad.getSettingsStamp(), stamp);
    quad.setColorRGBA(0.2f, 0.2f, 0.2f, 0.5f);
    EXPECT_NE(quad.getSettingsStamp(), stamp);
    stamp = quad.getSettingsStamp();
    quad.setLitColorRGBA(1, 1, 1, 1); // already opaque
    // From 0.5 to 0.6 the colour stays translucent, so the stamp must not move.
    quad.setColorRGBA(0.2f, 0.2f, 0.2f, 0.6f);
    EXPECT_EQ(quad.getSettingsStamp(), stamp);
    // The plain colour is translucent already, yet this change still counts: the opacity of one
    // colour does not hide a change in another.
    quad.setTexturedColorRGBA(1, 1, 1, 0.0f);
    EXPECT_NE(quad.getSettingsStamp(), stamp);
}

TEST(WallSceneNodeTest, SplitAcrossADiagonalGivesTwoTrianglesWithTheWholeStyle) {
    QuadWallSceneNode quad({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, 4, 2, false);
    // The four colours all differ, so a part that received them in the wrong places would fail the
    // comparisons below.
    quad.setColorRGBA(0.1f, 0.2f, 0.3f, 0.5f);
    quad.setLitColorRGBA(0.4f, 0.5f, 0.6f, 1.0f);
    quad.setTexturedColorRGBA(0.7f, 0.8f, 0.9f, 1.0f);
    quad.setLitTexturedColorRGBA(0.3f, 0.3f, 0.3f, 1.0f);
    quad.setWhiteWhenTextured(true);
    // Through the corners (0, 0) and (2, 2) of the square, front towards +x.
    const float r = std::sqrt(0.5f);
    std::unique_ptr<SceneNode> front, back;
    // The signed distance is r * (x - z): about 1.41 at (2, 0), -1.41 at (0, 2) and 0 at the other
    // two corners. The cut needs no new points; each part takes both corners on the plane and one
    // of its own.
    ASSERT_EQ(quad.splitAlongPlane({r, 0, -r, 0}, front, back), 0);
    for (const auto* part : {front.get(), back.get()}) {
        const auto* poly = dynamic_cast<const PolyWallSceneNode*>(part);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->getVertices().count(), 3);
        EXPECT_EQ(poly->getColor(), quad.getColor());
        EXPECT_EQ(poly->getLitColor(), quad.getLitColor());
        EXPECT_EQ(poly->getTexturedColor(), quad.getTexturedColor());
        EXPECT_EQ(poly->getLitTexturedColor(), quad.getLitTexturedColor());
        EXPECT_TRUE(poly->isWhiteWhenTextured());
        // Same facing as the square.
        EXPECT_NEAR((*poly->facePlane())[1], -1.0f, 1e-6f);
        // Half of the square's area of 4.
        EXPECT_NEAR(poly->detailLevelArea(0), 2.0f, 1e-5f);
    }
    // The front part holds the corner (2, 0), with its texture coordinate (4, 0).
    const auto& frontPoly = dynamic_cast<const PolyWallSceneNode&>(*front);
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        const float* p = frontPoly.getVertices().item(i);
        // The order of corners within a part is not fixed, so the corner is searched for. Exact
        // comparison works because it is a corner of the square, not a computed cut point.
        if (p[0] == 2.0f && p[2] == 0.0f) {
            found = true;
            EXPECT_EQ(frontPoly.getTexCoords().item(i)[0], 4.0f);
            EXPECT_EQ(frontPoly.getTexCoords().item(i)[1], 0.0f);
        }
    }
    // Without this the loop would pass silently if the corner were missing.
    EXPECT_TRUE(found);
}

TEST(WallSceneNodeTest, SplitSidesOfWholeAndTouchingFaces) {
    std::unique_ptr<WallSceneNode> front, back;
    const VertexArray square = squareFacingMinusY();
    // A plane 0.05 beyond the edge x = 2 counts the edge as on it: no cut.
    EXPECT_EQ(split({1, 0, 0, -2.05f}, square, front, back), -1);
    // The same plane turned round: the distance is now 2.05 - x, which is 0.05 at the edge and
    // 2.05 at the far one, so the square changes from behind to in front.
    EXPECT_EQ(split({-1, 0, 0, 2.05f}, square, front, back), 1);
    EXPECT_EQ(split({1, 0, 0, 0.05f}, square, front, back), 1);
    EXPECT_FALSE(front);
    EXPECT_FALSE(back);

    // A triangle in front whose last corner lies on the plane is in front, whichever corner is last.
    VertexArray triangle(3);
    const Point corners[3] = {{0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0}};
    // Starting at corner 0, 1 or 2 puts the touching corner last, in the middle or first. The side
    // must come from the corners off the plane, not from the one visited last.
    for (int first = 0; first < 3; ++first) {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) triangle.item(i)[k] = corners[(first + i) % 3][k];
        EXPECT_EQ(split({0, 0, 1, 0}, triangle, front, back), 1) << "first corner " << first;
        EXPECT_EQ(split({0, 0, -1, 0}, triangle, front, back), -1) << "first corner " << first;
    }
}

TEST(WallSceneNodeTest, CutsStayOnTheEdgesOfTheFace) {
    // The corner (1, 0.05) counts as on the plane z = 0 and goes with the back corner before it; the
    // edge from it to the front corner (1, 1) must be cut at that corner, not past it.
    VertexArray quad(4);
    // The distances to the plane z = 0 are -1, 0.05, 1 and 1. Cutting the edge from 0.05 to 1 by
    // plain interpolation would give -0.05 / 0.95, about -0.053, a point before the start of the
    // edge.
    const Point corners[4] = {{0, 0, -1}, {1, 0, 0.05f}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) quad.item(i)[k] = corners[i][k];
    std::unique_ptr<WallSceneNode> front, back;
    ASSERT_EQ(split({0, 0, 1, 0}, quad, front, back), 0);
    for (const auto* part : {front.get(), back.get()}) {
        const auto& poly = dynamic_cast<const PolyWallSceneNode&>(*part);
        for (int i = 0; i < poly.getVertices().count(); ++i) {
            const float* p = poly.getVertices().item(i);
            // Only the side x = 1 is checked; the cut on the side x = 0 runs from z = 1 to -1 and
            // properly lies at z = 0.
            if (p[0] == 1.0f) {
                EXPECT_GE(p[2], 0.05f) << "cut below the corner";
            }
            // Texture coordinates stay between those of the corners: 0..3 and 0..1.5.
            EXPECT_GE(poly.getTexCoords().item(i)[0], 0.0f);
            EXPECT_LE(poly.getTexCoords().item(i)[0], 3.0f);
        }
    }
}

TEST(WallSceneNodeTest, AFaceInThePlaneGoesEitherWayWithEvenChance) {
    // A fixed seed makes the counts below repeatable.
    seedRandom(7);
    std::unique_ptr<WallSceneNode> front, back;
    const VertexArray square = squareFacingMinusY();
    int inFront = 0;
    constexpr int kTries = 400;
    // Each corner is 0.05 from the plane, which counts as lying on it, so chance picks the side.
    // The comparison adds 1 for every try that ends in front.
    for (int i = 0; i < kTries; ++i) inFront += split({0, 1, 0, 0.05f}, square, front, back) == 1;
    // With even chance 200 are expected with a standard deviation of 10, so a margin of 60 is six
    // deviations.
    EXPECT_GT(inFront, kTries / 2 - 60);
    EXPECT_LT(inFront, kTries / 2 + 60);
    EXPECT_FALSE(front);
}

} // namespace
} // namespace vorlak
