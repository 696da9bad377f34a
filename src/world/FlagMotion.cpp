#include "world/FlagMotion.h"

namespace vorlak {

namespace {

/// The height of the top of the movement, where a flag appears and leaves.
float warpHeight(const FlagRecord& flag, float gravity) {
    const float end = flag.flightEnd;
    return (gravity / 4.0f * end + flag.initialVelocity) * end / 2.0f;
}

/// The height on the parabola from the landing point at time t.
float fallingHeight(const FlagRecord& flag, float gravity, float t) {
    return flag.landingPosition.z + t * (flag.initialVelocity + t * gravity / 2.0f);
}

} // namespace

FlagAppearance advanceFlag(FlagRecord& flag, float dt, float gravity, float alpha) {
    FlagAppearance shown{alpha, std::nullopt};
    const FlagStatus status = flag.status;
    if (status != FlagStatus::InAir && status != FlagStatus::Coming && status != FlagStatus::Going)
        return shown;

    flag.flightTime += dt;
    const float t = flag.flightTime;
    const float end = flag.flightEnd;
    const Vec3& launch = flag.launchPosition;
    const Vec3& landing = flag.landingPosition;

    if (status == FlagStatus::InAir) {
        if (t >= end) {
            flag.status = FlagStatus::OnGround;
            flag.position = landing;
            return shown;
        }
        const float m = t / end;
        flag.position.x = (1.0f - m) * launch.x + m * landing.x;
        flag.position.y = (1.0f - m) * launch.y + m * landing.y;
        flag.position.z =
            t * (gravity / 2.0f * t + flag.initialVelocity) + ((1.0f - m) * launch.z + m * landing.z);
        return shown;
    }

    if (status == FlagStatus::Coming) {
        if (t >= end) {
            flag.status = FlagStatus::OnGround;
            flag.position.z = 0.0f;
            shown.alpha = 1.0f;
            return shown;
        }
        if (end / 2.0f > t) {
            // The first half: it fades in above the landing point while the warp grows and
            // shrinks again.
            flag.position.z = warpHeight(flag, gravity) + landing.z;
            const float quarter = end / 4.0f;
            if (quarter > t) {
                shown.alpha = t / quarter;
                shown.warpSize = shown.alpha;
            } else {
                shown.warpSize = 1.0f - (t - quarter) / quarter;
                shown.alpha = 1.0f;
            }
        } else {
            flag.position.z = fallingHeight(flag, gravity, t);
            shown.alpha = 1.0f;
        }
        return shown;
    }

    // Leaving: it rises first, then fades out at the top while the warp grows and shrinks.
    if (t >= end) {
        flag.status = FlagStatus::NoFlag;
        return shown;
    }
    if (t < end / 2.0f) {
        flag.position.z = fallingHeight(flag, gravity, t);
        shown.alpha = 1.0f;
    } else {
        flag.position.z = warpHeight(flag, gravity) + landing.z;
        if (t < 0.75f * end) {
            shown.warpSize = 1.0f - (0.75f * end - t) / (0.25f * end);
            shown.alpha = 1.0f;
        } else {
            shown.alpha = (end - t) / (0.25f * end);
            shown.warpSize = shown.alpha;
        }
    }
    return shown;
}

Vec3 flagWarpPosition(const FlagRecord& flag, float gravity) {
    return Vec3(flag.position.x, flag.position.y, warpHeight(flag, gravity) + flag.position.z);
}

bool showsFlagWarp(const FlagRecord& flag) {
    return (flag.status == FlagStatus::Coming && flag.flightEnd / 2.0f > flag.flightTime) ||
           (flag.status == FlagStatus::Going && flag.flightTime >= flag.flightEnd / 2.0f);
}

} // namespace vorlak
