#pragma once

/// The commands of the game itself, which key bindings and the typed command line run: firing,
/// jumping, dropping a flag, identifying a target, respawning, self-destructing, pausing, chat,
/// screenshots, the sky clock, the observer camera, silencing, the quick administrator line, the
/// message panel, hunting and the autopilot.
///
/// Each command returns its output text, empty for none, and "usage: ..." for arguments it does
/// not take; one that acts on the user's tank does nothing while there is none.

#include <string>
#include <vector>

namespace vorlak {

/// Registers every client command in the command table.
void registerClientCommands();

/// Refreshes the observer's label from the camera's view and subject; unforced, it changes
/// nothing while the automatic subject stays the same.
void setRoamingLabel(bool force);

/// The handler of "roam", also used by the observer's keys.
std::string roamCommand(const std::vector<std::string>& arguments);

/// Locks onto, or names, the tank nearest the view's centre: the "identify" command's work.
void identifyOrLockOn();

} // namespace vorlak
