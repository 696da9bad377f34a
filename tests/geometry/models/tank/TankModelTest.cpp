// The tank model's tables: every part is closed but for the openings that another part covers, every
// triangle faces outwards and agrees with its normal, and the size variants scale it.

#include "geometry/models/tank/TankModel.h"
#include "config/VariableDatabase.h"
#include "geometry/TankCrossingSceneNode.h"
#include "geometry/TankSceneNode.h"
#include "geometry/models/tank/TankModelScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using Point = std::array<float, 3>;

// The corners are kept in winding order, counter-clockwise seen from outside, so the cross product
// of two edges points outwards.
struct Triangle {
    Point a, b, c;
    Point normal; // the normal flat shading takes, or the mean of a smooth one's
};

Point sub(const Point& p, const Point& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
// Right-handed: x cross y gives z. For two edges of a triangle the result is normal to it and
// twice its area long, which is why its length also serves as the test for a degenerate triangle.
Point cross(const Point& p, const Point& q) {
    return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
float dot(const Point& p, const Point& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
float length(const Point& p) { return std::sqrt(dot(p, p)); }

// Takes primitives apart into single triangles the way GL does, keeping the winding. Other modes
// than strip, fan and triangles yield nothing, so a part using one would show up as a wrong
// triangle count.
std::vector<Triangle> trianglesOf(std::span<const TankPrimitive> primitives) {
    std::vector<Triangle> out;
    for (const auto& primitive : primitives) {
        const auto& v = primitive.vertices;
        auto add = [&](std::size_t i, std::size_t j, std::size_t k) {
            // Flat shading uses the normal of a triangle's last vertex, and each call below passes
            // that vertex as k.
            Point n = v[k].normal;
            if (primitive.shading == TankShading::Smooth) {
                // The sum is not divided by three, as only the sign of a dot product with it is
                // used.
                for (int c = 0; c < 3; ++c) {
                    n[static_cast<std::size_t>(c)] = v[i].normal[static_cast<std::size_t>(c)] +
                                                     v[j].normal[static_cast<std::size_t>(c)] +
                                                     v[k].normal[static_cast<std::size_t>(c)];
                }
            }
            out.push_back({v[i].position, v[j].position, v[k].position, n});
        };
        // Here k is the vertex that completes a triangle, so a primitive of fewer than three
        // vertices gives none.
        for (std::size_t k = 2; k < v.size(); ++k) {
            if (primitive.mode == GL_TRIANGLE_STRIP) {
                // Every second triangle of a strip is wound the other way, so its first two
                // corners are swapped. Vertices 0 to 3 give (0, 1, 2) and then (2, 1, 3), which
                // walk the shared edge in opposite directions.
                if (k % 2 == 0)
                    add(k - 2, k - 1, k);
                else
                    add(k - 1, k - 2, k);
            } else if (primitive.mode == GL_TRIANGLE_FAN) {
                add(0, k - 1, k);
            } else if (primitive.mode == GL_TRIANGLES && k % 3 == 2) {
                // Only each third vertex ends a triangle: k = 2 gives (0, 1, 2) and k = 5 gives
                // (3, 4, 5).
                add(k - 2, k - 1, k);
            }
        }
    }
    return out;
}

// One part with what is expected of it. The inside point works only for a shape whose faces can
// all be seen from one point within it; a part without such a point needs another check.
struct PartCase {
    const char* name;
    std::span<const TankPrimitive> (*primitives)();
    int triangles;
    Point inside;                                // a point from which every face is seen from outside
    std::function<bool(const Point&)> isOpening; // where the part may be open: inside another part
};

// The tolerance is absolute, which suits coordinates of a few units given to a few decimals.
bool isClose(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// The bodies are open at their sides, behind the tracks' inner plates; the low and medium barrels at
// the breech, inside the turret; the low turret at its foot, inside the hull; the hatch at its foot.
const auto bodySides = [](const Point& p) { return isClose(std::fabs(p[1]), 0.877f); };
// Each of these predicates describes where points lie, not edges; unmatchedEdges forgives an edge
// only when both of its ends satisfy the predicate.
const auto breech = [](const Point& p) { return isClose(p[0], 1.57f); };
const auto turretFoot = [](const Point& p) { return isClose(p[2], 1.04f); };
// For parts that must be closed all round.
const auto none = [](const Point&) { return false; };

// The high hull and the high turret are left to the next test, which has its own openings for both
// and a weld for the hull. Left and right treads use inside points mirrored in y.
std::vector<PartCase> partCases() {
    return {
        {"low_body", lowBodyPrimitives, 8, {0.0f, 0.0f, 0.7f}, bodySides},
        {"low_barrel", lowBarrelPrimitives, 10, {3.0f, 0.0f, 1.53f}, breech},
        {"low_turret", lowTurretPrimitives, 10, {0.2f, 0.0f, 1.5f}, turretFoot},
        {"low_ltread", lowLeftTreadPrimitives, 12, {0.0f, 1.14f, 0.7f}, none},
        {"low_rtread", lowRightTreadPrimitives, 12, {0.0f, -1.14f, 0.7f}, none},
        {"medium_body", mediumBodyPrimitives, 14, {0.0f, 0.0f, 0.7f}, bodySides},
        {"medium_barrel", mediumBarrelPrimitives, 10, {3.0f, 0.0f, 1.53f}, breech},
        {"medium_turret", mediumTurretPrimitives, 16, {0.2f, 0.0f, 1.5f}, none},
        {"medium_ltread", mediumLeftTreadPrimitives, 24, {0.0f, 1.14f, 0.7f}, none},
        {"medium_rtread", mediumRightTreadPrimitives, 24, {0.0f, -1.14f, 0.7f}, none},
        {"high_barrel", highBarrelPrimitives, 22, {3.0f, 0.0f, 1.53f}, breech},
        {"high_ltread", highLeftTreadPrimitives, 52, {0.0f, 1.14f, 0.7f}, none},
        {"high_rtread", highRightTreadPrimitives, 52, {0.0f, -1.14f, 0.7f}, none},
    };
}

// Names a directed edge, so key(p, q) and key(q, p) differ. Coordinates are rounded to four
// decimals, which makes corners that differ only by float noise compare equal as text.
std::string key(const Point& p, const Point& q) {
    auto text = [](const Point& r) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4f,%.4f,%.4f", r[0], r[1], r[2]);
        return std::string(buffer);
    };
    return text(p) + ">" + text(q);
}

/// Each edge of a closed, consistently wound surface is walked once each way. Points are first put
/// through the weld, which may join points that stand apart by a hair.
std::vector<std::string> unmatchedEdges(const std::vector<Triangle>& triangles,
                                        const std::function<bool(const Point&)>& isOpening,
                                        const std::function<Point(const Point&)>& weld = {}) {
    // Holds, for each directed edge, how often it is walked that way less how often it is walked
    // the other way.
    std::map<std::string, int> edges;
    for (const auto& t : triangles) {
        // A triangle without area has no surface to close, and its edges would unbalance those of
        // its neighbours.
        if (length(cross(sub(t.b, t.a), sub(t.c, t.a))) < 1e-6f) continue;
        // The pair is copied, so welding p and q leaves the triangles as they are.
        for (auto [p, q] : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}}) {
            // Tested on the points as given, before the weld moves them.
            if (isOpening(p) && isOpening(q)) continue;
            if (weld) {
                p = weld(p);
                q = weld(q);
            }
            // Two neighbours walking p to q and q to p cancel to 0 in both entries. An edge walked
            // once leaves +1 one way and -1 the other, and two triangles wound against each other
            // leave +2 and -2.
            ++edges[key(p, q)];
            --edges[key(q, p)];
        }
    }
    std::vector<std::string> out;
    for (const auto& [edge, count] : edges) {
        // Only the positive entry is reported, so an open edge appears once, in the direction it
        // was walked.
        if (count > 0) out.push_back(edge);
    }
    return out;
}

// Checks three separate things for each part: the stored normals agree with the winding, the
// winding points away from the inside, and the edges match up. Normals and winding could both be
// reversed and still agree, hence the second check.
TEST(TankModel, PartsAreClosedAndFaceOutwards) {
    for (const auto& part : partCases()) {
        SCOPED_TRACE(part.name);
        const auto triangles = trianglesOf(part.primitives());
        EXPECT_EQ(static_cast<int>(triangles.size()), part.triangles);
        for (const auto& t : triangles) {
            const Point winding = cross(sub(t.b, t.a), sub(t.c, t.a));
            // None of these parts may have a triangle without area. Such a triangle has no
            // direction, so the comparisons below would mean nothing; the ASSERT ends the whole
            // test, remaining parts included.
            ASSERT_GT(length(winding), 1e-6f);
            const Point middle{(t.a[0] + t.b[0] + t.c[0]) / 3, (t.a[1] + t.b[1] + t.c[1]) / 3,
                               (t.a[2] + t.b[2] + t.c[2]) / 3};
            EXPECT_GT(dot(winding, t.normal), 0.0f)
                << "winding against the normal at " << middle[0] << " " << middle[1] << " " << middle[2];
            // The vector from the inside point to the triangle's middle leads outwards, so a face
            // wound correctly has a positive product with it.
            EXPECT_GT(dot(winding, sub(middle, part.inside)), 0.0f)
                << "inside-out at " << middle[0] << " " << middle[1] << " " << middle[2];
        }
        for (const auto& edge : unmatchedEdges(triangles, part.isOpening))
            ADD_FAILURE() << "open edge " << edge;
    }
}

TEST(TankModel, HighPartsFaceOutwardsAndHaveNoUnexpectedHoles) {
    // The high hull has its side panels; the turret is open only where its pieces enter the shell.
    const auto body = trianglesOf(highBodyPrimitives());
    const auto turret = trianglesOf(highTurretPrimitives());
    EXPECT_EQ(body.size(), 66u);
    // Both ends of an edge must lie near one of the two x values and strictly between the two
    // heights to be forgiven, so a hole elsewhere in the hull is still found.
    const auto bodyOpening = [&](const Point& p) {
        return (isClose(p[0], -2.82f) || isClose(p[0], -2.84f)) && p[2] > 1.06f && p[2] < 1.18f;
    };
    // The panels' nose corners stand a thousandth off the band's sides at y +-0.877.
    const auto panelWeld = [](Point p) {
        // A corner at y = 0.878 or 0.876 moves to 0.877 and one at -0.878 to -0.877, as copysign
        // keeps the side. Without this the panels' edges would get other keys than the hull edges
        // they meet.
        if (std::fabs(std::fabs(p[1]) - 0.877f) < 0.0015f) p[1] = std::copysign(0.877f, p[1]);
        return p;
    };
    for (const auto& edge : unmatchedEdges(body, bodyOpening, panelWeld))
        ADD_FAILURE() << "open hull edge " << edge;
    EXPECT_EQ(turret.size(), 104u);
    std::size_t turretVertices = 0;
    for (const auto& primitive : highTurretPrimitives()) turretVertices += primitive.vertices.size();
    EXPECT_EQ(turretVertices, 132u);
    // A normal goes out only when it differs from the one before.
    int turretNormals = 0;
    // Deliberately not reset between primitives: a primitive that starts with the normal the last
    // one ended on adds nothing to the count.
    const Point* previous = nullptr;
    for (const auto& primitive : highTurretPrimitives())
        for (const auto& v : primitive.vertices) {
            // Compares the values, not the pointers, and exactly, so two normals that differ in
            // the last bit count as two.
            if (!previous || *previous != v.normal) ++turretNormals;
            previous = &v.normal;
        }
    EXPECT_EQ(turretNormals, 73);
    // The hatch's foot, the bustle's front and the sight wedge's foot lie inside the shell, under its
    // roof between (1.10, 1.88) and (0.35, 1.95).
    const auto turretOpening = [](const Point& p) {
        // The height of the sloping roof at the point's x, by a straight line between the two
        // ends: x = 1.10 gives 1.88, x = 0.35 gives 1.95, and x = 0.725, half way, gives 1.915. A
        // point there must be below 1.905 to count as inside the shell.
        const float roof = 1.88f + (p[0] - 1.10f) * (1.95f - 1.88f) / (0.35f - 1.10f);
        return isClose(p[2], 1.92f) || isClose(p[0], -1.05f) ||
               (p[0] > 0.4f && p[0] < 1.1f && p[2] < roof - 0.01f);
    };
    for (const auto& edge : unmatchedEdges(turret, turretOpening))
        ADD_FAILURE() << "open turret edge " << edge;
    // There is no inside point here; facing is judged by comparing the winding with the stored
    // normals alone.
    for (const auto* triangles : {&body, &turret}) {
        for (const auto& t : *triangles) {
            const Point winding = cross(sub(t.b, t.a), sub(t.c, t.a));
            if (length(winding) < 1e-6f) continue; // the two degenerate panel triangles
            EXPECT_GT(dot(winding, t.normal), 0.0f);
        }
    }
}

// Relies on the panels being the first primitive of the high hull, and on the left panel's twelve
// triangles coming before the right panel's ten.
TEST(TankModel, HighHullSidePanelsAreTwelveTrianglesLeftAndTenRight) {
    const TankPrimitive& panels = highBodyPrimitives()[0];
    ASSERT_EQ(panels.mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(panels.normals, TankNormalIssue::EveryCorner);
    // Takes the first primitive only; these are 22 of the hull's 66 triangles.
    const auto triangles = trianglesOf(highBodyPrimitives().first(1));
    ASSERT_EQ(triangles.size(), 22u);
    int degenerate = 0;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto& t = triangles[i];
        // Multiplying y by the sign lets one pair of bounds serve both sides: -0.877 on the right
        // becomes 0.877.
        const float side = i < 12 ? 1.0f : -1.0f;
        for (const auto* p : {&t.a, &t.b, &t.c}) {
            EXPECT_GT((*p)[1] * side, 0.876f - 1e-4f) << "triangle " << i + 1;
            EXPECT_LT((*p)[1] * side, 0.878f + 1e-4f) << "triangle " << i + 1;
        }
        // The same limit as in unmatchedEdges, so what is called degenerate here is what is
        // skipped there. In a list of plain triangles, the corners of triangle i are vertices 3i
        // to 3i + 2, which is how the normals and texture coordinates are looked up below.
        const bool flat = length(cross(sub(t.b, t.a), sub(t.c, t.a))) < 1e-6f;
        // A triangle without area carries the zero normal at each corner, and only such a one.
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(length(panels.vertices[3 * i + c].normal) == 0.0f, flat) << "triangle " << i + 1;
        if (flat) {
            ++degenerate;
            EXPECT_LT(i, 12u) << "the degenerate triangles are the left panel's";
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Both coordinates must stay within the picture, so the panels do not depend on how
            // the texture wraps.
            for (const float st : panels.vertices[3 * i + c].texCoord) {
                EXPECT_GE(st, 0.0f);
                EXPECT_LE(st, 1.0f);
            }
        }
    }
    EXPECT_EQ(degenerate, 2);
}

/// Counts what a part routine sends, through the same walk as the routine's.
struct SentCounts {
    int vertices = 0;
    int normals = 0;
    int texCoords = 0;
    int zeroNormals = 0;
    int unitNormals = 0;
    // The empty members are there because walkTankPrimitives is handed this object to send to;
    // nothing about them is counted.
    void shadeModel(TankShading) {}
    void begin(GLenum) {}
    // Zero is compared exactly and unit length with a tolerance. A normal of any other length goes
    // into neither count, so the two then no longer add up to normals, which the test below
    // notices.
    void normal(const Point& n) {
        ++normals;
        const float l = length(n);
        if (l == 0.0f) ++zeroNormals;
        if (std::fabs(l - 1.0f) < 1e-5f) ++unitNormals;
    }
    void texCoord(const std::array<float, 2>&) { ++texCoords; }
    void vertex(const Point&) { ++vertices; }
    void end() {}
};

// Vertices, normals and texture coordinates are counted as the walk sends them; the triangles come
// from trianglesOf. Normals are fewer than vertices because a normal is not sent again for every
// vertex: low_body has 10 vertices but sends 4.
TEST(TankModel, EachPartSendsItsVerticesTrianglesAndNormals) {
    struct Expected {
        const char* name;
        std::span<const TankPrimitive> (*primitives)();
        int vertices;
        int triangles;
        int normals;
        bool textured;
    };
    const std::array parts{
        Expected{"low_body", lowBodyPrimitives, 10, 8, 4, true},
        Expected{"low_barrel", lowBarrelPrimitives, 14, 10, 6, false},
        Expected{"low_turret", lowTurretPrimitives, 16, 10, 9, true},
        Expected{"low_ltread", lowLeftTreadPrimitives, 18, 12, 6, true},
        Expected{"low_rtread", lowRightTreadPrimitives, 18, 12, 6, true},
        Expected{"medium_body", mediumBodyPrimitives, 16, 14, 7, true},
        Expected{"medium_barrel", mediumBarrelPrimitives, 14, 10, 6, false},
        Expected{"medium_turret", mediumTurretPrimitives, 24, 16, 14, true},
        Expected{"medium_ltread", mediumLeftTreadPrimitives, 30, 24, 9, true},
        Expected{"medium_rtread", mediumRightTreadPrimitives, 30, 24, 9, true},
        Expected{"high_body", highBodyPrimitives, 120, 66, 88, true},
        Expected{"high_barrel", highBarrelPrimitives, 26, 22, 14, false},
        Expected{"high_turret", highTurretPrimitives, 132, 104, 73, true},
        Expected{"high_ltread", highLeftTreadPrimitives, 66, 52, 20, true},
        Expected{"high_rtread", highRightTreadPrimitives, 66, 52, 20, true},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        SentCounts sent;
        walkTankPrimitives(part.primitives(), sent);
        EXPECT_EQ(sent.vertices, part.vertices);
        EXPECT_EQ(static_cast<int>(trianglesOf(part.primitives()).size()), part.triangles);
        EXPECT_EQ(sent.normals, part.normals);
        // A textured part sends one texture coordinate per vertex, an untextured one none at all;
        // a partial count fails either way.
        EXPECT_EQ(sent.texCoords, part.textured ? part.vertices : 0);
        // Every normal is of unit length but the high hull's zero one, sent at each corner of its two
        // degenerate panel triangles.
        EXPECT_EQ(sent.zeroNormals, std::string(part.name) == "high_body" ? 6 : 0);
        // Fails if a normal was sent that is neither zero nor of unit length.
        EXPECT_EQ(sent.unitNormals + sent.zeroNormals, sent.normals);
    }
}

TEST(TankModel, ExtentsStayWithinTheTanksBox) {
    // The five low parts must stay at the front, since the sum below picks them by index.
    const std::array parts{lowBodyPrimitives,          lowBarrelPrimitives,     lowTurretPrimitives,
                           lowLeftTreadPrimitives,     lowRightTreadPrimitives, mediumBodyPrimitives,
                           mediumBarrelPrimitives,     mediumTurretPrimitives,  mediumLeftTreadPrimitives,
                           mediumRightTreadPrimitives, highBodyPrimitives,      highBarrelPrimitives,
                           highTurretPrimitives,       highLeftTreadPrimitives, highRightTreadPrimitives};
    int lowTriangles = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (const auto& primitive : parts[i]()) {
            for (const auto& v : primitive.vertices) {
                // The limits are in the model's own units, before any size factor: the length may
                // reach from -3.1 to 4.94, the sides 1.4 each way, and nothing may lie below z =
                // 0.
                EXPECT_GE(v.position[0], -3.1f);
                EXPECT_LE(v.position[0], 4.94f);
                EXPECT_LE(std::fabs(v.position[1]), 1.4f);
                EXPECT_GE(v.position[2], 0.0f);
                EXPECT_LE(v.position[2], 2.08f);
            }
        }
        if (i < 5) lowTriangles += static_cast<int>(trianglesOf(parts[i]()).size());
    }
    // 8 + 10 + 10 + 12 + 12, the same counts as in the tables above.
    EXPECT_EQ(lowTriangles, 52);
}

// Changes made after watchTankSizeSettings must reach the scale at once and step a generation
// number, by which a holder of older lists can tell that they are out of date.
TEST(TankModelScale, FactorsAreTakenAtRegistrationAndFollowChanges) {
    auto& variables = VariableDatabase::instance();
    variables.set("_obeseFactor", "2.5", AccessLevel::Server);
    variables.set("_tinyFactor", "0.4", AccessLevel::Server);
    variables.set("_thiefTinyFactor", "0.5", AccessLevel::Server);
    // A precondition on the whole process: nothing that ran earlier may have started the watch, or
    // the values set just above would not be tested as taken at registration.
    ASSERT_FALSE(areTankSizeSettingsWatched());
    watchTankSizeSettings();
    // The factor applies to length and width; the height keeps a scale of 1.
    EXPECT_EQ(tankScale(TankSize::Obese), (TankScale{2.5f, 2.5f, 1.0f}));
    EXPECT_EQ(tankScale(TankSize::Tiny), (TankScale{0.4f, 0.4f, 1.0f}));
    EXPECT_EQ(tankScale(TankSize::Thief), (TankScale{0.5f, 0.5f, 1.0f}));
    const int before = tankScaleGeneration(TankSize::Obese);
    // A value different from the current one is needed here, as the test is about what a change
    // does.
    variables.set("_obeseFactor", "3", AccessLevel::Server);
    EXPECT_EQ(tankScale(TankSize::Obese), (TankScale{3.0f, 3.0f, 1.0f}));
    EXPECT_NE(tankScaleGeneration(TankSize::Obese), before);
    watchTankSizeSettings(); // registers nothing more: one change, one step
    const int once = tankScaleGeneration(TankSize::Obese);
    variables.set("_obeseFactor", "2.5", AccessLevel::Server);
    // A second registration would step the number twice for this one change, giving once + 2.
    EXPECT_EQ(tankScaleGeneration(TankSize::Obese), once + 1);
    EXPECT_EQ(tankScale(TankSize::Normal), (TankScale{1.0f, 1.0f, 1.0f}));
}

// The scale is shared state that scaledTankNormal reads, so it is set first and put back to normal
// at the end for the tests that follow.
TEST(TankModelScale, NarrowNormalsStayPerpendicularToTheSheet) {
    setTankModelScale(TankSize::Narrow);
    // With no y part, the normal is left as it was by a scale that flattens y only.
    const auto top = scaledTankNormal(0.0236f, 0.0f, 0.9997f);
    EXPECT_NEAR(top[0], 0.0236f, 1e-3f);
    EXPECT_NEAR(top[2], 0.9997f, 1e-3f);
    EXPECT_EQ(scaledTankNormal(0.0f, 1.0f, 0.0f), (std::array<float, 3>{0.0f, 1.0f, 0.0f}));
    // Normals scale by the inverse of what positions do. With a y factor of 0.001, (0.7, 0.7, 0)
    // becomes (0.7, 700, 0), which at unit length is about (0.001, 1, 0).
    const auto slanted = scaledTankNormal(0.7f, 0.7f, 0.0f);
    EXPECT_NEAR(slanted[0], 0.001f, 1e-4f);
    EXPECT_NEAR(slanted[1], 1.0f, 1e-4f);
    // The zero normal has no length to divide by and must come back as zero, not as NaN; the
    // hull's degenerate panel triangles carry such normals.
    EXPECT_EQ(scaledTankNormal(0.0f, 0.0f, 0.0f), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    setTankModelScale(TankSize::Normal);
}

// Pins the limits from both sides. In mode 3 a size of 25 is still level 0 and 25.01 is level 1,
// 55 is still level 1 and 55.01 is level 2. Mode 2 stays at 1 and modes 0 and 1 at 0 even for a
// size of 1000, while -1 gives level 2 at a size of only 1.
TEST(TankSceneNode, DetailLevelThresholds) {
    struct Case {
        int mode;
        float size;
        int level;
    };
    for (const auto& c : {Case{-1, 1.0f, 2}, Case{2, 1000.0f, 1}, Case{3, 55.0f, 1}, Case{3, 55.01f, 2},
                          Case{3, 25.0f, 0}, Case{3, 25.01f, 1}, Case{0, 1000.0f, 0}, Case{1, 1000.0f, 0}}) {
        EXPECT_EQ(TankSceneNode::chooseDetailLevel(c.mode, c.size), c.level) << c.mode << " " << c.size;
    }
}

// Needs no window, as these tests look at numbers and never draw. The variables are set before a
// test makes its tank.
class TankNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& variables = VariableDatabase::instance();
        variables.set("_tankLength", "6", AccessLevel::Server);
        variables.set("_tankWidth", "2.8", AccessLevel::Server);
        variables.set("_obeseFactor", "2.5", AccessLevel::Server);
    }
};

TEST_F(TankNodeTest, HeadingSizesHidingAndTransparency) {
    TankSceneNode tank({1.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(tank.getAzimuth(), 90.0f);
    EXPECT_FLOAT_EQ(tank.getElevation(), 0.0f);
    // A heading that climbs as fast as it goes forward has elevation -45: upwards is negative.
    tank.moveTo({1.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(tank.getAzimuth(), 0.0f);
    EXPECT_FLOAT_EQ(tank.getElevation(), -45.0f);
    // A heading of zero length has no angle, and the azimuth must be plain 0.
    tank.moveTo({1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(tank.getAzimuth(), 0.0f);

    const float base = tank.getBaseRadiusSquared();
    tank.useObeseSize();
    // The sphere's fourth value is a squared radius, so a factor of 2.5 enters as 2.5 * 2.5 =
    // 6.25.
    EXPECT_FLOAT_EQ(tank.getSphere()[3], 6.25f * base);
    EXPECT_EQ(tank.getSize(), TankSize::Obese);
    tank.useNarrowSize();
    // The narrow tank keeps the normal sphere, although its model is flattened, because its length
    // is unchanged.
    EXPECT_FLOAT_EQ(tank.getSphere()[3], base);
    // A factor that means nothing keeps the sphere at the scale the model is drawn at.
    VariableDatabase::instance().set("_thiefTinyFactor", "_noSuchFactor", AccessLevel::Server);
    tank.useThiefSize();
    // Compared with the scale in use, not with a fixed number, so the check holds whichever factor
    // the bad value falls back to.
    const float thief = tankScale(TankSize::Thief)[0];
    EXPECT_FLOAT_EQ(tank.getSphere()[3], thief * thief * base);

    tank.setFullyHidden(true);
    // The later call wins: hiding the body takes back the full hiding set just before, so the two
    // are never both on here.
    tank.setBodyHidden(true);
    EXPECT_TRUE(tank.isBodyHidden());
    EXPECT_FALSE(tank.isFullyHidden());

    // The stamp follows the step from opaque to transparent, not the alpha itself: 1 to 0.5
    // changes it, 0.5 to 0.7 does not.
    const int stamp = tank.getSettingsStamp();
    tank.setColorRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_NE(tank.getSettingsStamp(), stamp);
    const int transparentStamp = tank.getSettingsStamp();
    tank.setColorRGBA(1.0f, 0.0f, 0.0f, 0.7f);
    EXPECT_EQ(tank.getSettingsStamp(), transparentStamp);
}

TEST_F(TankNodeTest, CrossingThroughTheMiddleCutsThirteenFaces) {
    const Point n{1.0f, 0.0f, 0.0f};
    std::array<TankCrossingQuad, 26> quads{};
    // The return value says how many quads were filled in; entries beyond it keep their old
    // contents, so the loop stops at count.
    const int count = computeTankCrossing(
        n, 0.0f, 6.0f, [] { return 2.0f; }, quads);
    EXPECT_EQ(count, 13);
    for (int i = 0; i < count; ++i) {
        const auto& quad = quads[static_cast<std::size_t>(i)];
        // The inner corners lie on the wall at x = 0 and the outer ones 6 further along the
        // plane's normal, the length passed in.
        EXPECT_NEAR(quad.inner0[0], 0.0f, 1e-5f);
        EXPECT_NEAR(quad.outer0[0], 6.0f, 1e-4f);
        EXPECT_NEAR(quad.outer1[0], 6.0f, 1e-4f);
    }
    // An offset of 20 puts the plane far beyond the model, which reaches less than 5 from its
    // origin, so nothing is cut.
    EXPECT_EQ(computeTankCrossing(
                  n, -20.0f, 6.0f, [] { return 2.0f; }, quads),
              0);

    TankSceneNode tank({10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    TankCrossingSceneNode crossing(tank);
    const std::array<float, 4> plane{0.0f, 1.0f, 0.0f, 0.0f};
    crossing.setCrossingPlane(plane.data());
    // The plane y = 0 passes through the tank at (10, 0, 0), so the sphere's centre keeps x = 10
    // and moves 9 along the normal. Its radius is 12, stored squared as 144.
    EXPECT_FLOAT_EQ(crossing.getSphere()[0], 10.0f);
    EXPECT_FLOAT_EQ(crossing.getSphere()[1], 9.0f);
    EXPECT_FLOAT_EQ(crossing.getSphere()[3], 144.0f);
}

} // namespace
} // namespace vorlak
