#include "network/Socket.h"

// Winsock 2 must come before anything that pulls in the old Winsock header.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace vorlak {

namespace {

// Calls whose failure Winsock does not record (a truncated datagram found by length) set this;
// every other call clears it.
thread_local int pendingError = 0;

SOCKET handle(NetSocket socket) { return static_cast<SOCKET>(socket); }

sockaddr_in toSystem(const SocketAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    out.sin_addr.s_addr = address.address.raw();
    return out;
}

SocketAddress fromSystem(const sockaddr_in& address) {
    return SocketAddress{NetAddress::fromRaw(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

int optionOn(NetSocket socket, int level, int option, int value) {
    pendingError = 0;
    return setsockopt(handle(socket), level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

timeval toTimeval(int ms) {
    timeval out{};
    out.tv_sec = ms / 1000;
    out.tv_usec = (ms % 1000) * 1000;
    return out;
}

int setMode(NetSocket socket, u_long nonBlocking) {
    pendingError = 0;
    return ioctlsocket(handle(socket), FIONBIO, &nonBlocking) == 0 ? 0 : -1;
}

} // namespace

NetworkStartup::NetworkStartup() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    started_ = true;
    major_ = LOBYTE(data.wVersion);
    minor_ = HIBYTE(data.wVersion);
}

NetworkStartup::~NetworkStartup() {
    if (started_) WSACleanup();
}

int lastSocketError() { return pendingError != 0 ? pendingError : WSAGetLastError(); }

NetSocket openTcpSocket() {
    pendingError = 0;
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<NetSocket>(socket);
}

NetSocket openUdpSocket() {
    pendingError = 0;
    const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<NetSocket>(socket);
}

int closeNetSocket(NetSocket socket) {
    pendingError = 0;
    if (socket == kNoSocket) return 0;
    return closesocket(handle(socket));
}

int shutdownSocket(NetSocket socket) {
    pendingError = 0;
    return shutdown(handle(socket), SD_BOTH);
}

int setNonBlocking(NetSocket socket) { return setMode(socket, 1); }
int setBlocking(NetSocket socket) { return setMode(socket, 0); }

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

std::optional<int> tcpProtocolNumber() {
    const protoent* entry = getprotobyname("tcp");
    if (entry == nullptr) return std::nullopt;
    return entry->p_proto;
}

int bindSocket(NetSocket socket, const SocketAddress& local) {
    pendingError = 0;
    const sockaddr_in address = toSystem(local);
    return bind(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

std::optional<SocketAddress> localAddressOf(NetSocket socket) {
    pendingError = 0;
    sockaddr_in address{};
    int length = sizeof address;
    if (getsockname(handle(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
    return fromSystem(address);
}

NetSocket openTcpListener(const SocketAddress& local) {
    const NetSocket socket = openTcpSocket();
    if (socket == kNoSocket) return kNoSocket;
    if (bindSocket(socket, local) != 0 || listen(handle(socket), 8) != 0) {
        closeNetSocket(socket);
        return kNoSocket;
    }
    return socket;
}

NetSocket acceptConnection(NetSocket listener, SocketAddress* peer) {
    pendingError = 0;
    sockaddr_in address{};
    int length = sizeof address;
    const SOCKET accepted = accept(handle(listener), reinterpret_cast<sockaddr*>(&address), &length);
    if (accepted == INVALID_SOCKET) return kNoSocket;
    if (peer) *peer = fromSystem(address);
    return static_cast<NetSocket>(accepted);
}

bool connectWithin(NetSocket socket, const SocketAddress& server, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (setNonBlocking(socket) < 0) return false;
    const sockaddr_in address = toSystem(server);
    bool connected =
        connect(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    int error = connected ? 0 : WSAGetLastError();
    if (!connected && error == WSAEWOULDBLOCK) {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(handle(socket), &writable);
        FD_SET(handle(socket), &failed);
        timeval wait = toTimeval(remainingMs(deadline));
        const int ready = select(0, nullptr, &writable, &failed, &wait);
        if (ready > 0 && FD_ISSET(handle(socket), &writable)) {
            connected = true;
            error = 0;
        } else if (ready > 0) {
            int length = sizeof error;
            getsockopt(handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
        } else if (ready == 0) {
            error = WSAETIMEDOUT;
        } else {
            error = WSAGetLastError();
        }
    }
    setBlocking(socket);
    WSASetLastError(error);
    return connected;
}

ConnectStart startConnect(NetSocket socket, const SocketAddress& server) {
    pendingError = 0;
    const sockaddr_in address = toSystem(server);
    if (connect(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return ConnectStart::Connected;
    return WSAGetLastError() == WSAEWOULDBLOCK ? ConnectStart::InProgress : ConnectStart::Failed;
}

int waitSockets(std::span<SocketWait> sockets, long timeoutMicroseconds) {
    pendingError = 0;
    if (sockets.size() > FD_SETSIZE) return -1;
    fd_set readable;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    for (const auto& entry : sockets) {
        if (entry.wantRead) FD_SET(handle(entry.socket), &readable);
        if (entry.wantWrite) FD_SET(handle(entry.socket), &writable);
        FD_SET(handle(entry.socket), &failed);
    }
    timeval wait{};
    wait.tv_sec = timeoutMicroseconds < 0 ? 0 : timeoutMicroseconds / 1000000;
    wait.tv_usec = timeoutMicroseconds < 0 ? 0 : timeoutMicroseconds % 1000000;
    const int ready = select(0, &readable, &writable, &failed, timeoutMicroseconds < 0 ? nullptr : &wait);
    if (ready == SOCKET_ERROR) return -1;
    for (auto& entry : sockets) {
        // A failed connect shows in the failure set; it counts as ready so that the next call
        // on the socket shows what happened.
        const bool trouble = FD_ISSET(handle(entry.socket), &failed) != 0;
        entry.readable = entry.wantRead && (FD_ISSET(handle(entry.socket), &readable) != 0 || trouble);
        entry.writable = entry.wantWrite && (FD_ISSET(handle(entry.socket), &writable) != 0 || trouble);
    }
    return ready;
}

int waitReadable(NetSocket socket, int timeoutMs) {
    pendingError = 0;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(handle(socket), &readable);
    timeval wait = toTimeval(timeoutMs < 0 ? 0 : timeoutMs);
    const int ready = select(0, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &wait);
    if (ready == SOCKET_ERROR) return -1;
    return ready > 0 ? 1 : 0;
}

long sendSome(NetSocket socket, std::span<const std::uint8_t> bytes) {
    pendingError = 0;
    const int sent =
        send(handle(socket), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    return sent == SOCKET_ERROR ? -1 : sent;
}

long receiveSome(NetSocket socket, std::span<std::uint8_t> buffer) {
    pendingError = 0;
    const int received =
        recv(handle(socket), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
    return received == SOCKET_ERROR ? -1 : received;
}

long sendDatagram(NetSocket socket, std::span<const std::uint8_t> bytes, const SocketAddress& to) {
    pendingError = 0;
    const sockaddr_in address = toSystem(to);
    const int sent =
        sendto(handle(socket), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent == SOCKET_ERROR ? -1 : sent;
}

long receiveDatagram(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* from) {
    pendingError = 0;
    sockaddr_in address{};
    int length = sizeof address;
    const int received =
        recvfrom(handle(socket), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                 reinterpret_cast<sockaddr*>(&address), &length);
    if (received == SOCKET_ERROR) return -1;
    if (from) *from = fromSystem(address);
    return received;
}

std::uint32_t systemParseAddress(const std::string& text) { return inet_addr(text.c_str()); }

std::optional<NetAddress> lookUpHost(const std::string& name, int& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        error = result != 0 ? result : WSAHOST_NOT_FOUND;
        pendingError = error;
        return std::nullopt;
    }
    sockaddr_in address{};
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
    if (found->ai_canonname) official = found->ai_canonname;
    freeaddrinfo(found);
    return official;
}

std::optional<std::string> reverseLookUp(NetAddress address) {
    const sockaddr_in system = toSystem(SocketAddress{address, 0});
    std::array<char, NI_MAXHOST> host{};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&system), sizeof system, host.data(),
                    static_cast<DWORD>(host.size()), nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return std::string(host.data());
}

std::optional<std::string> localHostName() {
    std::array<char, 65> name{};
    if (gethostname(name.data(), static_cast<int>(name.size() - 1)) != 0) return std::nullopt;
    return std::string(name.data());
}

std::optional<std::uint16_t> udpServicePort(const std::string& service) {
    const servent* entry = getservbyname(service.c_str(), "udp");
    if (entry == nullptr) return std::nullopt;
    return ntohs(static_cast<u_short>(entry->s_port));
}

} // namespace vorlak
