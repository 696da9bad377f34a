// The right track of the low-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.0203467f, 0.0f, 0.999793f}, {-0.383f, -0.209f}, {2.73f, -1.4f, 1.294f}},
    {{0.0203467f, 0.0f, 0.999793f}, {-0.383f, 0.803f}, {2.73f, -0.875f, 1.294f}},
    {{0.0203467f, 0.0f, 0.999793f}, {0.0728106f, -0.209f}, {-2.97f, -1.4f, 1.41f}},
    {{0.0203467f, 0.0f, 0.999793f}, {0.0728106f, 0.803f}, {-2.97f, -0.875f, 1.41f}},
    {{-0.885204f, 0.0f, -0.465203f}, {0.20016f, -0.209f}, {-2.229f, -1.4f, 0.0f}},
    {{-0.885204f, 0.0f, -0.465203f}, {0.20016f, 0.803f}, {-2.229f, -0.875f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.585999f, -0.209f}, {2.597f, -1.4f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.585999f, 0.803f}, {2.597f, -0.875f, 0.0f}},
    {{0.994759f, 0.0f, -0.102243f}, {0.69f, -0.209f}, {2.73f, -1.4f, 1.294f}},
    {{0.994759f, 0.0f, -0.102243f}, {0.69f, 0.803f}, {2.73f, -0.875f, 1.294f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.0f, -1.0f, 0.0f}, {0.69f, 0.719743f}, {2.73f, -1.4f, 1.294f}},
    {{0.0f, -1.0f, 0.0f}, {-0.383f, 0.803f}, {-2.97f, -1.4f, 1.41f}},
    {{0.0f, -1.0f, 0.0f}, {-0.24351f, -0.209f}, {-2.229f, -1.4f, 0.0f}},
    {{0.0f, -1.0f, 0.0f}, {0.664963f, -0.209f}, {2.597f, -1.4f, 0.0f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.0f, 1.0f, 0.0f}, {0.69f, 0.719743f}, {2.73f, -0.875f, 1.294f}},
    {{0.0f, 1.0f, 0.0f}, {0.664963f, -0.209f}, {2.597f, -0.875f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.24351f, -0.209f}, {-2.229f, -0.875f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.383f, 0.803f}, {-2.97f, -0.875f, 1.41f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive2},
};

} // namespace

// The first fan faces -y and the second +y, as on the left track, but here that makes the first
// the outer side, at y -1.4, and the second the inner, at -0.875. The inner side thus reaches
// 0.002 past the hull's end at -0.877, where the left track's meets the hull exactly.
std::span<const TankPrimitive> lowRightTreadPrimitives() { return kPrimitives; }

// The profile in x and z is the left track's, but the texture ranges are its own: u runs from
// -0.383 to 0.69 and v from -0.209 to 0.803. On the sides u gains 1.073 / 5.7 per unit of x, so x
// 2.597 gives 0.69 - 0.133 * 0.1882 = 0.665.
void low_rtread() { emitTankPrimitives(kPrimitives, "geometry/models/tank/low_rtread"); }

} // namespace vorlak
