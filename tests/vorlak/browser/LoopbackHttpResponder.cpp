/*
 * Serves one scripted reply over loopback from a thread of its own. The constructor opens the
 * listener and starts the thread; `serve` takes one client, stores its request and sends the
 * pieces. The test's thread and the serving thread share the atomics `stopping_`, `connection_`
 * and `sent_`, and `request_` under the mutex. The destructor sets `stopping_`, ends a blocked
 * send and joins the thread before it closes a socket.
 */
#include "LoopbackHttpResponder.h"

#include "support/ScriptedServer.h"

#include <array>
#include <chrono>
#include <span>

namespace vorlak::test {

namespace {

SocketAddress loopback(std::uint16_t port) {
    return SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), port};
}

// Sleeps in slices of 5 ms, so that even a long pause ends soon after `stopping` is set.
void pause(int ms, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

LoopbackHttpResponder::LoopbackHttpResponder(std::vector<ReplyPiece> script, bool endless)
    : script_(std::move(script)), endless_(endless) {
    startNetworkForTests();
    // Port 0 lets the system pick a free port, which is then read back for `url`. Both must be
    // done before the thread starts, because `serve` waits on `listener_`.
    listener_ = openTcpListener(loopback(0));
    if (const auto local = localAddressOf(listener_)) port_ = local->port;
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpResponder::~LoopbackHttpResponder() {
    stopping_ = true;
    // A reply without end may be stuck in a send to a client that no longer reads.
    if (const NetSocket connection = connection_; connection != kNoSocket) shutdownSocket(connection);
    thread_.join();
    if (const NetSocket connection = connection_; connection != kNoSocket) closeNetSocket(connection);
    closeNetSocket(listener_);
}

std::string LoopbackHttpResponder::url(const std::string& path) const {
    return std::string("http://127.0.0.1:") + std::to_string(port_) + path;
}

std::string LoopbackHttpResponder::request() const {
    std::lock_guard lock(mutex_);
    return request_;
}

void LoopbackHttpResponder::serve() {
    NetSocket connection = kNoSocket;
    while (!stopping_ && connection == kNoSocket)
        if (waitReadable(listener_, 20) == 1) connection = acceptConnection(listener_, nullptr);
    if (connection == kNoSocket) return;
    connection_ = connection;

    // The request ends with an empty line.
    std::string received;
    std::array<std::uint8_t, 512> buffer{};
    while (!stopping_ && received.find("\r\n\r\n") == std::string::npos) {
        if (waitReadable(connection, 20) != 1) continue;
        const long count = receiveSome(connection, buffer);
        if (count <= 0) break;
        received.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
    }
    {
        // Stored before the first piece goes out, so a test that has seen part of the reply can
        // already read the request.
        std::lock_guard lock(mutex_);
        request_ = received;
    }

    const auto send = [&](const std::string& bytes) {
        const long count = sendSome(
            connection, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        // A partial send still adds its bytes to the count but returns false, which ends the
        // script.
        if (count > 0) sent_ += static_cast<std::size_t>(count);
        return count == static_cast<long>(bytes.size());
    };
    for (const ReplyPiece& piece : script_) {
        pause(piece.pauseMs, stopping_);
        if (stopping_ || !send(piece.bytes)) break;
    }
    while (endless_ && !stopping_ && !script_.empty() && send(script_.back().bytes)) {
    }
    shutdownSocket(connection);
}

std::uint16_t refusingPort() {
    startNetworkForTests();
    const NetSocket listener = openTcpListener(loopback(0));
    // The port must be read while the socket is still open; closing it then leaves the port
    // without a listener.
    const auto local = localAddressOf(listener);
    closeNetSocket(listener);
    return local ? local->port : 1;
}

} // namespace vorlak::test
