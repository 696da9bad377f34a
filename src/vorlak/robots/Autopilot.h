#pragma once

/// The autopilot: with it switched on, the user's tank drives and fights by itself.
///
/// Once a frame the input driver asks it for a turn and a speed instead of reading the keys or
/// the mouse. On the way it may lock a target, fire, jump, and drop a useless flag. It decides in
/// a fixed order, each step overriding the earlier ones: back away from a building in the way;
/// hunt the nearest enemy or else wander; fire; look for a flag; steer toward the flag or the
/// enemy; dodge shots coming at the tank.

#include "base/Timestamp.h"
#include "base/Vec.h"

namespace vorlak {

class UserPlayer;

// Flat geometry: x and y only, z is ignored.

/// The unit vector from `from` toward `to`, z = 0.
Vec3 flatDirection(const Vec3& from, const Vec3& to);
float flatDistance(const Vec3& from, const Vec3& to);
float bearingTo(const Vec3& from, const Vec3& to);
/// b - a brought into [-pi, pi] by one turn at most.
float angleDifference(float a, float b);
/// The unsigned angle, 0 to pi, between the heading and the direction to the target.
float angleToTarget(const Vec3& position, float azimuth, const Vec3& target);
/// Whether an obstacle of the joined world stops a shot on the flat way from `from` to `to`.
bool isLineOfFireBlocked(const Vec3& from, const Vec3& to);

/// The turn (-1 right to 1 left) and speed (-0.5 to 1) of a tank on autopilot, at the frame's
/// time. The caller sets turn 0 and speed 1 before; what is not decided stays.
void computeAutopilotControls(UserPlayer& tank, float& turn, float& speed);
/// The same at a given frame time.
void computeAutopilotControlsAt(UserPlayer& tank, const Timestamp& frameTime, float& turn, float& speed);

} // namespace vorlak
