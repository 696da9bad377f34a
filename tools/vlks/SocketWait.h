#pragma once

/// Waits on many sockets at once, so that the server sleeps until one of them has something to
/// do. One implementation per system (SocketWaitPosix.cpp, SocketWaitWindows.cpp).

#include "network/Socket.h"

#include <span>

namespace vorlak::vlks {

struct SocketInterest {
    NetSocket socket = kNoSocket;
    /// Wake also when the socket can take more bytes.
    bool writing = false;
};

/// Waits until some socket can be read (or written, where asked) or the time runs out: the
/// number of sockets ready, 0 when none, -1 on an error.
int waitForSockets(std::span<const SocketInterest> sockets, int timeoutMs);

} // namespace vorlak::vlks
