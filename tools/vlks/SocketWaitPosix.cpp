/*
 * Builds a fresh poll() list on each call and returns poll()'s result unchanged, so a wait that a
 * signal interrupts also gives -1.
 */
#include "SocketWait.h"

#include <poll.h>

#include <vector>

namespace vorlak::vlks {

int waitForSockets(std::span<const SocketInterest> sockets, int timeoutMs) {
    std::vector<pollfd> polled;
    polled.reserve(sockets.size());
    for (const auto& s : sockets)
        polled.push_back(
            {static_cast<int>(s.socket), static_cast<short>(POLLIN | (s.writing ? POLLOUT : 0)), 0});
    return poll(polled.data(), static_cast<nfds_t>(polled.size()), timeoutMs);
}

} // namespace vorlak::vlks
