// The gun barrel of the high-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.09f, 1.44f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.41f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.089f, 1.44f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.126f, 1.53f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.089f, 1.62f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.66f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.09f, 1.62f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
};
// clang-format on

// Each vertex's normal points from the barrel's axis through the vertex. The muzzle's section is no
// scaled copy of the breech's, so along the four slanting ridges the two ends differ.
// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, -0.18f, 1.53f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
    {{0.0f, -0.701604f, 0.712567f}, {0.0f, 0.0f}, {1.57f, -0.128f, 1.66f}},
    {{0.0f, -0.707107f, 0.707107f}, {0.0f, 0.0f}, {4.94f, -0.09f, 1.62f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, {1.57f, 0.0f, 1.71f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.66f}},
    {{0.0f, 0.695973f, 0.718068f}, {0.0f, 0.0f}, {1.57f, 0.126f, 1.66f}},
    {{0.0f, 0.703145f, 0.711046f}, {0.0f, 0.0f}, {4.94f, 0.089f, 1.62f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, 0.18f, 1.53f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.126f, 1.53f}},
    {{0.0f, 0.695973f, -0.718068f}, {0.0f, 0.0f}, {1.57f, 0.126f, 1.4f}},
    {{0.0f, 0.703145f, -0.711046f}, {0.0f, 0.0f}, {4.94f, 0.089f, 1.44f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}, {1.57f, 0.0f, 1.35f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.41f}},
    {{0.0f, -0.701604f, -0.712567f}, {0.0f, 0.0f}, {1.57f, -0.128f, 1.4f}},
    {{0.0f, -0.707107f, -0.707107f}, {0.0f, 0.0f}, {4.94f, -0.09f, 1.44f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, -0.18f, 1.53f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_FAN, TankShading::Flat, false, kPrimitive0},
    {GL_TRIANGLE_STRIP, TankShading::Smooth, false, kPrimitive1},
};

} // namespace

std::span<const TankPrimitive> highBarrelPrimitives() { return kPrimitives; }

void high_barrel() { emitTankPrimitives(kPrimitives, "geometry/models/tank/high_barrel"); }

} // namespace vorlak
