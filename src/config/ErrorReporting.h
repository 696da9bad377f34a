#pragma once

/// How every part of the program reports problems.
///
/// reportError is for what the player should read: the English message is translated through the
/// current catalogue, its placeholders "{1}", "{2}" are filled, and the text goes to the installed
/// error callback (the message panel during play), else to the debugger output. Before start-up
/// has made a catalogue current nothing is reported at all. reportFatalError is for failures
/// that stop the program or come before any window: a modal box titled "Vorlak Error".
/// debugPrint is for developer diagnostics, formatted only at debug level 1 and above. All of
/// these are called on the main thread.

#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// Receives a finished message; the text lives only for the call.
using ErrorCallback = void(const char* message);

/// Installs a callback (null restores the debugger output) and returns the one it replaces.
ErrorCallback* setErrorCallback(ErrorCallback* callback);

/// Reports a message, with its placeholders filled from the parameters when there are any.
void reportError(std::string_view message, const std::vector<std::string>& parameters = {});

/// The longest text of a fatal-error box; longer text is cut.
inline constexpr std::size_t kFatalErrorTextLimit = 1023;

/// Formats printf-style and shows the text in a modal error box; returns when it is closed.
void reportFatalError(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

/// Raised by one for each -debug option; diagnostics print at 1 and above.
extern int debugLevel;

/// Developer diagnostics: formatted (at most 8191 characters) only at debug level 1 and above,
/// then handed to a sink that discards them.
void debugPrint(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

} // namespace vorlak
