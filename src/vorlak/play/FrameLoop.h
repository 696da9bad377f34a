#pragma once

/// The client's one loop during play. Each pass reads the network, takes the window's events,
/// advances time, the tanks, flags, shots and effects, draws the frame in the configured view
/// mode, feeds the sound, drives the user's tank and sends its state when the peers' prediction
/// of it has gone wrong.
///
/// A pass is the game's steps, which need no window, drawing or sound, with the window's steps
/// in their places among them. GamePass runs the game's steps, so that a pass can also run
/// without a window, as the game's fuzz target runs it.

#include <cstdint>
#include <optional>

namespace vorlak {

class UserPlayer;

/// Runs passes until the quit request is set.
void runFrameLoop();

/// The steps of a pass that need the window, the drawing or the sound. These do nothing, which
/// makes a pass without a window; the loop's own do the work.
class WindowSteps {
public:
    virtual ~WindowSteps() = default;
    /// Lets the window's system handle what it has queued; a pass offers it between its steps.
    virtual void yieldToSystem() {}
    /// Takes the window's events: keys, mouse, focus and size, and the request to close.
    virtual void takeWindowEvents() {}
    /// Counts down the trial of a new video format and goes back to the old format at its end.
    virtual void runVideoTrial(float /*dt*/) {}
    /// Draws the frame, or rests while the window is minimised, and feeds the sound.
    virtual void presentFrame(float /*dt*/) {}
};

/// The game's steps of the loop's passes, in their order, and what a pass keeps for the next.
class GamePass {
public:
    /// One pass of dt seconds with the window's steps in their places. False once the quit
    /// request ends it in the middle.
    bool run(float dt, WindowSteps& window);
    /// One pass of dt seconds without a window: the variables' cache and the frame's tick are
    /// brought up to date as the loop does before a pass, then the game's steps run.
    bool runWithoutWindow(float dt);

private:
    void sendUserTankState();

    /// The order counter of the user's tank's last sent state, and which tank it counts for.
    const UserPlayer* sentTank = nullptr;
    std::int32_t sentOrder = 0;
};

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
