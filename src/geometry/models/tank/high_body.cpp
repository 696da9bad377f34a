// The hull of the high-detail tank.

#include "geometry/models/tank/TankModel.h"

#include <array>
#include <cstddef>

namespace vorlak {

namespace {

/// One corner of a side-panel triangle: its vertex, texture coordinate and normal, each counted
/// from 1 in its table.
struct PanelCorner {
    // Index into kPanelVertices, 1 to 26. The left panel uses 1 to 14 and the right one 15 to 26;
    // a right vertex is its left counterpart plus 14, so vertex 19 lies opposite vertex 5.
    int vertex;
    // Index into kPanelTexCoords, 1 to 12. It is kept apart from the vertex index because vertices
    // 12, 13 and 14 share coordinate 12 and the right panel reuses the left one's set: vertex 19
    // takes coordinate 5.
    int texCoord;
    // Index into kPanelNormals, 1 to 9. A vertex can need different normals in different
    // triangles: vertex 5 takes normal 5 in triangle 3 but the zero normal 4 in triangle 9.
    int normal;
};
using PanelTriangle = std::array<PanelCorner, 3>;

// The side panels close the hull band's ends: the left panel (vertices 1 to 14, y 0.877) and the
// right one (15 to 26, y -0.877), each over the band's twelve profile points. The two corners of the
// nose, vertices 1 and 2 and 15 and 16, stand a thousandth off the band; a corner carries the normal
// of its vertex, the mean of the faces about it, and the nose's two share the lean of the upper one.
// Vertices 12 to 14 are one point, so triangles 9 and 11 have no area and the zero normal.
// clang-format off
constexpr std::array<std::array<float, 3>, 26> kPanelVertices{{
    {2.8f, 0.878f, 0.829f}, // 1
    {2.82f, 0.878f, 0.716f}, // 2
    {2.68f, 0.877f, 0.684f}, // 3
    {2.57f, 0.877f, 0.99f}, // 4
    {2.61f, 0.877f, 0.408f}, // 5
    {-2.9f, 0.877f, 1.24f}, // 6
    {-1.46f, 0.877f, 1.13f}, // 7
    {-2.74f, 0.877f, 0.528f}, // 8
    {2.17f, 0.877f, 1.01f}, // 9
    {1.81f, 0.877f, 0.25f}, // 10
    {-1.62f, 0.877f, 0.25f}, // 11
    {1.76f, 0.877f, 1.13f}, // 12
    {1.76f, 0.877f, 1.13f}, // 13
    {1.76f, 0.877f, 1.13f}, // 14
    {2.8f, -0.876f, 0.829f}, // 15
    {2.82f, -0.876f, 0.716f}, // 16
    {2.68f, -0.877f, 0.684f}, // 17
    {2.57f, -0.877f, 0.99f}, // 18
    {2.61f, -0.877f, 0.408f}, // 19
    {-2.9f, -0.877f, 1.24f}, // 20
    {-1.46f, -0.877f, 1.13f}, // 21
    {-2.74f, -0.877f, 0.528f}, // 22
    {2.17f, -0.877f, 1.01f}, // 23
    {1.81f, -0.877f, 0.25f}, // 24
    {-1.62f, -0.877f, 0.25f}, // 25
    {1.76f, -0.877f, 1.13f}, // 26
}};
// A flat projection of the profile along y: u is (x + 2.9) / 5.72 and v is (z - 0.25) / 1.747.
// Vertex 1 at x 2.8, z 0.829 gives 5.7 / 5.72 = 0.9965 and 0.579 / 1.747 = 0.3315. Both panels use
// the same twelve pairs, so seen from outside, one shows the mirror image of the other. Moving a
// panel vertex in x or z means working out its pair again.
constexpr std::array<std::array<float, 2>, 12> kPanelTexCoords{{
    {0.996503f, 0.331452f}, // 1
    {1.0f, 0.266764f}, // 2
    {0.975524f, 0.248446f}, // 3
    {0.956294f, 0.423617f}, // 4
    {0.963287f, 0.090448f}, // 5
    {0.0f, 0.566731f}, // 6
    {0.251748f, 0.503761f}, // 7
    {0.027972f, 0.159143f}, // 8
    {0.886364f, 0.435067f}, // 9
    {0.823427f, 0.0f}, // 10
    {0.223776f, 0.0f}, // 11
    {0.814685f, 0.503761f}, // 12
}};
// Normals 6 to 9 are 1, 2, 3 and 5 with every sign turned. That holds for x and z too because the
// right panel is the left one shifted by 1.754 in y, not mirrored: the nose stands outward at
// 0.878 on the left and inward at -0.876 on the right. The means are not weighted by area: vertex
// 3 averages triangles 1, 2 and 3, of which the third is upright, so its x lean is two thirds of
// vertex 1's, 0.004225 against 0.006338.
constexpr std::array<std::array<float, 3>, 9> kPanelNormals{{
    {-0.006338f, 0.999979f, -0.001652f}, // 1
    {-0.004225f, 0.99999f, -0.001101f}, // 2
    {-0.001937f, 0.999998f, -0.000696f}, // 3
    {0.0f, 0.0f, 0.0f}, // 4
    {0.0f, 1.0f, 0.0f}, // 5
    {0.006338f, -0.999979f, 0.001652f}, // 6
    {0.004225f, -0.99999f, 0.001101f}, // 7
    {0.001937f, -0.999998f, 0.000696f}, // 8
    {0.0f, -1.0f, 0.0f}, // 9
}};
// Triangles 1 to 12 make the left panel and 13 to 22 the right one, which has two fewer because
// the single vertex 26 stands where the left has 12, 13 and 14. The corners run counter-clockwise
// as seen from outside the tank, so the right panel lists them the other way round: 1, 2, 3 on the
// left becomes 15, 17, 16 on the right. A new triangle must keep to its side's direction, or its
// winding would contradict its normal.
constexpr std::array<PanelTriangle, 22> kPanelTriangles{{
    {{{1, 1, 1}, {2, 2, 1}, {3, 3, 2}}},
    {{{1, 1, 1}, {3, 3, 2}, {4, 4, 3}}},
    {{{4, 4, 3}, {3, 3, 2}, {5, 5, 5}}},
    {{{6, 6, 5}, {7, 7, 5}, {8, 8, 5}}},
    {{{4, 4, 3}, {5, 5, 5}, {9, 9, 5}}},
    {{{10, 10, 5}, {11, 11, 5}, {7, 7, 5}}},
    {{{7, 7, 5}, {11, 11, 5}, {8, 8, 5}}},
    {{{12, 12, 5}, {9, 9, 5}, {5, 5, 5}}},
    {{{5, 5, 4}, {12, 12, 4}, {13, 12, 4}}},
    {{{13, 12, 5}, {5, 5, 5}, {10, 10, 5}}},
    {{{10, 10, 4}, {13, 12, 4}, {14, 12, 4}}},
    {{{7, 7, 5}, {14, 12, 5}, {10, 10, 5}}},
    {{{15, 1, 6}, {17, 3, 7}, {16, 2, 6}}},
    {{{15, 1, 6}, {18, 4, 8}, {17, 3, 7}}},
    {{{19, 5, 9}, {17, 3, 7}, {18, 4, 8}}},
    {{{20, 6, 9}, {22, 8, 9}, {21, 7, 9}}},
    {{{19, 5, 9}, {18, 4, 8}, {23, 9, 9}}},
    {{{25, 11, 9}, {24, 10, 9}, {21, 7, 9}}},
    {{{22, 8, 9}, {25, 11, 9}, {21, 7, 9}}},
    {{{19, 5, 9}, {23, 9, 9}, {26, 12, 9}}},
    {{{24, 10, 9}, {19, 5, 9}, {26, 12, 9}}},
    {{{24, 10, 9}, {26, 12, 9}, {21, 7, 9}}},
}};
// clang-format on

constexpr std::array<TankModelVertex, 3 * kPanelTriangles.size()> panelCorners() {
    // The size follows the triangle table, 3 * 22 = 66, so adding a triangle needs no change here.
    std::array<TankModelVertex, 3 * kPanelTriangles.size()> corners{};
    std::size_t next = 0;
    // Table order is kept, so each run of three output vertices is one triangle, as GL_TRIANGLES
    // expects.
    for (const auto& triangle : kPanelTriangles) {
        for (const auto& corner : triangle) {
            // The tables count from 1, hence the - 1. The order normal, texture coordinate,
            // position is that of the vertex tables below. The first corner of triangle 13, {15,
            // 1, 6}, lands in corners[36] with normal 6, coordinate 1 and the position (2.8,
            // -0.876, 0.829).
            corners[next++] = {kPanelNormals[static_cast<std::size_t>(corner.normal - 1)],
                               kPanelTexCoords[static_cast<std::size_t>(corner.texCoord - 1)],
                               kPanelVertices[static_cast<std::size_t>(corner.vertex - 1)]};
        }
    }
    return corners;
}

// Being constexpr, this runs the expansion in the compiler. An index of 0 would wrap round to a
// huge std::size_t and, like one past a table's end, stop the build instead of reading stray
// memory at run time.
constexpr auto kPrimitive0 = panelCorners();

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.984696f, 0.0f, 0.174282f}, {0.0f, 0.0f}, {2.82f, -0.877f, 0.716f}},
    {{0.984696f, 0.0f, 0.174282f}, {0.0f, 2.29f}, {2.82f, 0.877f, 0.716f}},
    {{0.984696f, 0.0f, 0.174282f}, {0.0189955f, 0.0f}, {2.8f, -0.877f, 0.829f}},
    {{0.984696f, 0.0f, 0.174282f}, {0.0189955f, 2.29f}, {2.8f, 0.877f, 0.829f}},
    {{0.573462f, 0.0f, 0.819232f}, {0.0654679f, 0.0f}, {2.57f, -0.877f, 0.99f}},
    {{0.573462f, 0.0f, 0.819232f}, {0.0654679f, 2.29f}, {2.57f, 0.877f, 0.99f}},
    {{0.0499376f, 0.0f, 0.998752f}, {0.131762f, 0.0f}, {2.17f, -0.877f, 1.01f}},
    {{0.0499376f, 0.0f, 0.998752f}, {0.131762f, 2.29f}, {2.17f, 0.877f, 1.01f}},
    {{0.280899f, 0.0f, 0.959737f}, {0.202476f, 0.0f}, {1.76f, -0.877f, 1.13f}},
    {{0.280899f, 0.0f, 0.959737f}, {0.202476f, 2.29f}, {1.76f, 0.877f, 1.13f}},
    {{0.0f, -0.0f, 1.0f}, {0.73548f, 0.0f}, {-1.46f, -0.877f, 1.13f}},
    {{0.0f, -0.0f, 1.0f}, {0.73548f, 2.29f}, {-1.46f, 0.877f, 1.13f}},
    {{0.076167f, 0.0f, 0.997095f}, {0.974536f, 0.0f}, {-2.9f, -0.877f, 1.24f}},
    {{0.076167f, 0.0f, 0.997095f}, {0.974536f, 2.29f}, {-2.9f, 0.877f, 1.24f}},
    {{-0.975668f, 0.0f, -0.219251f}, {1.09533f, 0.0f}, {-2.74f, -0.877f, 0.528f}},
    {{-0.975668f, 0.0f, -0.219251f}, {1.09533f, 2.29f}, {-2.74f, 0.877f, 0.528f}},
    {{-0.240904f, 0.0f, -0.970549f}, {1.28635f, 0.0f}, {-1.62f, -0.877f, 0.25f}},
    {{-0.240904f, 0.0f, -0.970549f}, {1.28635f, 2.29f}, {-1.62f, 0.877f, 0.25f}},
    {{0.0f, 0.0f, -1.0f}, {1.85411f, 0.0f}, {1.81f, -0.877f, 0.25f}},
    {{0.0f, 0.0f, -1.0f}, {1.85411f, 2.29f}, {1.81f, 0.877f, 0.25f}},
    {{0.193757f, 0.0f, -0.981049f}, {1.9891f, 0.0f}, {2.61f, -0.877f, 0.408f}},
    {{0.193757f, 0.0f, -0.981049f}, {1.9891f, 2.29f}, {2.61f, 0.877f, 0.408f}},
    {{0.969311f, 0.0f, -0.24584f}, {2.03623f, 0.0f}, {2.68f, -0.877f, 0.684f}},
    {{0.969311f, 0.0f, -0.24584f}, {2.03623f, 2.29f}, {2.68f, 0.877f, 0.684f}},
    {{0.222825f, 0.0f, -0.974859f}, {2.06f, 0.0f}, {2.82f, -0.877f, 0.716f}},
    {{0.222825f, 0.0f, -0.974859f}, {2.06f, 2.29f}, {2.82f, 0.877f, 0.716f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.0f, 0.0f, -1.0f}, {0.2f, 0.2f}, {-2.82f, 0.367f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.1f, 0.1f}, {-3.08f, 0.367f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.2f, 0.2f}, {-2.82f, 0.686f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.1f, 0.1f}, {-3.08f, 0.686f, 1.07f}},
    {{0.0f, 1.0f, 0.0f}, {0.2f, 0.2f}, {-2.82f, 0.686f, 1.17f}},
    {{0.0f, 1.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.686f, 1.17f}},
    {{0.0f, 0.0f, 1.0f}, {0.2f, 0.2f}, {-2.82f, 0.367f, 1.17f}},
    {{0.0f, 0.0f, 1.0f}, {0.1f, 0.1f}, {-3.08f, 0.367f, 1.17f}},
    {{0.0f, -1.0f, 0.0f}, {0.2f, 0.2f}, {-2.82f, 0.367f, 1.07f}},
    {{0.0f, -1.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.367f, 1.07f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive3[] = {
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.367f, 1.07f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.367f, 1.17f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.686f, 1.07f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.08f, 0.686f, 1.17f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive4[] = {
    {{0.0f, 0.0f, -1.0f}, {0.2f, 0.2f}, {-2.84f, -0.877f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.1f, 0.1f}, {-3.1f, -0.877f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.2f, 0.2f}, {-2.84f, -0.084f, 1.07f}},
    {{0.0f, 0.0f, -1.0f}, {0.1f, 0.1f}, {-3.1f, -0.084f, 1.07f}},
    {{0.0f, 1.0f, 0.0f}, {0.2f, 0.2f}, {-2.84f, -0.084f, 1.17f}},
    {{0.0f, 1.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.084f, 1.17f}},
    {{0.0f, 0.0f, 1.0f}, {0.2f, 0.2f}, {-2.84f, -0.877f, 1.17f}},
    {{0.0f, 0.0f, 1.0f}, {0.1f, 0.1f}, {-3.1f, -0.877f, 1.17f}},
    {{0.0f, -1.0f, 0.0f}, {0.2f, 0.2f}, {-2.84f, -0.877f, 1.07f}},
    {{0.0f, -1.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.877f, 1.07f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive5[] = {
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.877f, 1.07f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.877f, 1.17f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.084f, 1.07f}},
    {{-1.0f, 0.0f, 0.0f}, {0.1f, 0.1f}, {-3.1f, -0.084f, 1.17f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLES, TankShading::Flat, true, kPrimitive0, TankNormalIssue::EveryCorner},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive2},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive3},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive4},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive5},
};

} // namespace

// The span views a constexpr table, so it stays valid for the whole run and the caller owns
// nothing. Primitive 1 is the band round the hull: thirteen pairs of vertices, the last repeating
// the first pair's position with u 2.06 instead of 0. Each pair after the first carries the normal
// of the face that ends at it. Primitives 2 and 4 are boxes at the rear, and 3 and 5 close their
// rear ends.
std::span<const TankPrimitive> highBodyPrimitives() { return kPrimitives; }

// The boxes have no front face: they end at x -2.82 and -2.84, while the hull's rear wall at their
// lowest z, 1.07, stands at about -2.86, so the open ends lie inside the hull. Moving them back or
// the wall forward would expose the gap. The panels alone ask for EveryCorner, since the corners
// of one triangle can differ in normal.
void high_body() { emitTankPrimitives(kPrimitives, "geometry/models/tank/high_body"); }

} // namespace vorlak
