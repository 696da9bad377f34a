// The gun barrel of the low-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, -0.18f, 1.53f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, {1.57f, 0.0f, 1.71f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.66f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, 0.18f, 1.53f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.126f, 1.53f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}, {1.57f, 0.0f, 1.35f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.41f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {1.57f, -0.18f, 1.53f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
};
// clang-format on

// clang-format off
constexpr TankModelVertex kPrimitive1[] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.41f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.126f, 1.53f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, 0.0f, 1.66f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {4.94f, -0.126f, 1.53f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Smooth, false, kPrimitive0},
    {GL_TRIANGLE_FAN, TankShading::Flat, false, kPrimitive1},
};

} // namespace

// The tube is a strip of five pairs over four ridges; the fifth pair repeats the first to close
// it. Both ends of a ridge share one normal pointing away from the axis, so Smooth shading rounds
// the four-sided tube.
std::span<const TankPrimitive> lowBarrelPrimitives() { return kPrimitives; }

// The fan caps the muzzle at x 4.94; the end at x 1.57 has no cap. The medium-detail barrel draws
// these same primitives, so a change to the tables alters both levels of detail.
void low_barrel() { emitTankPrimitives(kPrimitives, "geometry/models/tank/low_barrel"); }

} // namespace vorlak
