#pragma once

/// How a flag moves between the server's reports: its flight after a drop or a throw, and the
/// warp effect while it appears on the ground or leaves it.
///
/// The server sends the start of each movement in the flag record; every client then runs it
/// forward frame by frame. Heights follow the same parabola under `_gravity` on every client.

#include "world/FlagKind.h"

#include <optional>

namespace vorlak {

/// What a flag's drawing shows after a step: its opacity and, while the warp effect runs, the
/// effect's size 0..1.
struct FlagAppearance {
    float alpha = 1.0f;
    std::optional<float> warpSize;
};

/// Advances a flying, appearing or leaving flag by dt seconds: its clock, its position and, at
/// the end, its status. Alpha is the opacity it was drawn with; other statuses keep it.
FlagAppearance advanceFlag(FlagRecord& flag, float dt, float gravity, float alpha);

/// Where the warp effect of an appearing or leaving flag stands: above the flag at the top of
/// its movement.
Vec3 flagWarpPosition(const FlagRecord& flag, float gravity);

/// True while the warp effect is visible: the first half of appearing, the second half of
/// leaving.
bool showsFlagWarp(const FlagRecord& flag);

} // namespace vorlak
