#pragma once

/// The UDP broadcast socket with which the server browser finds game servers on the local network.
///
/// The socket is bound to any address and a port that the system picks, may broadcast and never
/// blocks; the target it hands back is 255.255.255.255 at the discovery port. Replies come back on
/// the same socket from the servers' own addresses.

#include "network/Socket.h"

#include <optional>
#include <span>
#include <string_view>

namespace vorlak {

/// Opens the discovery socket for a port, or the port of a named "udp" service when the system
/// knows it. Fills the target; `kNoSocket` on failure, which is reported and leaves no socket open.
NetSocket openBroadcast(int port, std::optional<std::string_view> service, SocketAddress* target);
/// Multicast is not offered: always `kNoSocket`.
NetSocket openMulticast();
/// Closes the socket unless it is `kNoSocket` (then 0).
int closeBroadcast(NetSocket socket);
/// One datagram to the target: bytes sent or -1.
long sendBroadcast(NetSocket socket, std::span<const std::uint8_t> bytes, const SocketAddress& target);
/// One datagram: its length, 0 when nothing is waiting, -1 on any other error (reported under
/// "recvMulticast", a datagram longer than the buffer among them).
long recvMulticast(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* sender);

} // namespace vorlak
