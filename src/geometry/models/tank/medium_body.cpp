// The hull of the medium-detail tank.

#include "geometry/models/tank/TankModel.h"

namespace vorlak {

namespace {

// clang-format off
constexpr TankModelVertex kPrimitive0[] = {
    {{0.997647f, 0.0f, 0.0685668f}, {0.7f, 0.289f}, {2.61f, -0.877f, 0.408f}},
    {{0.997647f, 0.0f, 0.0685668f}, {0.7f, 2.23f}, {2.61f, 0.877f, 0.408f}},
    {{0.997647f, 0.0f, 0.0685668f}, {0.763493f, 0.289f}, {2.57f, -0.877f, 0.99f}},
    {{0.997647f, 0.0f, 0.0685668f}, {0.763493f, 2.23f}, {2.57f, 0.877f, 0.99f}},
    {{0.170314f, 0.0f, 0.98539f}, {0.852958f, 0.289f}, {1.76f, -0.877f, 1.13f}},
    {{0.170314f, 0.0f, 0.98539f}, {0.852958f, 2.23f}, {1.76f, 0.877f, 1.13f}},
    {{0.0235986f, 0.0f, 0.999722f}, {1.36028f, 0.289f}, {-2.9f, -0.877f, 1.24f}},
    {{0.0235986f, 0.0f, 0.999722f}, {1.36028f, 2.23f}, {-2.9f, 0.877f, 1.24f}},
    {{-0.975668f, 0.0f, -0.219251f}, {1.43971f, 0.289f}, {-2.74f, -0.877f, 0.528f}},
    {{-0.975668f, 0.0f, -0.219251f}, {1.43971f, 2.23f}, {-2.74f, 0.877f, 0.528f}},
    {{-0.281053f, 0.0f, -0.959692f}, {1.56672f, 0.289f}, {-1.62f, -0.877f, 0.2f}},
    {{-0.281053f, 0.0f, -0.959692f}, {1.56672f, 2.23f}, {-1.62f, 0.877f, 0.2f}},
    {{0.0f, 0.0f, -1.0f}, {1.94004f, 0.289f}, {1.81f, -0.877f, 0.2f}},
    {{0.0f, 0.0f, -1.0f}, {1.94004f, 2.23f}, {1.81f, 0.877f, 0.2f}},
    {{0.251634f, 0.0f, -0.967823f}, {2.03f, 0.289f}, {2.61f, -0.877f, 0.408f}},
    {{0.251634f, 0.0f, -0.967823f}, {2.03f, 2.23f}, {2.61f, 0.877f, 0.408f}},
};
// clang-format on

constexpr TankPrimitive kPrimitives[] = {
    {GL_TRIANGLE_STRIP, TankShading::Flat, true, kPrimitive0},
};

} // namespace

// Eight pairs make seven faces. The first two pairs share the front face's normal, and each later
// pair carries that of the face it ends: from (1.81, 0.2) to (2.61, 0.408) in x and z the normal
// is (0.208, -0.8) / 0.827 = (0.252, -0.968).
std::span<const TankPrimitive> mediumBodyPrimitives() { return kPrimitives; }

// Only the band is drawn. Its open ends at y 0.877 and -0.877 are covered by the inner sides of
// the medium-detail tracks, whose profile encloses the hull's and touches it at x -2.74, z 0.528.
// A hull point moved outside that profile would show the opening.
void medium_body() { emitTankPrimitives(kPrimitives, "geometry/models/tank/medium_body"); }

} // namespace vorlak
