/*
 * Implements the socket calls that need Linux-specific code: closing, blocking mode, timed
 * connects, waits, stream transfer and datagram receipt. Failures stay in errno, except for those
 * that the system does not record, which go to the thread's pendingError; lastSocketError combines
 * the two and translates to Winsock numbers. Since a later call may overwrite either, a caller has
 * to read the error directly after the failure. Waits with a deadline recompute the time left
 * after a signal.
 */
#include "SocketInternal.h"
#include "network/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace vorlak {

using socket_system::fromSystem;
using socket_system::pendingError;
using socket_system::remainingMs;
using socket_system::toSystem;

namespace {

// Linux errno values and their Winsock numbers, so that one error table serves both systems.
constexpr std::array kErrnoToWinsock{
    std::pair{EINTR, 10004},
    std::pair{EBADF, 10009},
    std::pair{EACCES, 10013},
    std::pair{EFAULT, 10014},
    std::pair{EINVAL, 10022},
    std::pair{EMFILE, 10024},
    std::pair{EWOULDBLOCK, 10035},
    std::pair{EINPROGRESS, 10036},
    std::pair{EALREADY, 10037},
    std::pair{ENOTSOCK, 10038},
    std::pair{EDESTADDRREQ, 10039},
    std::pair{EMSGSIZE, 10040},
    std::pair{EPROTOTYPE, 10041},
    std::pair{ENOPROTOOPT, 10042},
    std::pair{EPROTONOSUPPORT, 10043},
    std::pair{ESOCKTNOSUPPORT, 10044},
    std::pair{EOPNOTSUPP, 10045},
    std::pair{EPFNOSUPPORT, 10046},
    std::pair{EAFNOSUPPORT, 10047},
    std::pair{EADDRINUSE, 10048},
    std::pair{EADDRNOTAVAIL, 10049},
    std::pair{ENETDOWN, 10050},
    std::pair{ENETUNREACH, 10051},
    std::pair{ENETRESET, 10052},
    std::pair{ECONNABORTED, 10053},
    std::pair{ECONNRESET, 10054},
    // A stream whose peer has gone away: Winsock reports the same case as a reset.
    std::pair{EPIPE, 10054},
    std::pair{ENOBUFS, 10055},
    std::pair{EISCONN, 10056},
    std::pair{ENOTCONN, 10057},
    std::pair{ESHUTDOWN, 10058},
    std::pair{ETOOMANYREFS, 10059},
    std::pair{ETIMEDOUT, 10060},
    std::pair{ECONNREFUSED, 10061},
    std::pair{ELOOP, 10062},
    std::pair{ENAMETOOLONG, 10063},
    std::pair{EHOSTDOWN, 10064},
    std::pair{EHOSTUNREACH, 10065},
};

int fd(NetSocket socket) { return socket_system::handle(socket); }

// Maps the resolver's own codes, which are separate from errno, to the Winsock numbers in the
// error table.
int resolverErrorCode(int code) {
    switch (code) {
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
#ifdef EAI_NODATA
    // Not every C library defines this code, hence the guard; without it the value falls to the
    // default, 11003.
    case EAI_NODATA:
        return 11004;
#endif
    default:
        return 11003;
    }
}

} // namespace

// Valid only directly after a failed connect, because it reads errno.
bool socket_system::connectIsPending() { return errno == EINPROGRESS; }

int socket_system::resolverError(int result) {
    // EAI_SYSTEM means that the real cause is in errno, so it goes through the errno table and not
    // the resolver's.
    return result == EAI_SYSTEM ? lastSocketError() : resolverErrorCode(result);
}

// There is no library to start here, so the fixed version 2.2 lets callers check the same values
// on both systems.
NetworkStartup::NetworkStartup() : started_(true), major_(2), minor_(2) {}
NetworkStartup::~NetworkStartup() = default;

// Meaningful only after a failure, since a successful call does not reset errno. Reading the error
// does not clear it.
int lastSocketError() {
    // A pending error comes first because errno was not set for that failure and may hold an older
    // one.
    if (pendingError != 0) return pendingError;
    const int code = errno;
    // The first matching row wins. On Linux EAGAIN has the same value as EWOULDBLOCK, so one row
    // turns both into 10035.
    for (const auto& [number, winsock] : kErrnoToWinsock)
        if (number == code) return winsock;
    return code;
}

int closeNetSocket(NetSocket socket) {
    pendingError = 0;
    // Closing "no socket" succeeds, so cleanup code need not test for it. The handle is passed by
    // value, so the caller must forget it after closing: the system may give the same number to a
    // new socket.
    if (socket == kNoSocket) return 0;
    return close(fd(socket));
}

// The descriptor stays open after this and still has to go to closeNetSocket.
int shutdownSocket(NetSocket socket) {
    pendingError = 0;
    return shutdown(fd(socket), SHUT_RDWR);
}

int setNonBlocking(NetSocket socket) {
    pendingError = 0;
    // The current flags are read first so that the others survive; setBlocking does the same in
    // reverse.
    const int flags = fcntl(fd(socket), F_GETFL, 0);
    if (flags < 0) return -1;
    return fcntl(fd(socket), F_SETFL, flags | O_NONBLOCK);
}

int setBlocking(NetSocket socket) {
    pendingError = 0;
    const int flags = fcntl(fd(socket), F_GETFL, 0);
    if (flags < 0) return -1;
    return fcntl(fd(socket), F_SETFL, flags & ~O_NONBLOCK);
}

std::optional<int> tcpProtocolNumber() {
    protoent entry{};
    protoent* found = nullptr;
    std::array<char, 1024> storage{};
    // The call returns 0 even when the entry does not exist, so the pointer has to be tested as
    // well. The entry's strings live in the local storage; only the number leaves the function.
    if (getprotobyname_r("tcp", &entry, storage.data(), storage.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    return found->p_proto;
}

// Starts the connect in non-blocking mode, polls until the deadline, then asks the socket for the
// outcome. With a time of 0 or less the poll only checks once, so an attempt still under way
// counts as timed out.
bool connectWithin(NetSocket socket, const SocketAddress& server, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (setNonBlocking(socket) < 0) return false;
    const sockaddr_in address = toSystem(server);
    bool connected = connect(fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd entry{fd(socket), POLLOUT, 0};
        int ready = 0;
        do {
            ready = poll(&entry, 1, remainingMs(deadline));
        } while (ready < 0 && errno == EINTR);
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            // Readiness only means that the attempt has ended, a refused one included; SO_ERROR
            // tells which. A refusal puts ECONNREFUSED in error, the next line copies it to errno,
            // and lastSocketError then gives 10061.
            connected = getsockopt(fd(socket), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            if (error != 0) errno = error;
        } else if (ready == 0) {
            // An expired poll returns 0 without setting errno, so the time-out is recorded by hand
            // and reads as 10060.
            errno = ETIMEDOUT;
        }
    }
    // Restoring blocking mode makes system calls that may change errno, so the connect's error is
    // kept across them.
    const int savedErrno = errno;
    setBlocking(socket);
    errno = savedErrno;
    return connected;
}

int waitSockets(std::span<SocketWait> sockets, long timeoutMicroseconds) {
    pendingError = 0;
    std::array<pollfd, 64> entries{};
    // The poll entries are a fixed array, so more than 64 sockets are refused before any wait.
    if (sockets.size() > entries.size()) return -1;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        entries[i].fd = fd(sockets[i].socket);
        entries[i].events =
            static_cast<short>((sockets[i].wantRead ? POLLIN : 0) | (sockets[i].wantWrite ? POLLOUT : 0));
    }
    // Splits microseconds into seconds and nanoseconds: 1500000 becomes 1 s and 500000000 ns. For
    // a negative time the value is unused, as a null pointer makes ppoll wait without limit.
    timespec wait{timeoutMicroseconds / 1000000, (timeoutMicroseconds % 1000000) * 1000};
    int ready = 0;
    do {
        ready = ppoll(entries.data(), sockets.size(), timeoutMicroseconds < 0 ? nullptr : &wait, nullptr);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return -1;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        // A failed or closed socket counts as ready, so that its next call shows what happened.
        const short trouble = POLLERR | POLLHUP | POLLNVAL;
        // Both marks are rewritten for every socket, so the array can be reused for the next wait;
        // after an error they keep their old values. The returned count is of sockets, not marks:
        // one that is both readable and writable counts once.
        sockets[i].readable = sockets[i].wantRead && (entries[i].revents & (POLLIN | trouble)) != 0;
        sockets[i].writable = sockets[i].wantWrite && (entries[i].revents & (POLLOUT | trouble)) != 0;
    }
    return ready;
}

int waitReadable(NetSocket socket, int timeoutMs) {
    pendingError = 0;
    const bool unlimited = timeoutMs < 0;
    // The deadline is fixed once, so signals that interrupt the poll do not lengthen the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited ? 0 : timeoutMs);
    pollfd entry{fd(socket), POLLIN, 0};
    for (;;) {
        const int ready = poll(&entry, 1, unlimited ? -1 : remainingMs(deadline));
        // A hang-up or socket error also gives 1, and the next receive then shows which it was.
        if (ready >= 0) return ready > 0 ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

long sendSome(NetSocket socket, std::span<const std::uint8_t> bytes) {
    pendingError = 0;
    long sent = 0;
    do {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE, reported as 10054, instead of a SIGPIPE
        // that would end the process. Fewer bytes than given may be accepted, so the caller has to
        // send the rest.
        sent = send(fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

// The buffer must not be empty: receiving into no space also gives 0, which would read as a closed
// stream.
long receiveSome(NetSocket socket, std::span<std::uint8_t> buffer) {
    pendingError = 0;
    long received = 0;
    do {
        received = recv(fd(socket), buffer.data(), buffer.size(), 0);
    } while (received < 0 && errno == EINTR);
    return received;
}

long receiveDatagram(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* from) {
    pendingError = 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // MSG_TRUNC gives the datagram's true length, so a datagram larger than the buffer is
    // refused as Winsock refuses it instead of being cut short in silence.
    const long received = recvfrom(fd(socket), buffer.data(), buffer.size(), MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&address), &length);
    if (received < 0) return -1;
    // With a 60-byte buffer, a 100-byte datagram gives 100 here and is refused; it has already
    // left the queue. The system sees no failure in this, hence the pending error. An empty
    // datagram gives 0 and is valid.
    if (static_cast<std::size_t>(received) > buffer.size()) {
        pendingError = static_cast<int>(SocketError::MessageTooLong);
        return -1;
    }
    if (from) *from = fromSystem(address);
    return received;
}

std::optional<std::uint16_t> udpServicePort(const std::string& service) {
    servent entry{};
    servent* found = nullptr;
    std::array<char, 1024> storage{};
    if (getservbyname_r(service.c_str(), "udp", &entry, storage.data(), storage.size(), &found) != 0 ||
        found == nullptr)
        return std::nullopt;
    // The port is stored in network byte order inside an int, so it is narrowed to 16 bits before
    // the swap: on a little-endian machine 0x3500 becomes 0x0035, port 53.
    return ntohs(static_cast<std::uint16_t>(found->s_port));
}

} // namespace vorlak
