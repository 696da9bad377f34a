#pragma once

/// The ways the system asks the program to quit, each taken as the quit command: the program
/// leaves the frame loop and ends through its normal exit, which writes the configuration. One
/// implementation per system.

namespace vorlak {

/// Routes the system's quit requests to the quit request of the frame loop until the exit has
/// saved: a request that comes while the exit saves (a second Ctrl-C, a hang-up) only asks again
/// for the exit under way, and does not cut the save short.
void installQuitSignals();

/// The exit has written the configuration. From here on a quit request ends the process the
/// system's own way, so a teardown that hangs can still be cut short; requests that the launcher
/// ignored stay ignored. A system that ends the process once a quit request is handled (a closing
/// console) waits until this is called, at most a few seconds.
void markExitSaved();

} // namespace vorlak
