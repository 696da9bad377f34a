#pragma once

/// The game's own timings, for measuring it from outside. When the environment variable
/// VORLAK_FRAME_TIMES names a file, every pass of the loop writes a line there: its whole time and
/// the part of it spent drawing the frame (scene, rendering and swap), in microseconds. The first
/// frame drawn after the user has entered the game (the world on the screen, the tank waiting for
/// its first spawn) also writes the steady clock's reading at its swap, in seconds, so that a
/// launcher reading the same clock knows the time from start to a joined, drawn game. Without the
/// variable nothing is kept and nothing is written.

namespace vorlak {

/// Starts the timings of one pass of the loop.
void beginPassTiming();
/// The drawing of the pass starts.
void beginDrawTiming();
/// The drawing of the pass has ended with its swap; joined says that the user had entered the
/// game.
void endDrawTiming(bool joined);
/// The pass has ended: writes its line. What is held goes to the file when a second or more has
/// passed since it last went, so the file is at most about a second behind the game.
void endPassTiming();
/// Writes out what is still held; the loop calls it as it ends.
void flushFrameTimings();

} // namespace vorlak
