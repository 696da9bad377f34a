// The turret of the low-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.991228f, 0.0f, -0.132164f}, {0.107f, -0.559f}, {1.48f, -0.516f, 1.04f}},
    {{0.991228f, 0.0f, -0.132164f}, {0.107f, 0.402f}, {1.48f, 0.516f, 1.04f}},
    {{0.991228f, 0.0f, -0.132164f}, {0.251916f, -0.559f}, {1.58f, -0.434f, 1.79f}},
    {{0.991228f, 0.0f, -0.132164f}, {0.251916f, 0.402f}, {1.58f, 0.435f, 1.79f}},
    {{0.0877953f, 0.0f, 0.996139f}, {0.819109f, -0.559f}, {-1.37f, -0.765f, 2.05f}},
    {{0.0877953f, 0.0f, 0.996139f}, {0.819109f, 0.402f}, {-1.37f, 0.764f, 2.05f}},
    {{-0.741466f, 0.0f, -0.67099f}, {1.08f, -0.559f}, {-0.456f, -1.06f, 1.04f}},
    {{-0.741466f, 0.0f, -0.67099f}, {1.08f, 0.402f}, {-0.456f, 1.08f, 1.04f}},
};
// clang-format on

// The smooth side fans: along the rear edge each shades with one normal, the mean of its two
// ends.
// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.322703f, -0.934467f, -0.150449f}, {1.04702f, -0.559f}, {1.48f, -0.516f, 1.04f}},
    {{0.34435f, -0.934042f, 0.0948053f}, {1.08f, 0.154614f}, {1.58f, -0.434f, 1.79f}},
    {{-0.206004f, -0.978485f, 0.0113566f}, {0.107f, 0.402f}, {-1.37f, -0.765f, 2.05f}},
    {{-0.206004f, -0.978485f, 0.0113566f}, {0.408465f, -0.559f}, {-0.456f, -1.06f, 1.04f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.322703f, 0.934467f, -0.150449f}, {1.04702f, -0.559f}, {1.48f, 0.516f, 1.04f}},
    {{-0.206004f, 0.978485f, 0.0113566f}, {0.408465f, -0.559f}, {-0.456f, 1.08f, 1.04f}},
    {{-0.206004f, 0.978485f, 0.0113566f}, {0.107f, 0.402f}, {-1.37f, 0.764f, 2.05f}},
    {{0.34435f, 0.934042f, 0.0948053f}, {1.08f, 0.154614f}, {1.58f, 0.435f, 1.79f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Smooth, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Smooth, true, kPrimitive2},
};

} // namespace

// The strip makes the front, the roof and the rear, and does not return to its first pair, so the
// turret has no floor. Its lower edge at z 1.04 lies below the low-detail hull's roof, which is at
// about 1.14 above the front edge and 1.18 above the rear one.
std::span<const TankPrimitive> lowTurretPrimitives() { return kPrimitives; }

// Each side's four corners do not lie in one plane, so the fan's start matters: both begin at the
// lower front corner and fold along the diagonal to the upper rear one. The sides mirror each
// other in their normals but not quite in position, with y -1.06 against 1.08 at the lower rear,
// so one table cannot be made from the other by a change of sign.
void low_turret() { emitTankPrimitives(kPrimitives, "geometry/models/tank/low_turret"); }

} // namespace vorlak
