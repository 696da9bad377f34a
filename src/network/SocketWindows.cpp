/*
 * Does the program's socket work through Winsock: starting the library, changing modes, connecting
 * within a time limit, waiting and moving bytes. A NetworkStartup that succeeded has to stay alive
 * while sockets are in use. The socket operations clear the shared pendingError first, so that
 * after a failure lastSocketError falls through to Winsock's own error code. The waits build new
 * sets on each call, because select overwrites the sets with its answer.
 */
#include "SocketInternal.h"
#include "network/Socket.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace vorlak {

using socket_system::fromSystem;
using socket_system::handle;
using socket_system::pendingError;
using socket_system::remainingMs;
using socket_system::toSystem;

namespace {

// Splits milliseconds into whole seconds and the rest in microseconds: 1500 becomes 1 s and 500000
// us.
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

// Winsock reports a started connect as WSAEWOULDBLOCK. Ask right after the connect, before another
// call replaces the thread's last error.
bool socket_system::connectIsPending() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// A result of 0 still has to come out as a failure, so it becomes "host not found".
int socket_system::resolverError(int result) { return result != 0 ? result : WSAHOST_NOT_FOUND; }

NetworkStartup::NetworkStartup() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    // Set only on success, since each successful WSAStartup needs exactly one WSACleanup and a
    // failed one needs none.
    started_ = true;
    // The low byte holds the major version and the high byte the minor one: 0x0202 gives 2 and 2.
    major_ = LOBYTE(data.wVersion);
    minor_ = HIBYTE(data.wVersion);
}

NetworkStartup::~NetworkStartup() {
    if (started_) WSACleanup();
}

// A pendingError set by the shared code wins over Winsock's code, so an operation that left it
// standing would hide its own error.
int lastSocketError() { return pendingError != 0 ? pendingError : WSAGetLastError(); }

int closeNetSocket(NetSocket socket) {
    pendingError = 0;
    // Closing "no socket" counts as success, so callers need not check first.
    if (socket == kNoSocket) return 0;
    return closesocket(handle(socket));
}

int shutdownSocket(NetSocket socket) {
    pendingError = 0;
    return shutdown(handle(socket), SD_BOTH);
}

int setNonBlocking(NetSocket socket) { return setMode(socket, 1); }
int setBlocking(NetSocket socket) { return setMode(socket, 0); }

std::optional<int> tcpProtocolNumber() {
    const protoent* entry = getprotobyname("tcp");
    if (entry == nullptr) return std::nullopt;
    return entry->p_proto;
}

// Makes the socket non-blocking, starts the connect and lets select wait for the outcome. Past the
// first mode change, the socket is put back to blocking and the outcome is left as the last error,
// 0 on success.
bool connectWithin(NetSocket socket, const SocketAddress& server, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (setNonBlocking(socket) < 0) return false;
    const sockaddr_in address = toSystem(server);
    bool connected =
        connect(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    int error = connected ? 0 : WSAGetLastError();
    // Any other error is final and skips the wait.
    if (!connected && error == WSAEWOULDBLOCK) {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(handle(socket), &writable);
        // Winsock reports a failed connect in the exception set, not in the writable one, so
        // without this set a refusal would look like a timeout.
        FD_SET(handle(socket), &failed);
        // Only the time left until the deadline, as the connect call has used some of it.
        timeval wait = toTimeval(remainingMs(deadline));
        const int ready = select(0, nullptr, &writable, &failed, &wait);
        if (ready > 0 && FD_ISSET(handle(socket), &writable)) {
            connected = true;
            error = 0;
        } else if (ready > 0) {
            int length = sizeof error;
            // The reason for a failed connect is kept on the socket; select itself succeeded and
            // set no error.
            getsockopt(handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
        } else if (ready == 0) {
            error = WSAETIMEDOUT;
        } else {
            error = WSAGetLastError();
        }
    }
    setBlocking(socket);
    // Restoring the mode may change the last error, so the saved one is written back after it.
    WSASetLastError(error);
    return connected;
}

int waitSockets(std::span<SocketWait> sockets, long timeoutMicroseconds) {
    pendingError = 0;
    // A Winsock fd_set holds at most FD_SETSIZE sockets, and FD_SET silently drops those beyond
    // it.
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
    // 2500000 us becomes 2 s and 500000 us. A negative timeout passes a null pointer to select
    // below, which then waits without limit.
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
    // Counts the hits over all three sets, so a socket that is both readable and writable counts
    // twice.
    return ready;
}

// Returns 1 when readable, 0 on timeout and -1 on failure. A timeout of 0 only polls; a negative
// one waits without limit.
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

// May take fewer bytes than offered; the caller sends the rest.
long sendSome(NetSocket socket, std::span<const std::uint8_t> bytes) {
    pendingError = 0;
    const int sent =
        send(handle(socket), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    return sent == SOCKET_ERROR ? -1 : sent;
}

// On a stream, 0 for a non-empty buffer means that the peer has closed its sending side.
long receiveSome(NetSocket socket, std::span<std::uint8_t> buffer) {
    pendingError = 0;
    const int received =
        recv(handle(socket), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
    return received == SOCKET_ERROR ? -1 : received;
}

long receiveDatagram(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* from) {
    pendingError = 0;
    sockaddr_in address{};
    int length = sizeof address;
    const int received =
        recvfrom(handle(socket), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                 reinterpret_cast<sockaddr*>(&address), &length);
    // Winsock also fails a datagram larger than the buffer, with WSAEMSGSIZE. The sender is not
    // filled in then.
    if (received == SOCKET_ERROR) return -1;
    if (from) *from = fromSystem(address);
    return received;
}

std::optional<std::uint16_t> udpServicePort(const std::string& service) {
    const servent* entry = getservbyname(service.c_str(), "udp");
    if (entry == nullptr) return std::nullopt;
    // s_port is in network byte order, so it is swapped into host order.
    return ntohs(static_cast<u_short>(entry->s_port));
}

} // namespace vorlak
