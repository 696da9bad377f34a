#pragma once

// The BSD socket calls as Linux spells them, for the socket code that both systems share.

#include "network/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorlak::socket_system {

using Handle = int;
using AddressLength = socklen_t;

inline Handle handle(NetSocket socket) { return static_cast<Handle>(socket); }
inline bool isValid(Handle handle) { return handle >= 0; }
/// A send never raises a signal when the peer has gone.
inline constexpr int kSendFlags = MSG_NOSIGNAL;
/// A listener may take a port whose old connections are still winding down.
inline constexpr bool kListenerReusesAddress = true;

/// A non-blocking connect that has started and not yet finished.
bool connectIsPending();
/// The resolver's failure in the Winsock numbering.
int resolverError(int result);

} // namespace vorlak::socket_system
