/*
 * Copies the sockets and their wanted events into a fresh WSAPoll list and returns its result
 * unchanged; SOCKET_ERROR is -1, so failures need no translation.
 */
#include "SocketWait.h"

#include <winsock2.h>

#include <vector>

namespace vorlak::vlks {

int waitForSockets(std::span<const SocketInterest> sockets, int timeoutMs) {
    std::vector<WSAPOLLFD> polled;
    polled.reserve(sockets.size());
    for (const auto& s : sockets) {
        WSAPOLLFD entry{};
        entry.fd = static_cast<SOCKET>(s.socket);
        entry.events = static_cast<SHORT>(POLLRDNORM | (s.writing ? POLLWRNORM : 0));
        polled.push_back(entry);
    }
    return WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), timeoutMs);
}

} // namespace vorlak::vlks
