#pragma once

// The BSD socket calls as Winsock spells them, for the socket code that both systems share.

#include "network/Socket.h"

// Winsock 2 must come before anything that pulls in the old Winsock header.
#include <winsock2.h>

#include <ws2tcpip.h>

namespace vorlak::socket_system {

using Handle = SOCKET;
using AddressLength = int;

inline Handle handle(NetSocket socket) { return static_cast<Handle>(socket); }
inline bool isValid(Handle handle) { return handle != INVALID_SOCKET; }
inline constexpr int kSendFlags = 0;
/// On Windows the option would let another program take the port that a listener holds.
inline constexpr bool kListenerReusesAddress = false;

/// A non-blocking connect that has started and not yet finished.
bool connectIsPending();
/// The resolver's failure in the Winsock numbering.
int resolverError(int result);

} // namespace vorlak::socket_system
