#pragma once

/// The client's one loop during play. Each pass reads the network, takes the window's events,
/// advances time, the tanks, flags, shots and effects, draws the frame in the configured view
/// mode, feeds the sound, drives the user's tank and sends its state when the peers' prediction
/// of it has gone wrong.

#include <optional>

namespace vorlak {

/// Runs passes until the quit request is set.
void runFrameLoop();

/// Carried flags follow their carriers; every flag moves on by dt seconds.
void moveFlags(float dt);
/// Explosions move on by dt seconds; those at their end are deleted.
void advanceExplosions(float dt);

/// The game's time of day after a pass of dt seconds: it runs unless "fixedTime" holds it, and a
/// world that gives the time runs it always; otherwise the time keys move it by 50 x dt x adjust.
double advanceGameClock(double clock, float dt, bool fixedTime, bool worldGivesTime, float adjust);

/// Counts a pending pause or self-destruct down by dt. While it still runs, the whole seconds to
/// show when they changed (the integer part of the rest + 0.99); nothing otherwise.
std::optional<int> countDown(float& countdown, float dt);

} // namespace vorlak
