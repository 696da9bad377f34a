#pragma once

/// The quick administrator line's modes: what each prompts for, whether the user types a text,
/// and the server command it sends, with or without a chosen player.
///
/// Administrators walk all 34 modes; other players the seven that every player may use. A
/// callsign always travels in double quotes with its backslashes and quotes escaped, so that no
/// player's name can end the quoted word and add words of its own to the command.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlak {

inline constexpr int kServerCommandModes = 34;
/// The modes open to every player, in the order the arrow keys walk them.
inline constexpr std::array<int, 7> kPlayerServerCommandModes{18, 17, 16, 19, 33, 25, 26};
/// The mode an ordinary player starts in.
inline constexpr int kFirstPlayerServerCommandMode = 18;

/// The callsign in double quotes, each backslash doubled and each double quote escaped.
std::string quoteCallsign(std::string_view callsign);

/// The prompt of a mode, given the chosen player's callsign or null; nothing where the mode keeps
/// the prompt that was shown (the ban modes with a chosen player).
std::optional<std::string> serverCommandPrompt(int mode, const std::string* callsign);
/// Whether the user types a text in this mode.
bool serverCommandTakesText(int mode, const std::string* callsign);
/// The command sent; empty when the mode sends nothing.
std::string serverCommandText(int mode, std::string_view text, const std::string* callsign);
/// The typed text of this mode is a password: it is masked while typed and never echoed.
bool serverCommandTakesPassword(int mode);
/// The mode one arrow step down (or up) from this one.
int stepServerCommandMode(int mode, bool admin, bool down, bool playerChosen);
/// Whether every player may use the mode.
bool isPlayerServerCommandMode(int mode);

/// The ban mask of a dotted IPv4 address for the ban modes 1 to 4: the whole address, then with
/// the last one, two or three parts replaced by "*"; empty for another mode or address.
std::string makeBanMask(int mode, std::string_view address);

} // namespace vorlak
