#pragma once

/// A game server inside the test process, on loopback, that tests drive a client link with.
///
/// It listens on a port of the system's choosing, greets the first client that connects (the
/// greeting can be cut into pieces, paused or left unfinished) and then sends and receives
/// messages through the same definitions that the client uses. Its UDP socket is bound to the
/// same port, as a real server's is.

#include "network/MessageCode.h"
#include "network/MessageSender.h"
#include "network/NetAddress.h"
#include "network/Socket.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace vorlak::test {

/// Starts the system's socket library once for the whole test program.
void startNetworkForTests();

/// One frame as it travelled: code and payload.
struct Frame {
    std::uint16_t code = 0;
    std::vector<std::uint8_t> payload;
};

/// The bytes of one frame.
std::vector<std::uint8_t> frameBytes(std::uint16_t code, std::span<const std::uint8_t> payload);

/// A world of one box that a scripted server offers a joining client: the header, a "bx" record
/// and the end.
std::vector<std::uint8_t> smallWorld(std::uint16_t style = 0);
/// The payload of the flag negotiation in which a client names every kind it knows.
std::vector<std::uint8_t> allFlagKinds();

template <typename Message>
std::vector<std::uint8_t> messageFrame(const Message& message) {
    std::array<std::uint8_t, 1024> buffer;
    const auto payload = writePayload(message, buffer);
    return frameBytes(toWire(Message::code), payload ? *payload : std::span<const std::uint8_t>{});
}

/// What the server says when a client connects.
struct Greeting {
    /// The version and the id byte, as sent.
    std::vector<std::uint8_t> bytes;
    /// Sent in pieces of this many bytes, with a pause between them; 0 sends all at once.
    std::size_t pieceSize = 0;
    int pauseMs = 0;
    /// Closes the connection once the greeting is out.
    bool hangUpAfter = false;

    /// "VLKS1910" and the id.
    static Greeting standard(std::uint8_t id);
    /// Another version text and an id.
    static Greeting withVersion(std::string_view version, std::uint8_t id);
};

class ScriptedServer {
public:
    explicit ScriptedServer(Greeting greeting = Greeting::standard(1));
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    NetAddress address() const;
    std::uint16_t port() const { return port_; }

    /// Waits until a client has connected and the greeting is out.
    bool waitForClient(int timeoutMs = 10000);
    /// The client's address as the server sees it.
    SocketAddress clientAddress() const { return client_; }

    bool sendRaw(std::span<const std::uint8_t> bytes);
    bool sendFrame(std::uint16_t code, std::span<const std::uint8_t> payload = {});
    template <typename Message>
    bool send(const Message& message) {
        return sendRaw(messageFrame(message));
    }
    /// One frame from the client over TCP, or nothing when none came in time.
    std::optional<Frame> receiveFrame(int timeoutMs = 5000);
    /// True when the client's side of the stream has closed.
    bool clientClosed(int timeoutMs = 5000);

    /// One datagram to the client's UDP port from the server's UDP socket.
    bool sendDatagram(std::span<const std::uint8_t> bytes, const SocketAddress& to);
    /// One datagram sent to the server's UDP port, with its sender.
    std::optional<Frame> receiveDatagram(int timeoutMs, SocketAddress* from = nullptr);

    /// Closes the connection to the client.
    void hangUp();

private:
    void greetClient(Greeting greeting);

    NetSocket listener_ = kNoSocket;
    NetSocket udp_ = kNoSocket;
    NetSocket connection_ = kNoSocket;
    std::uint16_t port_ = 0;
    SocketAddress client_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> greeted_{false};
    std::thread greeter_;
};

} // namespace vorlak::test
