// The socket calls that read the same on both systems, over the names of SocketSystem.h.

#include "SocketInternal.h"
#include "network/Socket.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vorlak {

using namespace socket_system;

// Each thread has its own copy, so a look-up that fails on one thread is not read as the last
// error of another.
thread_local int socket_system::pendingError = 0;

namespace {

// Every option set through here takes a plain int, so one helper serves them all. The cast to
// const char* suits Winsock's setsockopt, which declares the value that way; POSIX accepts it too.
// The result is setsockopt's own, 0 on success.
int optionOn(NetSocket socket, int level, int option, int value) {
    pendingError = 0;
    return setsockopt(handle(socket), level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

NetSocket openTcpSocket() {
    pendingError = 0;
    const Handle socket = ::socket(AF_INET, SOCK_STREAM, 0);
    return isValid(socket) ? static_cast<NetSocket>(socket) : kNoSocket;
}

NetSocket openUdpSocket() {
    pendingError = 0;
    const Handle socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    return isValid(socket) ? static_cast<NetSocket>(socket) : kNoSocket;
}

int setReuseAddress(NetSocket socket, bool on) {
    return optionOn(socket, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}
int setBroadcastAllowed(NetSocket socket, bool on) {
    return optionOn(socket, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}
int setNoDelay(NetSocket socket, int value) { return optionOn(socket, IPPROTO_TCP, TCP_NODELAY, value); }
int setMulticastTtl(NetSocket socket, int hops) {
    return optionOn(socket, IPPROTO_IP, IP_MULTICAST_TTL, hops);
}

// Port 0 lets the system pick a free port, which localAddressOf can then read back.
int bindSocket(NetSocket socket, const SocketAddress& local) {
    pendingError = 0;
    const sockaddr_in address = toSystem(local);
    return bind(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

std::optional<SocketAddress> localAddressOf(NetSocket socket) {
    pendingError = 0;
    sockaddr_in address{};
    // The call reads the room available from this length and writes the address size back, so it
    // has to be set beforehand.
    AddressLength length = sizeof address;
    if (getsockname(handle(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
    return fromSystem(address);
}

NetSocket openTcpListener(const SocketAddress& local) {
    const NetSocket socket = openTcpSocket();
    if (socket == kNoSocket) return kNoSocket;
    // The option takes effect when the address is bound, so it has to be set before bindSocket.
    if (kListenerReusesAddress) setReuseAddress(socket, true);
    // Either failure closes the socket here, so the caller owns a handle only when one is
    // returned. The 8 is the backlog, the hint for how many connections may queue before
    // acceptConnection takes them.
    if (bindSocket(socket, local) != 0 || listen(handle(socket), 8) != 0) {
        closeNetSocket(socket);
        return kNoSocket;
    }
    return socket;
}

NetSocket acceptConnection(NetSocket listener, SocketAddress* peer) {
    pendingError = 0;
    sockaddr_in address{};
    AddressLength length = sizeof address;
    const Handle accepted = accept(handle(listener), reinterpret_cast<sockaddr*>(&address), &length);
    if (!isValid(accepted)) return kNoSocket;
    // The peer is written only for an accepted connection; after a failure the caller's value is
    // unchanged.
    if (peer) *peer = fromSystem(address);
    return static_cast<NetSocket>(accepted);
}

// The socket must already be non-blocking, or connect itself waits for the outcome.
// connectIsPending looks at the error that connect has just left, so no other system call may come
// between the two.
ConnectStart startConnect(NetSocket socket, const SocketAddress& server) {
    pendingError = 0;
    const sockaddr_in address = toSystem(server);
    if (connect(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return ConnectStart::Connected;
    return connectIsPending() ? ConnectStart::InProgress : ConnectStart::Failed;
}

long sendDatagram(NetSocket socket, std::span<const std::uint8_t> bytes, const SocketAddress& to) {
    pendingError = 0;
    const sockaddr_in address = toSystem(to);
    const auto sent =
        sendto(handle(socket), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
               kSendFlags, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent < 0 ? -1 : static_cast<long>(sent);
}

std::uint32_t systemParseAddress(const std::string& text) { return inet_addr(text.c_str()); }

// Asks for IPv4 only, so the first result can be copied as a sockaddr_in; further addresses of the
// host are ignored. The error argument is written only on failure.
std::optional<NetAddress> lookUpHost(const std::string& name, int& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        error = resolverError(result);
        // The resolver returns its error instead of leaving it with the socket calls, so it is
        // stored for lastSocketError to find.
        pendingError = error;
        return std::nullopt;
    }
    sockaddr_in address{};
    // The copy has to be made before freeaddrinfo releases the list, and it is bounded by the
    // smaller of the two sizes.
    std::memcpy(&address, found->ai_addr, std::min<std::size_t>(sizeof address, found->ai_addrlen));
    freeaddrinfo(found);
    return NetAddress::fromRaw(address.sin_addr.s_addr);
}

std::optional<std::string> officialHostName(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    std::optional<std::string> official;
    // The string is copied out before the list that owns the name is freed. A result without a
    // name gives nothing.
    if (found->ai_canonname) official = found->ai_canonname;
    freeaddrinfo(found);
    return official;
}

std::optional<std::string> reverseLookUp(NetAddress address) {
    const sockaddr_in system = toSystem(SocketAddress{address, 0});
    std::array<char, NI_MAXHOST> host{};
    // NI_NAMEREQD makes an address without a host name fail; otherwise the call would return the
    // dotted address as if it were a name.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&system), sizeof system, host.data(),
                    static_cast<int>(host.size()), nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return std::string(host.data());
}

std::optional<std::string> localHostName() {
    // One byte less than the array is offered to gethostname, so the last one stays zero and ends
    // the string.
    std::array<char, 65> name{};
    if (gethostname(name.data(), static_cast<int>(name.size() - 1)) != 0) return std::nullopt;
    return std::string(name.data());
}

} // namespace vorlak
