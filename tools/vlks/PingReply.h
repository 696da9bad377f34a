#pragma once

/// The server's answer to a ping request from the local network: what kind of game it runs and
/// how many players each team holds, as the server browser shows it.

#include "network/ServerPingInfo.h"

#include <array>
#include <cstdint>

namespace vorlak::vlks {

/// The reply datagram: its header, then the record's body under this server's version.
std::array<std::uint8_t, ServerPingInfo::kImageSize> packPingReply(const ServerPingInfo& info);

} // namespace vorlak::vlks
