#pragma once

/// The callsigns whose chat the user does not want to see; "*" stands for everybody.
///
/// A name is on the list at most once, so that unsilencing it once is enough.

#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

inline constexpr std::string_view kSilenceEverybody = "*";

bool isSilenced(const std::vector<std::string>& list, std::string_view name);
/// False when the name was already there.
bool addSilenced(std::vector<std::string>& list, std::string_view name);
/// False when the name was not there.
bool removeSilenced(std::vector<std::string>& list, std::string_view name);

/// What the silence prompt does with a name: silences or unsilences it, or everybody for "*",
/// and gives the message for the panel.
std::string toggleSilence(std::vector<std::string>& list, std::string_view name, bool playerExists);

} // namespace vorlak
