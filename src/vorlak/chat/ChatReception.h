#pragma once

/// The chat messages the server relays: who may see them, the answers to version queries, the
/// automatic identification with a stored password, and the coloured lines they become in the
/// message panel and on the heads-up display.

#include "base/WireReader.h"

#include <string>
#include <string_view>

namespace vorlak {

/// Handles the payload of one "mg" message.
void handleChatMessage(WireReader in);

/// What a shown chat line is made of.
struct ChatLineParts {
    std::string_view senderName;
    std::string_view recipientName;
    /// The colour escape of the sender's team.
    std::string_view senderColor;
    /// The escape that marks a private message ("killerhighlight"), or empty.
    std::string_view highlight;
    /// The text, cleaned and translated.
    std::string_view text;
    /// Sent to one player, rather than to a team or everybody.
    bool isPrivate = false;
    /// Sent to a team's channel.
    bool toTeam = false;
    /// Sent by the user.
    bool fromUser = false;
    /// Sent by the user to the user.
    bool toSelf = false;
};

/// "[bob->]" and "[->bob]" for private messages, "[Team] bob: " for a team's, "bob: " for all.
std::string composeChatLine(const ChatLineParts& parts);

/// The name of the configuration variables that may hold the user's password for a server:
/// "callsign@server:port", then "callsign@server".
std::string passwordVariableWithPort(std::string_view callsign, std::string_view server, int port);
std::string passwordVariable(std::string_view callsign, std::string_view server);

} // namespace vorlak
