/*
 * Carries frames between the sockets and the game rules, one pass per call of serve, once open has
 * succeeded. A pass waits, ticks the rules, takes new connections and datagrams, reads the live
 * connections, writes the queued output and then removes the dead. While handling input the rules
 * call back into send and close, which queue bytes, send a datagram or set a flag but erase no
 * connection. Trouble on a socket only marks its connection dead; removeDead destroys it at the
 * end, so references held during a pass stay valid.
 */
#include "GameServer.h"

#include "JoinText.h"

#include "PingReply.h"
#include "SocketWait.h"

#include "network/Messages.h"
#include "network/ServerLink.h"

#include <algorithm>

namespace vorlak::vlks {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kMaxPayload = 1024;
constexpr int kDatagramsPerPass = 512;
constexpr int kReadsPerPass = 16;

/// The messages that go by UDP once a player's channel is confirmed.
bool travelsByUdp(MessageCode code) {
    switch (code) {
    case MessageCode::Audio:
    case MessageCode::GuidedMissile:
    case MessageCode::UdpLinkRequest:
    case MessageCode::UdpLinkEstablished:
    case MessageCode::PlayerUpdate:
    case MessageCode::ShotBegin:
    case MessageCode::ShotEnd:
    case MessageCode::Video:
        return true;
    default:
        return false;
    }
}

// The length field counts the payload alone: 3 bytes of payload make a 7-byte frame whose length
// says 3. The size is cut to 16 bits, so callers must keep it short, as send does with its limit.
void appendFrame(std::vector<std::uint8_t>& out, MessageCode code, std::span<const std::uint8_t> payload) {
    std::array<std::uint8_t, kHeaderSize> header{};
    WireWriter writer(header);
    writer.write(static_cast<std::uint16_t>(payload.size())).write(toWire(code));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), payload.begin(), payload.end());
}

} // namespace

// The rules are built before the sockets, the connection list and byId_, which are declared after
// them, so the GameRules constructor may keep the Outbox reference but must not send or close
// through it.
GameServer::GameServer(const ServerOptions& options, WorldLayout layout, Limits limits)
    : options_(options), limits_(limits), rules_(options, std::move(layout), *this) {}

GameServer::~GameServer() {
    for (auto& c : connections_) closeNetSocket(c->socket);
    if (listener_ != kNoSocket) closeNetSocket(listener_);
    if (udp_ != kNoSocket) closeNetSocket(udp_);
}

double GameServer::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::optional<std::string> GameServer::open() {
    if (!options_.address.empty() && !parseDottedQuad(options_.address, address_)) {
        address_ = NetAddress::resolve(options_.address);
        if (address_.isAny()) return joinText({"cannot listen on address ", options_.address});
    }
    const std::string where = joinText(
        {options_.address, options_.address.empty() ? "" : " ", "port ", std::to_string(options_.port)});
    listener_ = openTcpListener(SocketAddress{address_, options_.port});
    if (listener_ == kNoSocket) return joinText({where, " is busy or cannot be opened"});
    const auto local = localAddressOf(listener_);
    // UDP has to share the TCP port, so the real number is read back first: with port 0 asked for,
    // the port the system chose is the one bound for UDP.
    port_ = local ? local->port : options_.port;
    udp_ = openUdpSocket();
    if (udp_ == kNoSocket || bindSocket(udp_, SocketAddress{address_, port_}) != 0)
        return joinText({where, " is busy or cannot be opened for UDP"});
    // The loops in acceptConnections and readDatagrams run until the socket has nothing more, so a
    // blocking socket would stop the one thread there.
    setNonBlocking(listener_);
    setNonBlocking(udp_);
    return std::nullopt;
}

void GameServer::serve(int waitMs) {
    std::vector<SocketInterest> sockets{{listener_, false}, {udp_, false}};
    // Writability is asked for only while output is queued; an idle socket is nearly always
    // writable and would end the wait at once.
    for (const auto& c : connections_) sockets.push_back({c->socket, !c->output.empty()});
    waitForSockets(sockets, waitMs);
    rules_.tick(now());
    acceptConnections();
    readDatagrams();
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection& c = *connections_[i];
        if (!c.dead) readConnection(c);
        if (!c.dead && c.id && !rules_.hasEntered(*c.id) && now() - c.openedAt > limits_.entryTime)
            c.dead = true;
    }
    for (auto& c : connections_)
        if (!c->dead) writeConnection(*c);
    removeDead();
}

void GameServer::acceptConnections() {
    for (;;) {
        SocketAddress peer;
        const NetSocket socket = acceptConnection(listener_, &peer);
        if (socket == kNoSocket) return;
        setNonBlocking(socket);
        auto c = std::make_unique<Connection>();
        c->socket = socket;
        c->peer = peer;
        c->openedAt = now();
        // The new player has no entry in byId_ yet, so whatever the rules send to it during
        // connect is dropped and the greeting stays first in the output.
        c->id = rules_.connect(peer.address);
        // The greeting: the version characters and the player id, 0xFF for a full game.
        const std::string_view version = serverVersionString();
        c->output.assign(version.begin(), version.end());
        c->output.push_back(c->id ? *c->id : kNoPlayerId);
        if (c->id)
            byId_[*c->id] = c.get();
        else
            c->closing = true;
        connections_.push_back(std::move(c));
    }
}

void GameServer::readDatagrams() {
    std::array<std::uint8_t, kHeaderSize + kMaxPayload> buffer;
    // A bounded share per pass, so that a flood of datagrams cannot keep the others waiting.
    for (int taken = 0; taken < kDatagramsPerPass; ++taken) {
        SocketAddress from;
        const long count = receiveDatagram(udp_, buffer, &from);
        if (count < 0) {
            // A datagram too long for any message is dropped; anything else means none is left.
            if (lastSocketError() == static_cast<int>(SocketError::MessageTooLong)) continue;
            return;
        }
        onDatagram(std::span<const std::uint8_t>(buffer).first(static_cast<std::size_t>(count)), from);
    }
}

void GameServer::onDatagram(std::span<const std::uint8_t> bytes, const SocketAddress& from) {
    WireReader in(bytes);
    std::uint16_t length = 0, code = 0;
    in.read(length).read(code);
    if (!in.ok() || length > in.remaining()) return;
    const auto payload = in.rest().first(length);

    if (code == ServerPingInfo::kRequestCode) {
        ServerPingInfo info = rules_.pingInfo();
        info.serverId.address = info.hostAddress = address_;
        // Swaps the two bytes of the port: 5154 is 0x1422, the left shift gives 0x142200, and the
        // cast to 16 bits leaves 0x2214.
        info.serverId.portNetworkOrder = static_cast<std::uint16_t>((port_ >> 8) | (port_ << 8));
        vorlak::sendDatagram(udp_, packPingReply(info), from);
        return;
    }

    if (code == toWire(MessageCode::UdpLinkRequest)) {
        // A player opens its channel from the host it connected from, naming its own id.
        const auto request = toServer::UdpLinkRequest::read(WireReader(payload));
        if (!request) return;
        Connection* c = connectionOf(request->playerId);
        // Only the host is compared, since the player's UDP socket has a port of its own; the full
        // address kept below identifies its later datagrams.
        if (!c || c->dead || c->peer.address != from.address) return;
        c->udpAddress = from;
        // Sent straight to the address, because send would queue it on TCP while udpConfirmed is
        // still false.
        sendDatagram(from, MessageCode::UdpLinkRequest, {});
        return;
    }

    const auto sender = std::find_if(connections_.begin(), connections_.end(), [&](const auto& c) {
        return !c->dead && c->udpAddress && *c->udpAddress == from;
    });
    if (sender == connections_.end() || !(*sender)->id) return;
    Connection& c = **sender;
    // Only the frequent messages may come this way; the rest belong on the connection.
    if (!travelsByUdp(static_cast<MessageCode>(code))) return;
    if (code == toWire(MessageCode::UdpLinkEstablished)) {
        // Set before the call to send, so that the answer itself already travels as a datagram.
        c.udpConfirmed = true;
        send(*c.id, MessageCode::UdpLinkEstablished, {});
        return;
    }
    rules_.receive(*c.id, code, payload);
}

void GameServer::readConnection(Connection& c) {
    std::array<std::uint8_t, 4096> buffer;
    // A bounded share per pass, so that one fast sender cannot keep the others waiting.
    for (int taken = 0; taken < kReadsPerPass; ++taken) {
        const long count = receiveSome(c.socket, buffer);
        if (count > 0) {
            c.input.insert(c.input.end(), buffer.begin(), buffer.begin() + count);
            // Cutting frames after each read keeps the input small: a live connection is left with
            // at most an unfinished frame, 1027 bytes or fewer.
            takeMessages(c);
            if (c.dead) return;
            continue;
        }
        if (count == 0 || lastSocketError() != static_cast<int>(SocketError::WouldBlock)) c.dead = true;
        return;
    }
}

// Handles the complete frames at the front of the input and keeps the rest for the next read. With
// 10 bytes waiting, a frame of length 2 takes the first 6; if the next header then asks for 5 more
// bytes, 4 is less than 9, the loop stops, and those 4 bytes stay.
void GameServer::takeMessages(Connection& c) {
    std::size_t at = 0;
    while (c.input.size() - at >= kHeaderSize && !c.dead) {
        WireReader in(std::span<const std::uint8_t>(c.input).subspan(at));
        std::uint16_t length = 0, code = 0;
        in.read(length).read(code);
        if (length > kMaxPayload) {
            c.dead = true;
            break;
        }
        if (c.input.size() - at < kHeaderSize + length) break;
        // This view points into the input buffer, so nothing the rules call during receive may
        // change that buffer; send and close do not.
        const auto payload = std::span<const std::uint8_t>(c.input).subspan(at + kHeaderSize, length);
        // Messages of a connection turned away, or of one that said goodbye, are not heard.
        if (c.id && !c.closing && code != toWire(MessageCode::UdpLinkEstablished))
            rules_.receive(*c.id, code, payload);
        at += kHeaderSize + length;
    }
    c.input.erase(c.input.begin(),
                  c.input.begin() + static_cast<std::ptrdiff_t>(std::min(at, c.input.size())));
}

void GameServer::writeConnection(Connection& c) {
    while (!c.output.empty()) {
        const long count = sendSome(c.socket, c.output);
        if (count <= 0) {
            if (lastSocketError() != static_cast<int>(SocketError::WouldBlock)) c.dead = true;
            break;
        }
        c.output.erase(c.output.begin(), c.output.begin() + count);
    }
    // Checked after writing, so only bytes the socket would not take count against the limit.
    if (c.output.size() > limits_.queuedBytes) c.dead = true;
    // A closing connection dies only once its output is empty, which lets the greeting of a full
    // game or a last message get out.
    if (c.closing && c.output.empty()) c.dead = true;
}

void GameServer::sendDatagram(const SocketAddress& to, MessageCode code,
                              std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> datagram;
    appendFrame(datagram, code, payload);
    vorlak::sendDatagram(udp_, datagram, to);
}

// Drops the message silently when the player is gone or leaving, or the payload is over 1024
// bytes. Datagrams skip the output queue, so they can overtake frames still waiting there.
void GameServer::send(std::uint8_t playerId, MessageCode code, std::span<const std::uint8_t> payload) {
    Connection* c = connectionOf(playerId);
    if (!c || c->dead || c->closing || payload.size() > kMaxPayload) return;
    if (c->udpConfirmed && c->udpAddress && travelsByUdp(code))
        sendDatagram(*c->udpAddress, code, payload);
    else
        appendFrame(c->output, code, payload);
}

void GameServer::close(std::uint8_t playerId) {
    if (Connection* c = connectionOf(playerId)) c->closing = true;
}

GameServer::Connection* GameServer::connectionOf(std::uint8_t id) const { return byId_[id]; }

void GameServer::removeDead() {
    // Removing a player tells the others, which may find more connections dead; go until none is.
    for (;;) {
        const auto dead =
            std::find_if(connections_.begin(), connections_.end(), [](const auto& c) { return c->dead; });
        if (dead == connections_.end()) return;
        std::unique_ptr<Connection> c = std::move(*dead);
        connections_.erase(dead);
        shutdownSocket(c->socket);
        closeNetSocket(c->socket);
        if (c->id) {
            // The connection is already out of the list and its entry is cleared before the rules
            // hear of it, so messages they send during disconnect cannot reach the closed socket.
            byId_[*c->id] = nullptr;
            rules_.disconnect(*c->id);
        }
    }
}

} // namespace vorlak::vlks
