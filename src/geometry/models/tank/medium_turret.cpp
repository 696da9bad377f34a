// The turret of the medium-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// The two faces of the roof, less than a degree apart, share one normal.
// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.991454f, 0.0f, -0.130455f}, {0.107f, -0.559f}, {1.48f, -0.516f, 1.03f}},
    {{0.991454f, 0.0f, -0.130455f}, {0.107f, 0.402f}, {1.48f, 0.516f, 1.03f}},
    {{0.991454f, 0.0f, -0.130455f}, {0.213041f, -0.559f}, {1.58f, -0.434f, 1.79f}},
    {{0.991454f, 0.0f, -0.130455f}, {0.213041f, 0.402f}, {1.58f, 0.435f, 1.79f}},
    {{0.0872753f, 0.0f, 0.996184f}, {0.432592f, -0.559f}, {0.0f, -1.11f, 1.94f}},
    {{0.0872753f, 0.0f, 0.996184f}, {0.432592f, 0.402f}, {0.0f, 1.11f, 1.94f}},
    {{0.0872753f, 0.0f, 0.996184f}, {0.622721f, -0.559f}, {-1.37f, -0.765f, 2.05f}},
    {{0.0872753f, 0.0f, 0.996184f}, {0.622721f, 0.402f}, {-1.37f, 0.764f, 2.05f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{-0.744745f, 0.0f, -0.66735f}, {0.622721f, -0.559f}, {-1.37f, -0.765f, 2.05f}},
    {{-0.744745f, 0.0f, -0.66735f}, {0.622721f, 0.402f}, {-1.37f, 0.764f, 2.05f}},
    {{-0.744745f, 0.0f, -0.66735f}, {0.812184f, -0.559f}, {-0.456f, -1.06f, 1.03f}},
    {{-0.744745f, 0.0f, -0.66735f}, {0.812184f, 0.402f}, {-0.456f, 1.08f, 1.03f}},
    {{0.0f, 0.0f, -1.0f}, {1.08f, -0.559f}, {1.48f, -0.516f, 1.03f}},
    {{0.0f, 0.0f, -1.0f}, {1.08f, 0.402f}, {1.48f, 0.516f, 1.03f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive2[] = {
    {{0.322542f, -0.934002f, -0.153643f}, {1.04702f, -0.559f}, {1.48f, -0.516f, 1.03f}},
    {{0.34435f, -0.934042f, 0.0948053f}, {1.08f, 0.157039f}, {1.58f, -0.434f, 1.79f}},
    {{0.0f, -0.988349f, 0.152206f}, {0.558868f, 0.298363f}, {0.0f, -1.11f, 1.94f}},
    {{-0.299495f, -0.936897f, 0.180353f}, {0.107f, 0.402f}, {-1.37f, -0.765f, 2.05f}},
    {{-0.104415f, -0.981345f, -0.161431f}, {0.408465f, -0.559f}, {-0.456f, -1.06f, 1.03f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive3[] = {
    {{0.322542f, 0.934002f, -0.153643f}, {1.04702f, -0.559f}, {1.48f, 0.516f, 1.03f}},
    {{-0.104415f, 0.981345f, -0.161431f}, {0.408465f, -0.559f}, {-0.456f, 1.08f, 1.03f}},
    {{-0.299495f, 0.936897f, 0.180353f}, {0.107f, 0.402f}, {-1.37f, 0.764f, 2.05f}},
    {{0.0f, 0.988349f, 0.152206f}, {0.558868f, 0.298363f}, {0.0f, 1.11f, 1.94f}},
    {{0.34435f, 0.934042f, 0.0948053f}, {1.08f, 0.157039f}, {1.58f, 0.435f, 1.79f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive1},
    {GL_TRIANGLE_FAN, TankShading::Smooth, true, kPrimitive2},
    {GL_TRIANGLE_FAN, TankShading::Smooth, true, kPrimitive3},
};

} // namespace

// The four primitives close one solid of 16 triangles: the strips of 8 and 6 vertices give 6 and
// 4, and each 5-vertex fan gives 3. The second strip starts on the last two positions of the first
// and ends on its first two, so moving one of those corners means editing both strips and the fan
// that also uses it. The returned span views the static table, so it stays valid for the whole run
// and nothing is copied.
std::span<const TankPrimitive> mediumTurretPrimitives() { return kPrimitives; }

// Passes on the same table that the span above exposes, so an edit to it reaches both. In a
// flat-shaded OpenGL strip a triangle is lit by its last vertex, which is why vertices 0 to 3 of
// the first strip carry one face's normal and 4 to 7 the next one's. The last fan lists its rim in
// the opposite direction to the third, because it is nearly that fan mirrored in y and a mirrored
// outline needs the reverse order to keep its winding.
void medium_turret() { emitTankPrimitives(kPrimitives, "geometry/models/tank/medium_turret"); }

} // namespace vorlak
