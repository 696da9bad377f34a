/*
 * Steps flags through appearing, flying and leaving, and checks place, opacity and warp size at
 * chosen moments. advanceFlag() adds the time step to the record's flightTime, moves the flag and
 * changes its status once flightEnd is reached. The opacity is not kept in the record: the caller
 * passes in the last one and gets the next, so the calls in a test build on each other.
 */
#include "world/FlagMotion.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

constexpr float kGravity = -9.8f;

// Launch and landing differ on all three axes, so a mix-up of the two shows in the position.
FlagRecord moving(FlagStatus status, float end, float velocity) {
    FlagRecord flag;
    flag.kind = &Flags::HighSpeed;
    flag.status = status;
    flag.position = Vec3(10, 20, 0);
    flag.launchPosition = Vec3(0, 0, 2);
    flag.landingPosition = Vec3(10, 20, 0);
    flag.flightEnd = end;
    flag.initialVelocity = velocity;
    return flag;
}

// With an end of 2 and a speed of 9.8, the top is at half time: 1 * (9.8 - 4.9) = 4.9. The flag
// waits there for the first half while the warp grows for a quarter and shrinks for a quarter,
// then falls.
TEST(FlagMotion, AppearingFlagFadesInOverAQuarterAndLandsAtGroundLevel) {
    // Falling from the top of the parabola back to the landing point at the end.
    FlagRecord flag = moving(FlagStatus::Coming, 2.0f, 9.8f);
    const float top = flagWarpPosition(flag, kGravity).z;
    EXPECT_FLOAT_EQ(top, 4.9f);

    FlagAppearance shown = advanceFlag(flag, 0.25f, kGravity, 0.0f);
    EXPECT_EQ(shown.alpha, 0.5f);
    EXPECT_EQ(shown.warpSize, 0.5f);
    EXPECT_FLOAT_EQ(flag.position.z, 4.9f);
    EXPECT_TRUE(showsFlagWarp(flag));

    shown = advanceFlag(flag, 0.25f, kGravity, shown.alpha);
    EXPECT_EQ(shown.alpha, 1.0f); // full opacity at a quarter of the time
    EXPECT_EQ(shown.warpSize, 1.0f);
    shown = advanceFlag(flag, 0.25f, kGravity, shown.alpha);
    EXPECT_EQ(shown.warpSize, 0.5f);

    shown = advanceFlag(flag, 0.75f, kGravity, shown.alpha); // t = 1.5, second half
    EXPECT_FALSE(shown.warpSize);
    EXPECT_FALSE(showsFlagWarp(flag));
    EXPECT_FLOAT_EQ(flag.position.z, 1.5f * (9.8f - 1.5f * 4.9f));

    // A wrong height is put in on purpose. Landing must set z itself, not keep whatever the last
    // step left.
    flag.position.z = 3.0f;
    shown = advanceFlag(flag, 1.0f, kGravity, shown.alpha);
    EXPECT_EQ(flag.status, FlagStatus::OnGround);
    EXPECT_EQ(flag.position, Vec3(10, 20, 0));
    EXPECT_EQ(shown.alpha, 1.0f);
}

TEST(FlagMotion, FlightRunsFromLaunchToLandingAlongAParabola) {
    FlagRecord flag = moving(FlagStatus::InAir, 2.0f, 9.8f);
    advanceFlag(flag, 1.0f, kGravity, 1.0f);
    EXPECT_FLOAT_EQ(flag.position.x, 5.0f);
    EXPECT_FLOAT_EQ(flag.position.y, 10.0f);
    // The parabola gives 4.9 at t = 1. The 1.0 added is halfway down the straight line from launch
    // height 2 to landing height 0.
    EXPECT_FLOAT_EQ(flag.position.z, 1.0f * (-4.9f + 9.8f) + 1.0f);
    advanceFlag(flag, 1.0f, kGravity, 1.0f);
    EXPECT_EQ(flag.status, FlagStatus::OnGround);
    EXPECT_EQ(flag.position, flag.landingPosition);
}

// Each quarter lasts 1 here. Nothing shows for two quarters, the warp grows in the third, and in
// the last the warp and the flag's opacity go down together.
TEST(FlagMotion, LeavingFlagRisesThenFadesOutAndIsGone) {
    FlagRecord flag = moving(FlagStatus::Going, 4.0f, 4.9f);
    FlagAppearance shown = advanceFlag(flag, 1.0f, kGravity, 1.0f);
    EXPECT_FALSE(shown.warpSize);
    EXPECT_FALSE(showsFlagWarp(flag));
    shown = advanceFlag(flag, 1.5f, kGravity, 1.0f); // 2.5 of 4
    EXPECT_EQ(shown.warpSize, 0.5f);
    EXPECT_EQ(shown.alpha, 1.0f);
    EXPECT_TRUE(showsFlagWarp(flag));
    shown = advanceFlag(flag, 1.0f, kGravity, 1.0f); // 3.5 of 4
    EXPECT_EQ(shown.alpha, 0.5f);
    EXPECT_EQ(shown.warpSize, 0.5f);
    advanceFlag(flag, 0.5f, kGravity, shown.alpha);
    EXPECT_EQ(flag.status, FlagStatus::NoFlag);

    // A flag that is not moving keeps its clock, place and opacity.
    FlagRecord still = moving(FlagStatus::OnGround, 4.0f, 4.9f);
    EXPECT_EQ(advanceFlag(still, 1.0f, kGravity, 0.25f).alpha, 0.25f);
    EXPECT_EQ(still.flightTime, 0.0f);
}

} // namespace
} // namespace vorlak
