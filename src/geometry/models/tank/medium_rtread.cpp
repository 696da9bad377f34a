// The right track of the medium-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.998233f, 0.0f, 0.0594186f}, {-0.415f, -0.283f}, {2.79f, -1.4f, 0.408f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.415f, 0.896f}, {2.79f, -0.875f, 0.408f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.356603f, -0.283f}, {2.75f, -1.4f, 1.08f}},
    {{0.998233f, 0.0f, 0.0594186f}, {-0.356603f, 0.896f}, {2.75f, -0.875f, 1.08f}},
    {{0.273152f, 0.0f, 0.961971f}, {-0.28356f, -0.283f}, {1.94f, -1.4f, 1.31f}},
    {{0.273152f, 0.0f, 0.961971f}, {-0.28356f, 0.896f}, {1.94f, -0.875f, 1.31f}},
    {{0.0203624f, 0.0f, 0.999793f}, {0.142458f, -0.283f}, {-2.97f, -1.4f, 1.41f}},
    {{0.0203624f, 0.0f, 0.999793f}, {0.142458f, 0.896f}, {-2.97f, -0.875f, 1.41f}},
    {{-0.967641f, 0.0f, -0.252333f}, {0.221528f, -0.283f}, {-2.74f, -1.4f, 0.528f}},
    {{-0.967641f, 0.0f, -0.252333f}, {0.221528f, 0.896f}, {-2.74f, -0.875f, 0.528f}},
    {{-0.426419f, 0.0f, -0.904526f}, {0.32894f, -0.283f}, {-1.62f, -1.4f, 0.0f}},
    {{-0.426419f, 0.0f, -0.904526f}, {0.32894f, 0.896f}, {-1.62f, -0.875f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.642098f, -0.283f}, {1.99f, -1.4f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.642098f, 0.896f}, {1.99f, -0.875f, 0.0f}},
    {{0.454326f, 0.0f, -0.890835f}, {0.72f, -0.283f}, {2.79f, -1.4f, 0.408f}},
    {{0.454326f, 0.0f, -0.890835f}, {0.72f, 0.896f}, {2.79f, -0.875f, 0.408f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.0f, -1.0f, 0.0f}, {0.72f, 0.0581574f}, {2.79f, -1.4f, 0.408f}},
    {{0.0f, -1.0f, 0.0f}, {0.712118f, 0.620064f}, {2.75f, -1.4f, 1.08f}},
    {{0.0f, -1.0f, 0.0f}, {0.552509f, 0.812383f}, {1.94f, -1.4f, 1.31f}},
    {{0.0f, -1.0f, 0.0f}, {-0.415f, 0.896f}, {-2.97f, -1.4f, 1.41f}},
    {{0.0f, -1.0f, 0.0f}, {-0.369679f, 0.158498f}, {-2.74f, -1.4f, 0.528f}},
    {{0.0f, -1.0f, 0.0f}, {-0.148984f, -0.283f}, {-1.62f, -1.4f, 0.0f}},
    {{0.0f, -1.0f, 0.0f}, {0.562361f, -0.283f}, {1.99f, -1.4f, 0.0f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.0f, 1.0f, 0.0f}, {0.72f, 0.0581574f}, {2.79f, -0.875f, 0.408f}},
    {{0.0f, 1.0f, 0.0f}, {0.562361f, -0.283f}, {1.99f, -0.875f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.148984f, -0.283f}, {-1.62f, -0.875f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.369679f, 0.158498f}, {-2.74f, -0.875f, 0.528f}},
    {{0.0f, 1.0f, 0.0f}, {-0.415f, 0.896f}, {-2.97f, -0.875f, 1.41f}},
    {{0.0f, 1.0f, 0.0f}, {0.552509f, 0.812383f}, {1.94f, -0.875f, 1.31f}},
    {{0.0f, 1.0f, 0.0f}, {0.712118f, 0.620064f}, {2.75f, -0.875f, 1.08f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive2},
};

} // namespace

// The profile and band normals match the left track's, with y from -1.4 to -0.875. Within each
// pair the vertex with the smaller y comes first, as on the left, which keeps the band's winding
// facing outward; negating the left track's y values without swapping the pairs would turn it
// inside out. The first fan is the outer side here and the second the inner one.
std::span<const TankPrimitive> mediumRightTreadPrimitives() { return kPrimitives; }

// The texture ranges differ from the left track's: u runs from -0.415 to 0.72 and v from -0.283 to
// 0.896, on the band and the sides alike. On the sides u gains 1.135 / 5.76 = 0.197 per unit of x,
// so the lower front corner at x 1.99 gets 0.72 - 0.8 * 0.197 = 0.562. Corresponding corners of
// the two fans share their coordinates, so an edit to one belongs in the other too.
void medium_rtread() { emitTankPrimitives(kPrimitives, "geometry/models/tank/medium_rtread"); }

} // namespace vorlak
