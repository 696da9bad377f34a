#pragma once

/// The nine commands of the command language itself: quit, help, print, set, unset, bind, unbind,
/// toggle and mult, and the process-wide quit request.
///
/// They change variables at AccessLevel::User, so variables the server locks are silently left
/// alone. The listing of "set" masks the values of stored passwords (names that hold "@").

#include <string>
#include <string_view>

namespace vorlak {

/// Adds the nine commands to the command table.
void registerBuiltinCommands();
void unregisterBuiltinCommands();

/// Asks the program to end; nothing takes the request back.
void requestQuit();
bool isQuitRequested();

/// Whether a variable holds a stored password: its name holds "@".
bool isPasswordVariable(std::string_view name);

/// What listings show in place of a stored password.
inline constexpr std::string_view kMaskedValue = "********";

} // namespace vorlak
