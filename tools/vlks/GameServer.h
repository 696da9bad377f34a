#pragma once

/// The network front of the server: one thread, non-blocking sockets, and the rules behind it.
///
/// It listens on the game port for TCP connections and on the same port for UDP datagrams (the
/// players' UDP channels and the local network's ping requests). Each connection gets its
/// greeting and player id at once; after that its bytes are cut into messages that go to the
/// rules. Whatever the rules send is queued per connection and written as the socket takes it,
/// so a slow reader never holds the others up; one that falls too far behind, sends a frame
/// the protocol does not allow, or never enters the game is dropped.

#include "GameRules.h"
#include "ServerOptions.h"
#include "WorldLayout.h"

#include "network/Socket.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlak::vlks {

class GameServer final : public Outbox {
public:
    struct Limits {
        /// Seconds a connection may take to enter the game.
        double entryTime = 30.0;
        /// Bytes queued for a connection before it counts as no longer reading.
        std::size_t queuedBytes = 256 * 1024;
    };

    GameServer(const ServerOptions& options, WorldLayout layout, Limits limits);
    GameServer(const ServerOptions& options, WorldLayout layout)
        : GameServer(options, std::move(layout), Limits{}) {}
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Opens the game port; one line saying what went wrong when it cannot.
    std::optional<std::string> open();
    /// The port listened on (the one asked for, or the one the system chose for port 0).
    std::uint16_t port() const { return port_; }

    /// Handles whatever has arrived, waiting at most this long for something to do.
    void serve(int waitMs);
    bool isFinished() const { return rules_.isFinished(); }
    const GameRules& rules() const { return rules_; }

    void send(std::uint8_t playerId, MessageCode code, std::span<const std::uint8_t> payload) override;
    void close(std::uint8_t playerId) override;

private:
    struct Connection {
        NetSocket socket = kNoSocket;
        SocketAddress peer;
        /// The player id, or none for a connection turned away as the game is full.
        std::optional<std::uint8_t> id;
        double openedAt = 0.0;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> output;
        std::optional<SocketAddress> udpAddress;
        bool udpConfirmed = false;
        bool closing = false;
        bool dead = false;
    };

    double now() const;
    void acceptConnections();
    void readDatagrams();
    void onDatagram(std::span<const std::uint8_t> bytes, const SocketAddress& from);
    void readConnection(Connection& c);
    void takeMessages(Connection& c);
    void writeConnection(Connection& c);
    void sendDatagram(const SocketAddress& to, MessageCode code, std::span<const std::uint8_t> payload);
    void removeDead();
    Connection* connectionOf(std::uint8_t id) const;

    ServerOptions options_;
    Limits limits_;
    GameRules rules_;
    NetSocket listener_ = kNoSocket;
    NetSocket udp_ = kNoSocket;
    std::uint16_t port_ = 0;
    NetAddress address_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::array<Connection*, 256> byId_{};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace vorlak::vlks
