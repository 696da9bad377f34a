#pragma once

/// One connection of the client to a game server.
///
/// Everything travels over a TCP stream; once both sides have confirmed a UDP channel, the
/// frequent messages (tank states, shots, missile updates) go by UDP. The link connects with a
/// bounded wait, passes the version greeting and learns the player id the server assigns, frames
/// and sends messages, and reads one message at a time. A read honours its time-out: a message
/// whose bytes trickle in is kept half-received and finished by a later read.
///
/// Every message read over TCP can be recorded into the file that VORLAKSAVE names. The first link
/// that connects opens the recording; it alone ends it, so the robots' links neither truncate nor
/// close it.

#include "base/Vec.h"
#include "network/Frame.h"
#include "network/NetAddress.h"
#include "network/Socket.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorlak {

struct FireRecord;
struct PlayerStateRecord;
enum class TeamId : std::int32_t;

enum class ServerLinkState : std::int32_t {
    Okay = 0,
    /// Also the state before the handshake has passed.
    SocketError = 1,
    Rejected = 2,
    BadVersion = 3,
    Hungup = 4,
};

/// The eight-character version text that server and client exchange: "VLKS1910".
std::string_view serverVersionString();

/// TCP traffic of all links together; every successful connection starts them again from 0.
struct TrafficCounters {
    std::uint32_t bytesSent = 0;
    std::uint32_t packetsSent = 0;
    std::uint32_t bytesReceived = 0;
    std::uint32_t packetsReceived = 0;
};
const TrafficCounters& trafficCounters();

/// What `ServerLink::read` gives.
enum ReadResult : int { ReadFailed = -1, ReadNothing = 0, ReadMessage = 1 };

class ServerLink {
public:
    /// The largest payload a frame carries, and the size of a reader's buffer.
    static constexpr std::size_t kMaxPayload = 1024;
    /// The largest payload that fits the 1024-byte frame buffer behind its 4 header bytes.
    static constexpr std::size_t kMaxSendPayload = 1020;
    /// How long a connect may take; a refused connect is reported only once it has passed.
    static constexpr int kConnectWaitMs = 5000;
    /// How long the server may take to send its whole greeting.
    static constexpr int kGreetingWaitMs = 5000;

    /// Connects to the server (port in host order) and passes the greeting; the outcome is in the
    /// state. Blocks for at most the two waits above.
    ServerLink(NetAddress server, std::uint16_t port);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    ServerLinkState getState() const { return state_; }
    std::uint8_t getId() const { return id_; }
    /// The server's version characters, "VLKS0000" until they arrive.
    std::string_view getVersion() const;
    bool hasUdpSocket() const { return udpSocket_ != kNoSocket; }
    bool isUdpConfirmed() const { return udpConfirmed_; }

    /// Frames and sends one message. Does nothing on a link that is not `Okay` or for a payload
    /// over `kMaxSendPayload`; false then, or when the send failed. A reset, aborted or timed-out
    /// connection makes the link `Hungup`.
    bool send(std::uint16_t code, std::span<const std::uint8_t> payload = {});

    /// Reads one message into the buffer. A negative time-out waits without limit. Gives
    /// `ReadMessage` with code and length filled, `ReadNothing` when no whole message arrived in
    /// time (a part that did is kept for the next read), `ReadFailed` on an error, a closed
    /// connection or a frame announcing more than 1024 bytes. While the UDP socket is open a read
    /// never waits.
    int read(std::uint16_t& code, std::uint16_t& length, std::span<std::uint8_t, kMaxPayload> buffer,
             int timeoutMs);

    /// Opens the UDP channel on the TCP socket's local port and tells the server with "of".
    void requestUdpLink();
    /// The server's "of" arrived over UDP: confirm and answer "og".
    void onUdpFromServer();
    /// The server's "og": it has our UDP.
    void onServerGotUdp();

    // The message builders; each sends nothing unless the link is `Okay`.
    void sendJoinRequest(std::uint16_t playerType, TeamId team, std::string_view callsign,
                         std::string_view email);
    void sendSpawnRequest();
    /// Sends the state behind the program clock and the tank's id; the record's order counter
    /// moves on by one.
    void sendTankState(std::uint8_t playerId, PlayerStateRecord& state);
    void sendShotFired(const FireRecord& shot);
    void sendShotEnded(std::uint8_t shooterId, std::int16_t shotId, std::uint16_t reason);
    void sendKilledBy(std::uint8_t killerId, std::uint16_t reason, std::int16_t shotId);
    void sendFlagGrabRequest(std::uint16_t flagIndex);
    void sendFlagDropped(const Vec3& position);
    void sendFlagCaptured(TeamId team);
    void sendFlagTransfer(std::uint8_t fromId, std::uint8_t toId);
    void sendTeleported(std::uint16_t faceEntered, std::uint16_t faceLeft);
    void sendNewRabbitRequest();
    void sendPauseState(bool paused);

private:
    bool receiveGreeting(NetSocket socket);
    bool receiveWithin(NetSocket socket, std::span<std::uint8_t> bytes, double deadline);
    int readDatagram(std::uint16_t& code, std::uint16_t& length, std::span<std::uint8_t, kMaxPayload> buffer);
    void closeSockets();

    ServerLinkState state_ = ServerLinkState::SocketError;
    NetSocket tcpSocket_ = kNoSocket;
    SocketAddress server_;
    NetSocket udpSocket_ = kNoSocket;
    SocketAddress udpAddress_;
    bool udpConfirmed_ = false;
    std::uint8_t id_ = 0;
    std::array<char, 9> version_{'V', 'L', 'K', 'S', '0', '0', '0', '0', '\0'};
    bool versionReceived_ = false;
    bool ownsRecording_ = false;

    // The message being received over TCP, as far as it has come.
    FrameAssembler pending_;
};

/// The link of the user's game, null when none.
ServerLink* currentServerLink();
void setCurrentServerLink(ServerLink* link);

} // namespace vorlak
