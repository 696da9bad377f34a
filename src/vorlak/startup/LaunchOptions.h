#pragma once

/// The player's start-up choices: callsign, e-mail text, team, server and port, list server.
///
/// Start-up fills one record from the saved settings and the command line; the playing start
/// copies it, and the menus and the join code read and change that copy. Texts keep the lengths
/// that the join message carries, so a longer text is cut where it is stored.

#include "world/Team.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlak {

/// The list server the browser asks when nothing else is configured.
inline constexpr std::string_view kDefaultListServerURL = "http://localhost/db/";
/// The game port a server listens on unless told otherwise.
inline constexpr int kDefaultServerPort = 5154;

inline constexpr std::size_t kMaxCallsignLength = 31;
inline constexpr std::size_t kMaxEmailLength = 127;
inline constexpr std::size_t kMaxServerNameLength = 79;

struct LaunchOptions {
    bool hasConfiguration = false; ///< the configuration file was read at start-up
    bool autoConnect = false;      ///< a server was named on the command line: join it at once
    std::string serverName;        ///< at most kMaxServerNameLength characters
    int serverPort = kDefaultServerPort;
    bool useUDP = false;
    TeamId team = TeamId::AutomaticTeam;
    std::string callsign;          ///< at most kMaxCallsignLength characters
    std::string email = "default"; ///< at most kMaxEmailLength characters; "default" is built at join
    std::string listServerURL{kDefaultListServerURL};

    void setCallsign(std::string_view text) { callsign = text.substr(0, kMaxCallsignLength); }
    void setEmail(std::string_view text) { email = text.substr(0, kMaxEmailLength); }
    void setServerName(std::string_view text) { serverName = text.substr(0, kMaxServerNameLength); }
};

/// The playing copy of the launch options, which the menus and the join code change.
LaunchOptions& currentLaunchOptions();

} // namespace vorlak
