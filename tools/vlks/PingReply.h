#pragma once

/// The server's answer to a ping request from the local network: what kind of game it runs and
/// how many players each team holds, as the server browser shows it.

#include "network/NetAddress.h"

#include <array>
#include <cstdint>

namespace vorlak::vlks {

/// The code of a ping request datagram.
inline constexpr std::uint16_t kPingRequestCode = 0x0404;

struct ServerFacts {
    std::uint16_t gameStyle = 0;
    std::uint16_t maxShots = 1;
    std::uint16_t badFlagWins = 0;
    /// Tenths of a second.
    std::uint16_t badFlagTime = 0;
    std::uint16_t maxPlayerScore = 0;
    std::uint16_t maxTeamScore = 0;
    std::uint16_t maxTime = 0;
    std::uint8_t maxPlayers = 1;
    /// Rogue, red, green, blue, purple, observer.
    std::array<std::uint8_t, 6> counts{};
    std::array<std::uint8_t, 6> maxima{};
    NetAddress address;
    /// Host order.
    std::uint16_t port = 0;
};

/// The 60-byte reply datagram.
std::array<std::uint8_t, 60> packPingReply(const ServerFacts& facts);

} // namespace vorlak::vlks
