// The hull of the low-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.023598f, 0.0f, 0.999722f}, {0.815f, 0.289f}, {2.575f, -0.877f, 1.111f}},
    {{0.023598f, 0.0f, 0.999722f}, {0.815f, 1.98f}, {2.575f, 0.877f, 1.111f}},
    {{0.023598f, 0.0f, 0.999722f}, {1.35416f, 0.289f}, {-2.835f, -0.877f, 1.238f}},
    {{0.023598f, 0.0f, 0.999722f}, {1.35416f, 1.98f}, {-2.835f, 0.877f, 1.238f}},
    {{-0.898134f, 0.0f, -0.439723f}, {1.47391f, 0.289f}, {-2.229f, -0.877f, 0.2f}},
    {{-0.898134f, 0.0f, -0.439723f}, {1.47391f, 1.98f}, {-2.229f, 0.877f, 0.2f}},
    {{0.0f, 0.0f, -1.0f}, {1.93809f, 0.289f}, {2.43f, -0.877f, 0.2f}},
    {{0.0f, 0.0f, -1.0f}, {1.93809f, 1.98f}, {2.43f, 0.877f, 0.2f}},
    {{0.991585f, 0.0f, -0.129459f}, {2.03f, 0.289f}, {2.575f, -0.877f, 1.111f}},
    {{0.991585f, 0.0f, -0.129459f}, {2.03f, 1.98f}, {2.575f, 0.877f, 1.111f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
};

} // namespace

std::span<const TankPrimitive> lowBodyPrimitives() { return kPrimitives; }

// The inner sides of the low-detail tracks cover those open ends: their profile encloses this one,
// reaching down to z 0 where the hull stops at 0.2.
void low_body() { emitTankPrimitives(kPrimitives, "geometry/models/tank/low_body"); }

} // namespace vorlak
