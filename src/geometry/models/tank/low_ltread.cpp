// The left track of the low-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.0203467f, 0.0f, 0.999793f}, {-0.156f, 0.233f}, {2.73f, 0.877f, 1.294f}},
    {{0.0203467f, 0.0f, 0.999793f}, {-0.156f, 1.3f}, {2.73f, 1.4f, 1.294f}},
    {{0.0203467f, 0.0f, 0.999793f}, {0.255631f, 0.233f}, {-2.97f, 0.877f, 1.41f}},
    {{0.0203467f, 0.0f, 0.999793f}, {0.255631f, 1.3f}, {-2.97f, 1.4f, 1.41f}},
    {{-0.885204f, 0.0f, -0.465203f}, {0.370637f, 0.233f}, {-2.229f, 0.877f, 0.0f}},
    {{-0.885204f, 0.0f, -0.465203f}, {0.370637f, 1.3f}, {-2.229f, 1.4f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.71908f, 0.233f}, {2.597f, 0.877f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.71908f, 1.3f}, {2.597f, 1.4f, 0.0f}},
    {{0.994759f, 0.0f, -0.102243f}, {0.813f, 0.233f}, {2.73f, 0.877f, 1.294f}},
    {{0.994759f, 0.0f, -0.102243f}, {0.813f, 1.3f}, {2.73f, 1.4f, 1.294f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.0f, -1.0f, 0.0f}, {0.813f, 1.21222f}, {2.73f, 0.877f, 1.294f}},
    {{0.0f, -1.0f, 0.0f}, {-0.156f, 1.3f}, {-2.97f, 0.877f, 1.41f}},
    {{0.0f, -1.0f, 0.0f}, {-0.03003f, 0.233f}, {-2.229f, 0.877f, 0.0f}},
    {{0.0f, -1.0f, 0.0f}, {0.79039f, 0.233f}, {2.597f, 0.877f, 0.0f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.0f, 1.0f, 0.0f}, {0.813f, 1.21222f}, {2.73f, 1.4f, 1.294f}},
    {{0.0f, 1.0f, 0.0f}, {0.79039f, 0.233f}, {2.597f, 1.4f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.03003f, 0.233f}, {-2.229f, 1.4f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.156f, 1.3f}, {-2.97f, 1.4f, 1.41f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Flat, true, kPrimitive2},
};

} // namespace

// The strip is the tread band and the two fans are the sides, inner at y 0.877 and outer at 1.4.
// The fans start at the same corner but run in opposite directions, so that each winds
// counter-clockwise as seen from the side its normal points to. Fanning from one corner works
// because the profile is convex.
std::span<const TankPrimitive> lowLeftTreadPrimitives() { return kPrimitives; }

// On the band, u grows with the length of each edge: the top, 5.70 long, takes 0.4116 and the
// rear, 1.59 long, takes 0.1150. On the sides, u follows x and v follows z, so moving a profile
// point changes all three tables.
void low_ltread() { emitTankPrimitives(kPrimitives, "geometry/models/tank/low_ltread"); }

} // namespace vorlak
