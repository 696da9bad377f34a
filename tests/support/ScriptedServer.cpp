/*
 * Plays the server's side of a connection for client tests. The constructor opens the sockets and
 * starts a thread that accepts one client and sends the greeting, while the test calls the send
 * and receive methods from its own thread. Those over TCP first go through waitForClient, which
 * joins the greeting thread, so the connection passes from one thread to the other without a lock.
 * The datagram methods need no connected client and use the UDP socket directly.
 */
#include "support/ScriptedServer.h"

#include "base/ByteOrder.h"
#include "base/WireReader.h"
#include "network/Frame.h"
#include "network/Messages.h"

#include <chrono>
#include <memory>

namespace vorlak::test {

namespace {

SocketAddress loopback(std::uint16_t port) {
    return SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), port};
}

} // namespace

// The local static makes the first call do the start-up and later calls do nothing; it lasts until
// the program exits.
void startNetworkForTests() { static const auto startup = std::make_unique<NetworkStartup>(); }

std::vector<std::uint8_t> frameBytes(std::uint16_t code, std::span<const std::uint8_t> payload) {
    std::array<std::uint8_t, kFrameHeaderSize + kMaxFramePayload> buffer;
    const auto frame = writeFrame(buffer, code, payload);
    // A frame that writeFrame does not produce comes back as an empty vector.
    return frame ? std::vector<std::uint8_t>(frame->begin(), frame->end()) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> smallWorld(std::uint16_t style) {
    std::array<std::uint8_t, 256> buffer;
    WireWriter out(buffer);
    out.write(std::uint16_t{32}).writeBytes("he", 2).write(std::uint16_t{1});
    out.write(400.0f).write(style).write(std::uint16_t{20}).write(std::uint16_t{3}).write(std::uint16_t{2});
    out.write(0.0f).write(0.0f).write(std::uint16_t{0}).write(std::uint16_t{0}).write(std::uint32_t{0});
    // The length leaves out itself and the two-letter code: two vectors of 12 bytes, a float of 4
    // and one flag byte make 29.
    out.write(std::uint16_t{29}).writeBytes("bx", 2);
    out.write(Vec3(10.0f, 20.0f, 0.0f)).write(0.0f).write(Vec3(5.0f, 5.0f, 9.0f)).write(std::uint8_t{0});
    out.write(std::uint16_t{0}).writeBytes("ed", 2);
    return {out.written().begin(), out.written().end()};
}

std::vector<std::uint8_t> allFlagKinds() {
    std::array<std::uint8_t, 1024> buffer;
    WireWriter out(buffer);
    NegotiateFlags::writeAllKinds(out);
    return {out.written().begin(), out.written().end()};
}

Greeting Greeting::standard(std::uint8_t id) { return withVersion("VLKS1910", id); }

Greeting Greeting::withVersion(std::string_view version, std::uint8_t id) {
    Greeting greeting;
    greeting.bytes.assign(version.begin(), version.end());
    greeting.bytes.push_back(id);
    return greeting;
}

ScriptedServer::ScriptedServer(Greeting greeting) {
    startNetworkForTests();
    // Port 0 lets the system choose a free port, so test programs can run side by side; the choice
    // is read back below and reused for UDP.
    listener_ = openTcpListener(loopback(0));
    // Without a listener no thread starts and the port stays 0, so waitForClient runs to its
    // timeout and returns false.
    if (listener_ == kNoSocket) return;
    if (const auto local = localAddressOf(listener_)) port_ = local->port;
    udp_ = openUdpSocket();
    bindSocket(udp_, loopback(port_));
    // The thread starts last because it uses the listener as soon as it runs.
    greeter_ = std::thread([this, greeting = std::move(greeting)] { greetClient(greeting); });
}

ScriptedServer::~ScriptedServer() {
    // The thread has to end before any socket closes, since it polls the listener and sets the
    // connection. The flag ends its wait for a client within one 50 ms round.
    stopping_ = true;
    if (greeter_.joinable()) greeter_.join();
    hangUp();
    closeNetSocket(udp_);
    closeNetSocket(listener_);
}

void ScriptedServer::greetClient(Greeting greeting) {
    // Polls, so that a test whose client never comes still ends.
    while (!stopping_ && waitReadable(listener_, 50) != 1) {
    }
    if (stopping_) return;
    connection_ = acceptConnection(listener_, &client_);
    if (connection_ == kNoSocket) return;

    // With a piece size of 4, the nine bytes of the standard greeting go out as 4, 4 and 1, with a
    // pause before the second and the third piece.
    const std::size_t piece = greeting.pieceSize == 0 ? greeting.bytes.size() : greeting.pieceSize;
    for (std::size_t at = 0; at < greeting.bytes.size() && !stopping_; at += piece) {
        if (at != 0 && greeting.pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(greeting.pauseMs));
        const auto part = std::span(greeting.bytes).subspan(at, std::min(piece, greeting.bytes.size() - at));
        sendSome(connection_, part);
    }
    if (greeting.hangUpAfter) hangUp();
    // Set last, so that a test that sees it also sees the finished connection and client address.
    // A failed accept returns earlier and leaves it false.
    greeted_ = true;
}

NetAddress ScriptedServer::address() const { return NetAddress::fromOctets(127, 0, 0, 1); }

bool ScriptedServer::waitForClient(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!greeted_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Once joined, only the calling thread touches the connection. The joinable check lets every
    // later call pass straight through.
    if (greeted_ && greeter_.joinable()) greeter_.join();
    return greeted_;
}

bool ScriptedServer::sendRaw(std::span<const std::uint8_t> bytes) {
    if (!waitForClient() || connection_ == kNoSocket) return false;
    std::size_t sent = 0;
    // One call may take only part of the bytes, so the rest is offered again until all are out or
    // the connection fails.
    while (sent < bytes.size()) {
        const long count = sendSome(connection_, bytes.subspan(sent));
        if (count <= 0) return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

bool ScriptedServer::sendFrame(std::uint16_t code, std::span<const std::uint8_t> payload) {
    return sendRaw(frameBytes(code, payload));
}

std::optional<Frame> ScriptedServer::receiveFrame(int timeoutMs) {
    if (!waitForClient() || connection_ == kNoSocket) return std::nullopt;
    const auto receiveAll = [&](std::span<std::uint8_t> bytes) {
        std::size_t received = 0;
        while (received < bytes.size()) {
            // The timeout applies to each wait, not to the whole frame, so a client that sends in
            // small pieces can take longer in total.
            if (waitReadable(connection_, timeoutMs) != 1) return false;
            const long count = receiveSome(connection_, bytes.subspan(received));
            if (count <= 0) return false;
            received += static_cast<std::size_t>(count);
        }
        return true;
    };
    std::array<std::uint8_t, 4> header{};
    if (!receiveAll(header)) return std::nullopt;
    std::uint16_t length = 0;
    Frame frame;
    unpackUInt16(header.data(), length);
    unpackUInt16(header.data() + 2, frame.code);
    // The length counts the payload without the header. At 0 the next receiveAll succeeds at once,
    // without waiting for more data.
    frame.payload.resize(length);
    if (!receiveAll(frame.payload)) return std::nullopt;
    return frame;
}

bool ScriptedServer::clientClosed(int timeoutMs) {
    // No client within the wait, or a connection already hung up on this side, counts as closed.
    if (!waitForClient() || connection_ == kNoSocket) return true;
    std::array<std::uint8_t, 64> bytes{};
    // Data that the client sent before closing is read and thrown away, because the end of the
    // stream shows only after it. A quiet but open connection runs into the timeout and gives
    // false.
    while (waitReadable(connection_, timeoutMs) == 1)
        if (receiveSome(connection_, bytes) <= 0) return true;
    return false;
}

bool ScriptedServer::sendDatagram(std::span<const std::uint8_t> bytes, const SocketAddress& to) {
    // The namespace is spelled out because the method's own name hides the free function.
    return vorlak::sendDatagram(udp_, bytes, to) == static_cast<long>(bytes.size());
}

std::optional<Frame> ScriptedServer::receiveDatagram(int timeoutMs, SocketAddress* from) {
    if (waitReadable(udp_, timeoutMs) != 1) return std::nullopt;
    std::array<std::uint8_t, 1024> datagram{};
    const long received = vorlak::receiveDatagram(udp_, datagram, from);
    // This turns away failed receives, which are negative, as well as datagrams too short for the
    // four header bytes.
    if (received < 4) return std::nullopt;
    std::uint16_t length = 0;
    Frame frame;
    unpackUInt16(datagram.data(), length);
    unpackUInt16(datagram.data() + 2, frame.code);
    frame.payload.assign(datagram.begin() + 4, datagram.begin() + received);
    return frame;
}

void ScriptedServer::hangUp() {
    if (connection_ == kNoSocket) return;
    closeNetSocket(connection_);
    // Forgetting the socket makes a second call harmless, such as the destructor's after a test
    // has hung up itself.
    connection_ = kNoSocket;
}

} // namespace vorlak::test
