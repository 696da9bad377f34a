#pragma once

/// The socket calls that the game makes, over BSD sockets on Linux and Winsock on Windows.
///
/// Each function has one implementation per system (SocketPosix.cpp, SocketWindows.cpp), so game
/// code never sees a platform header. Error codes are given in the Winsock numbering on both
/// systems (10035 for "would block", 10054 for a reset connection), which is what the socket
/// error table and the link's tests for a lost server compare against.

#include "network/NetAddress.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

/// A socket handle; `kNoSocket` stands for none.
using NetSocket = std::intptr_t;
inline constexpr NetSocket kNoSocket = -1;

/// Socket error codes that the game tests for by name.
enum class SocketError : int {
    Interrupted = 10004,
    WouldBlock = 10035,
    MessageTooLong = 10040,
    NetworkReset = 10052,
    ConnectionAborted = 10053,
    ConnectionReset = 10054,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostNotFound = 11001,
};

/// An IPv4 socket address: the host and a port in host byte order.
struct SocketAddress {
    NetAddress address;
    std::uint16_t port = 0;
    bool operator==(const SocketAddress&) const = default;
};

/// Starts the system's socket library for the life of the object (Winsock 2.2 on Windows; nothing
/// to do on Linux). The program's entry point and the network tests each hold one.
class NetworkStartup {
public:
    NetworkStartup();
    ~NetworkStartup();
    NetworkStartup(const NetworkStartup&) = delete;
    NetworkStartup& operator=(const NetworkStartup&) = delete;

    /// False when the library could not start.
    bool started() const { return started_; }
    /// The version the library offers, major and minor (2 and 2 when all is well).
    int majorVersion() const { return major_; }
    int minorVersion() const { return minor_; }

private:
    bool started_ = false;
    int major_ = 0;
    int minor_ = 0;
};

/// The last socket error of this thread, in the Winsock numbering.
int lastSocketError();

NetSocket openTcpSocket();
NetSocket openUdpSocket();
/// Closes a socket handle; 0 on success, negative on failure.
int closeNetSocket(NetSocket socket);
/// Shuts a connected socket down in both directions.
int shutdownSocket(NetSocket socket);
/// Negative on failure.
int setNonBlocking(NetSocket socket);
int setBlocking(NetSocket socket);

int setReuseAddress(NetSocket socket, bool on);
int setBroadcastAllowed(NetSocket socket, bool on);
/// The TCP_NODELAY option: 0 keeps Nagle's algorithm on.
int setNoDelay(NetSocket socket, int value);
/// The IP-level multicast time-to-live.
int setMulticastTtl(NetSocket socket, int hops);
/// The protocol number of "tcp" from the system's protocol table.
std::optional<int> tcpProtocolNumber();

int bindSocket(NetSocket socket, const SocketAddress& local);
/// The address and port that the socket is bound to.
std::optional<SocketAddress> localAddressOf(NetSocket socket);
/// A TCP socket bound to the address and listening; `kNoSocket` on failure.
NetSocket openTcpListener(const SocketAddress& local);
/// Takes the next connection from a listening socket; `kNoSocket` on failure.
NetSocket acceptConnection(NetSocket listener, SocketAddress* peer);

/// Connects a TCP socket within the time given. The socket is blocking again afterwards, whatever
/// the outcome. False when the connect failed or did not finish in time.
bool connectWithin(NetSocket socket, const SocketAddress& server, int timeoutMs);

/// How starting a connect on a non-blocking socket went.
enum class ConnectStart { Connected, InProgress, Failed };
/// Starts connecting a non-blocking TCP socket without waiting; the socket becomes writable once
/// the connection stands.
ConnectStart startConnect(NetSocket socket, const SocketAddress& server);

/// One socket of a wait on several, with what to wait for and what became ready.
struct SocketWait {
    NetSocket socket = kNoSocket;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
};
/// Waits at most the time given (in microseconds; negative without limit) until one of the
/// sockets is ready, and marks those that are. The number ready, or -1 on an error.
int waitSockets(std::span<SocketWait> sockets, long timeoutMicroseconds);

/// Waits until the socket can be read: 1 ready, 0 when the time ran out, -1 on an error.
/// A negative time waits without limit.
int waitReadable(NetSocket socket, int timeoutMs);

/// One send call; never raises a signal when the peer has gone. Bytes sent, or -1.
long sendSome(NetSocket socket, std::span<const std::uint8_t> bytes);
/// One receive call: bytes received, 0 when the peer closed the stream, -1 on an error.
long receiveSome(NetSocket socket, std::span<std::uint8_t> buffer);
/// One datagram to the address. Bytes sent, or -1.
long sendDatagram(NetSocket socket, std::span<const std::uint8_t> bytes, const SocketAddress& to);
/// One datagram into the buffer, with its sender when asked. Bytes received, or -1; a datagram
/// longer than the buffer is an error of its own (`SocketError::MessageTooLong`).
long receiveDatagram(NetSocket socket, std::span<std::uint8_t> buffer, SocketAddress* from);

/// The system's dotted-address parser: the raw address, or the all-ones failure value.
std::uint32_t systemParseAddress(const std::string& text);
/// Looks a host name up; on failure gives nothing and the resolver's error in the Winsock
/// numbering (11001 "Host not found" and its neighbours).
std::optional<NetAddress> lookUpHost(const std::string& name, int& error);
/// The resolver's official name of a host.
std::optional<std::string> officialHostName(const std::string& name);
/// The name of the host at an address, by reverse look-up.
std::optional<std::string> reverseLookUp(NetAddress address);
/// This host's name.
std::optional<std::string> localHostName();
/// The port of a "udp" service in the system's service table, in host order.
std::optional<std::uint16_t> udpServicePort(const std::string& service);

} // namespace vorlak
