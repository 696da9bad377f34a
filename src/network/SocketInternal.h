#pragma once

// What the two systems' socket code shares: the system's socket calls under one set of names
// (SocketSystem.h, from the folder of the system being built), address conversion and the error
// that the system does not record itself.

#include "SocketSystem.h"

#include <algorithm>
#include <chrono>

namespace vorlak::socket_system {

/// The failure of the last call that the system does not record itself; 0 for none. Every
/// socket call clears it first.
extern thread_local int pendingError;

inline sockaddr_in toSystem(const SocketAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    out.sin_addr.s_addr = address.address.raw();
    return out;
}

inline SocketAddress fromSystem(const sockaddr_in& address) {
    return SocketAddress{NetAddress::fromRaw(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

/// Milliseconds until the deadline, 0 once it has passed.
inline int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

} // namespace vorlak::socket_system
