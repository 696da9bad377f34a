#pragma once

/// The commands of the game itself, which key bindings and the typed command line run.

namespace vorlak {

/// Registers every client command in the command table.
void registerClientCommands();
void unregisterClientCommands();

} // namespace vorlak
