// The left track of the medium-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.998233f, 0.0f, 0.0594186f}, {-0.246f, 0.22f}, {2.79f, 0.877f, 0.408f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.246f, 1.3f}, {2.79f, 1.4f, 0.408f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.186162f, 0.22f}, {2.75f, 0.877f, 1.08f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.186162f, 1.3f}, {2.75f, 1.4f, 1.08f}},
    {{0.273152f, 0.0f, 0.961971f}, {-0.111317f, 0.22f}, {1.94f, 0.877f, 1.31f}},
    {{0.273152f, 0.0f, 0.961971f}, {-0.111317f, 1.3f}, {1.94f, 1.4f, 1.31f}},
    {{0.0203624f, 0.0f, 0.999793f}, {0.32521f, 0.22f}, {-2.97f, 0.877f, 1.41f}},
    {{0.0203624f, 0.0f, 0.999793f}, {0.32521f, 1.3f}, {-2.97f, 1.4f, 1.41f}},
    {{-0.967641f, 0.0f, -0.252333f}, {0.406231f, 0.22f}, {-2.74f, 0.877f, 0.528f}},
    {{-0.967641f, 0.0f, -0.252333f}, {0.406231f, 1.3f}, {-2.74f, 1.4f, 0.528f}},
    {{-0.426419f, 0.0f, -0.904526f}, {0.516293f, 0.22f}, {-1.62f, 0.877f, 0.0f}},
    {{-0.426419f, 0.0f, -0.904526f}, {0.516293f, 1.3f}, {-1.62f, 1.4f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.837176f, 0.22f}, {1.99f, 0.877f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.837176f, 1.3f}, {1.99f, 1.4f, 0.0f}},
    {{0.454326f, 0.0f, -0.890835f}, {0.917f, 0.22f}, {2.79f, 0.877f, 0.408f}},
    {{0.454326f, 0.0f, -0.890835f}, {0.917f, 1.3f}, {2.79f, 1.4f, 0.408f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.0f, -1.0f, 0.0f}, {0.917f, 0.532511f}, {2.79f, 0.877f, 0.408f}},
    {{0.0f, -1.0f, 0.0f}, {0.908924f, 1.04723f}, {2.75f, 0.877f, 1.08f}},
    {{0.0f, -1.0f, 0.0f}, {0.745377f, 1.2234f}, {1.94f, 0.877f, 1.31f}},
    {{0.0f, -1.0f, 0.0f}, {-0.246f, 1.3f}, {-2.97f, 0.877f, 1.41f}},
    {{0.0f, -1.0f, 0.0f}, {-0.199561f, 0.624426f}, {-2.74f, 0.877f, 0.528f}},
    {{0.0f, -1.0f, 0.0f}, {0.0265781f, 0.22f}, {-1.62f, 0.877f, 0.0f}},
    {{0.0f, -1.0f, 0.0f}, {0.755472f, 0.22f}, {1.99f, 0.877f, 0.0f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.0f, 1.0f, 0.0f}, {0.917f, 0.532511f}, {2.79f, 1.4f, 0.408f}},
    {{0.0f, 1.0f, 0.0f}, {0.755472f, 0.22f}, {1.99f, 1.4f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.0265781f, 0.22f}, {-1.62f, 1.4f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.199561f, 0.624426f}, {-2.74f, 1.4f, 0.528f}},
    {{0.0f, 1.0f, 0.0f}, {-0.246f, 1.3f}, {-2.97f, 1.4f, 1.41f}},
    {{0.0f, 1.0f, 0.0f}, {0.745377f, 1.2234f}, {1.94f, 1.4f, 1.31f}},
    {{0.0f, 1.0f, 0.0f}, {0.908924f, 1.04723f}, {2.75f, 1.4f, 1.08f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive2},
};

} // namespace

// The band's eight pairs make seven faces, and the last pair repeats the first position so that
// the seam can have u 0.917 on one side and -0.246 on the other; merging the two would stretch the
// texture back over the last face. Each side is a fan of seven corners, five triangles, inner
// first and then outer in the reverse order. The profile must stay convex, as a fan from one
// corner would otherwise cover area outside it.
std::span<const TankPrimitive> mediumLeftTreadPrimitives() { return kPrimitives; }

// The normals are stored, not computed, so moving a profile point means updating the two faces
// beside it, its place in all three tables and the texture coordinates. On the sides v is 0.22 + z
// * 1.08 / 1.41: the front corner at z 0.408 gets 0.5325. On the band u grows with edge length
// instead, about 0.0889 per unit.
void medium_ltread() { emitTankPrimitives(kPrimitives, "geometry/models/tank/medium_ltread"); }

} // namespace vorlak
