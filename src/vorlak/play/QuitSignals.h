#pragma once

/// The ways the system asks the program to quit, each taken as the quit command: the program
/// leaves the frame loop and ends through its normal exit, which writes the configuration. One
/// implementation per system.

namespace vorlak {

/// Routes the system's quit requests to the quit request of the frame loop.
void installQuitSignals();

/// Gives the system's quit requests back their handling from before the install.
void removeQuitSignals();

} // namespace vorlak
