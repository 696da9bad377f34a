#pragma once

/// The client's one loop during play. Each pass reads the network, takes the window's events,
/// advances time, the tanks, flags, shots and effects, draws the frame in the configured view
/// mode, feeds the sound, drives the user's tank and sends its state when the peers' prediction
/// of it has gone wrong.

namespace vorlak {

class SceneIndex;

/// Runs passes until the quit request is set.
void runFrameLoop();

/// Carried flags follow their carriers; every flag moves on by dt seconds.
void moveFlags(float dt);
/// Explosions move on by dt seconds; those at their end are deleted.
void advanceExplosions(float dt);
/// Every explosion into this frame's scene.
void queueExplosions(SceneIndex& scene);
/// Draws the top menu over the 3-D view while one is open.
void renderMenus();
/// "displayZoom" as a whole number within 1 and 8; 1 when it is unset or no number.
int getZoomFactor();

} // namespace vorlak
