/*
 * Opens, uses and closes the UDP socket for local discovery. openBroadcast settles the port first,
 * so a bad one is reported before any socket exists, then configures the socket step by step,
 * closing it through failAndClose if a step fails. The caller keeps the returned socket and target
 * and passes them to sendBroadcast, then polls recvMulticast for replies.
 */
#include "network/Broadcast.h"

#include "config/ErrorReporting.h"
#include "network/SocketErrors.h"

#include <string>

namespace vorlak {

namespace {

NetSocket failAndClose(NetSocket socket, std::string_view context) {
    // Reported before closing, since the close could replace the last socket error.
    reportSocketError(context);
    closeNetSocket(socket);
    return kNoSocket;
}

} // namespace

NetSocket openBroadcast(int port, std::optional<std::string_view> service, SocketAddress* target) {
    if (target == nullptr) {
        reportError("openBroadcast: Must supply a return address structure!");
        return kNoSocket;
    }
    *target = SocketAddress{};
    // A known service overrides the port passed in. An unknown one falls back to that port when it
    // is positive, and is an error otherwise.
    if (service) {
        if (const auto servicePort = udpServicePort(std::string(*service))) {
            port = *servicePort;
        } else if (port <= 0) {
            reportError("openBroadcast: No udp service {1}", {std::string(*service)});
            return kNoSocket;
        }
    }
    // Must precede the 16-bit cast below, where 65537 would become port 1.
    if (port <= 0 || port > 0xFFFF) {
        reportError("openBroadcast: Invalid port {1}", {std::to_string(port)});
        return kNoSocket;
    }

    const NetSocket socket = openUdpSocket();
    if (socket == kNoSocket) {
        reportSocketError("openBroadcast: socket");
        return kNoSocket;
    }
    // Address reuse has to be set before the bind to affect it.
    if (setReuseAddress(socket, true) != 0)
        return failAndClose(socket, "openBroadcast: setsockopt SO_REUSEADDR");
    if (bindSocket(socket, SocketAddress{}) != 0) return failAndClose(socket, "openBroadcast: bind");
    if (setBroadcastAllowed(socket, true) != 0)
        return failAndClose(socket, "openBroadcast: setsockopt SO_BROADCAST");
    *target = SocketAddress{NetAddress::fromOctets(255, 255, 255, 255), static_cast<std::uint16_t>(port)};
    if (setNonBlocking(socket) < 0) return failAndClose(socket, "openBroadcast: setNonBlocking");
    return socket;
}

NetSocket openMulticast() { return kNoSocket; }

int closeBroadcast(NetSocket socket) {
    if (socket == kNoSocket) return 0;
    return closeNetSocket(socket);
}

long sendBroadcast(NetSocket socket, std::span<const std::uint8_t> bytes, const SocketAddress& target) {
    return sendDatagram(socket, bytes, target);
}

long recvMulticast(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* sender) {
    SocketAddress from;
    const long received = receiveDatagram(socket, buffer, &from);
    if (received < 0) {
        // An empty queue is the normal case when polling, so it gives 0 without a report and
        // leaves sender untouched.
        if (lastSocketError() == static_cast<int>(SocketError::WouldBlock)) return 0;
        reportSocketError("recvMulticast");
        return -1;
    }
    if (sender) *sender = from;
    return received;
}

} // namespace vorlak
