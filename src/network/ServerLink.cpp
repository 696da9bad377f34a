/*
 * Runs a client's connection to a game server from connect and greeting through framed messages to
 * shutdown. The constructor does the whole handshake and leaves its outcome in `state_`, which
 * `send` and `read` test before doing anything. TCP carries everything until `requestUdpLink` has
 * opened a second socket and one of the two confirmation handlers has set `udpConfirmed_`; from
 * then on `send` chooses the channel by message code. The traffic counters, the current link and
 * the recording are shared by all links of the process and are used without locking.
 */
#include "network/ServerLink.h"

#include "base/ByteOrder.h"
#include "base/Timestamp.h"
#include "config/ErrorReporting.h"
#include "network/SocketErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace vorlak {

namespace {

constexpr std::uint16_t kUdpLinkRequest = 0x6F66;     // "of"
constexpr std::uint16_t kUdpLinkEstablished = 0x6F67; // "og"

// The codes that go by UDP once the channel is confirmed.
constexpr std::array<std::uint16_t, 8> kUdpCodes{
    0x6175, // "au"
    0x676D, // "gm"
    0x6F66, // "of"
    0x6F67, // "og"
    0x7075, // "pu"
    0x7362, // "sb"
    0x7365, // "se"
    0x7669, // "vi"
};

bool travelsByUdp(std::uint16_t code) {
    return std::find(kUdpCodes.begin(), kUdpCodes.end(), code) != kUdpCodes.end();
}

// The errors after which the connection is gone for good; `send` turns them into the `Hungup`
// state.
bool meansHungUp(int error) {
    return error == static_cast<int>(SocketError::NetworkReset) ||
           error == static_cast<int>(SocketError::ConnectionAborted) ||
           error == static_cast<int>(SocketError::ConnectionReset) ||
           error == static_cast<int>(SocketError::TimedOut);
}

TrafficCounters traffic;
// Does not own the link. The destructor clears it when it points to the link being destroyed.
ServerLink* currentLink = nullptr;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// The recording of received messages, one per process.
struct Recording {
    std::unique_ptr<std::FILE, FileCloser> file;
    Timestamp start;

    /// Time since the recording began in tenths of a millisecond, truncated toward zero.
    std::int32_t elapsedUnits() const {
        // Time is held in 32 bits and stops at the largest value instead of wrapping, which is
        // reached after about 59 hours. 1.5 seconds give 15000; the negated comparison also sends
        // a NaN to 0.
        const double units = static_cast<double>(Timestamp::getCurrent() - start) * 10000.0;
        if (!(units >= 0.0)) return 0;
        if (units >= 2147483647.0) return 2147483647;
        return static_cast<std::int32_t>(units);
    }

    void writeLittleEndian(std::int32_t value) {
        // The shifts work on the unsigned form, so the file has the same byte order on every
        // machine: 1 is written as 01 00 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                       static_cast<std::uint8_t>(bits >> 16),
                                       static_cast<std::uint8_t>(bits >> 24)};
        std::fwrite(bytes, 1, sizeof bytes, file.get());
    }

    // Each record is the marker 1, the time and then the frame. Without an open file nothing is
    // written, so callers need not test for a recording.
    void append(std::span<const std::uint8_t> frame) {
        if (!file) return;
        writeLittleEndian(1);
        writeLittleEndian(elapsedUnits());
        std::fwrite(frame.data(), 1, frame.size(), file.get());
    }

    // The closing record has the marker 0 and a time but no frame, which tells a reader of the
    // file where the messages stop.
    void end() {
        if (!file) return;
        writeLittleEndian(0);
        writeLittleEndian(elapsedUnits());
        file.reset();
    }
};

Recording recording;

/// The traffic of the links so far, for developers.
void printStatistics() {
    if (debugLevel < 1) return;
    const double elapsed = Timestamp::getCurrent().getSeconds();
    // Guards against division by zero when the clock still stands at 0.
    const auto rate = [&](std::uint32_t count) { return elapsed > 0.0 ? count / elapsed : 0.0; };
    debugPrint("Server network statistics:\n");
    debugPrint("  elapsed time    : %f\n", elapsed);
    debugPrint("  bytes sent      : %d (%f/sec)\n", static_cast<int>(traffic.bytesSent),
               rate(traffic.bytesSent));
    debugPrint("  packets sent    : %d (%f/sec)\n", static_cast<int>(traffic.packetsSent),
               rate(traffic.packetsSent));
    if (traffic.packetsSent != 0)
        debugPrint("  bytes/packet    : %f\n", static_cast<double>(traffic.bytesSent) / traffic.packetsSent);
    debugPrint("  bytes recieved  : %d (%f/sec)\n", static_cast<int>(traffic.bytesReceived),
               rate(traffic.bytesReceived));
    debugPrint("  packets received: %d (%f/sec)\n", static_cast<int>(traffic.packetsReceived),
               rate(traffic.packetsReceived));
    if (traffic.packetsReceived != 0)
        debugPrint("  bytes/packet    : %f\n",
                   static_cast<double>(traffic.bytesReceived) / traffic.packetsReceived);
}

/// Milliseconds left until a deadline on the program clock; never negative.
int millisecondsUntil(double deadlineSeconds) {
    const double left =
        (deadlineSeconds - static_cast<double>(Timestamp::getCurrent().getSeconds())) * 1000.0;
    // A deadline already passed gives 0, which lets the caller poll once without waiting.
    if (!(left > 0.0)) return 0;
    if (left > 2.0e9) return 2000000000;
    // Rounding up keeps a wait from ending before its deadline: 0.2 ms left becomes 1, not 0.
    return static_cast<int>(std::ceil(left));
}

double secondsFromNow(int milliseconds) {
    return static_cast<double>(Timestamp::getCurrent().getSeconds()) + milliseconds / 1000.0;
}

std::uint16_t bigEndian16(const std::uint8_t* at) {
    std::uint16_t value = 0;
    unpackUInt16(at, value);
    return value;
}

} // namespace

std::string_view serverVersionString() {
    // Static, so that the returned view stays valid. The text must keep at least 8 characters,
    // because the greeting compares 8 of them by `memcmp` without looking at the length.
    static const std::string version = std::string("VLKS") + "1910";
    return version;
}

const TrafficCounters& trafficCounters() { return traffic; }

ServerLink* currentServerLink() { return currentLink; }
void setCurrentServerLink(ServerLink* link) { currentLink = link; }

// `state_` starts as `SocketError`, so the early returns need not set it. The socket is stored in
// the member only after the greeting has passed; until then each exit has to close it here, since
// the destructor would not know of it.
ServerLink::ServerLink(NetAddress server, std::uint16_t port) : server_{server, port} {
    const NetSocket socket = openTcpSocket();
    if (socket == kNoSocket) return;

    // Taken before the connect so that the time it uses counts: a refusal after 20 ms is followed
    // by a sleep of about 4980 ms.
    const double connectDeadline = secondsFromNow(kConnectWaitMs);
    if (!connectWithin(socket, server_, kConnectWaitMs)) {
        // A refused connect is reported only when the whole wait has passed, so every failure to
        // reach a server takes the same time.
        std::this_thread::sleep_for(std::chrono::milliseconds(millisecondsUntil(connectDeadline)));
        closeNetSocket(socket);
        return;
    }
    if (!receiveGreeting(socket)) {
        closeNetSocket(socket);
        return;
    }

    tcpSocket_ = socket;
    // Nagle's algorithm stays on: small messages are gathered into fewer packets.
    if (tcpProtocolNumber()) setNoDelay(tcpSocket_, 0);
    state_ = ServerLinkState::Okay;
    traffic = TrafficCounters{};

    // An open file belongs to another link and is left alone. If the file cannot be opened, this
    // link records nothing and a later link tries again.
    if (const char* path = std::getenv("VORLAKSAVE"); path != nullptr && !recording.file) {
        recording.file.reset(std::fopen(path, "wb"));
        if (recording.file) {
            recording.start = Timestamp::getCurrent();
            ownsRecording_ = true;
        }
    }
}

// Gathers bytes that may come in pieces, until they are all there or the deadline passes.
bool ServerLink::receiveWithin(NetSocket socket, std::span<std::uint8_t> bytes, double deadline) {
    std::size_t received = 0;
    while (received < bytes.size()) {
        // The time left is worked out anew for each piece, so slow pieces cannot stretch the wait:
        // when one arrives 3000 ms into a 5000 ms wait, the next has 2000 ms.
        if (waitReadable(socket, millisecondsUntil(deadline)) != 1) return false;
        const long got = receiveSome(socket, bytes.subspan(received));
        if (got <= 0) return false;
        received += static_cast<std::size_t>(got);
    }
    return true;
}

bool ServerLink::receiveGreeting(NetSocket socket) {
    // One deadline spans both the version and the id, so the greeting as a whole is bounded, not
    // each part.
    const double deadline = secondsFromNow(kGreetingWaitMs);
    std::array<std::uint8_t, 8> version{};
    if (!receiveWithin(socket, version, deadline)) return false;

    // Stored before the comparison, so `getVersion` can still show what the server sent after a
    // `BadVersion`. The ninth character is not touched and stays the terminator.
    std::memcpy(version_.data(), version.data(), version.size());
    versionReceived_ = true;
    std::string shown(getVersion());
    // `getVersion` gives at most 8 characters, so the subtraction cannot wrap. A 6-character
    // version is shown with two leading spaces.
    shown.insert(0, 8 - shown.size(), ' ');
    reportError("Server version: '" + shown + "'");
    if (std::memcmp(version.data(), serverVersionString().data(), version.size()) != 0) {
        state_ = ServerLinkState::BadVersion;
        return false;
    }

    std::array<std::uint8_t, 1> id{};
    if (!receiveWithin(socket, id, deadline)) return false;
    // 0xFF in place of an id means the server refuses the player, which leaves 0 to 254 as ids.
    if (id[0] == 0xFF) {
        state_ = ServerLinkState::Rejected;
        return false;
    }
    id_ = id[0];
    return true;
}

ServerLink::~ServerLink() {
    if (currentLink == this) currentLink = nullptr;
    // Must be noted before `closeSockets` resets the socket, or the statistics would never be
    // printed.
    const bool wasConnected = tcpSocket_ != kNoSocket;
    closeSockets();
    if (ownsRecording_) recording.end();
    ownsRecording_ = false;
    if (wasConnected) printStatistics();
}

// Resets each handle after closing it, so calling this again does nothing.
void ServerLink::closeSockets() {
    if (tcpSocket_ != kNoSocket) {
        shutdownSocket(tcpSocket_);
        closeNetSocket(tcpSocket_);
        tcpSocket_ = kNoSocket;
    }
    if (udpSocket_ != kNoSocket) {
        closeNetSocket(udpSocket_);
        udpSocket_ = kNoSocket;
    }
    udpConfirmed_ = false;
}

std::string_view ServerLink::getVersion() const {
    const auto* begin = version_.data();
    // The search stops after 8 characters, so a version that fills all of them is returned whole
    // and one with a zero byte ends there.
    return std::string_view(begin, std::find(begin, begin + 8, '\0') - begin);
}

bool ServerLink::send(std::uint16_t code, std::span<const std::uint8_t> payload) {
    if (state_ != ServerLinkState::Okay || payload.size() > kMaxSendPayload) return false;

    std::array<std::uint8_t, kFrameHeaderSize + kMaxSendPayload> frame;
    // The result is dereferenced without a test. This relies on the payload check above, which
    // keeps header and payload within the array: 4 + 1020 = 1024 bytes.
    const auto bytes = *writeFrame(frame, code, payload);

    // The link request goes by UDP as soon as the socket exists, since it is the message that sets
    // the channel up. The other listed codes, such as "sb", stay on TCP until the channel is
    // confirmed.
    const bool byUdp =
        udpSocket_ != kNoSocket && (code == kUdpLinkRequest || (udpConfirmed_ && travelsByUdp(code)));
    // A datagram goes out whole or counts as failed. This path changes neither the traffic
    // counters nor `state_`.
    if (byUdp) return sendDatagram(udpSocket_, bytes, server_) == static_cast<long>(bytes.size());

    std::size_t sent = 0;
    // The stream may take a frame in parts: if 10 of 24 bytes are accepted, the next round offers
    // the remaining 14.
    while (sent < bytes.size()) {
        const long count = sendSome(tcpSocket_, bytes.subspan(sent));
        if (count <= 0) {
            // Has to read the error before any other socket call can replace it. Other errors fail
            // this message but leave the link `Okay`.
            if (meansHungUp(lastSocketError())) state_ = ServerLinkState::Hungup;
            break;
        }
        sent += static_cast<std::size_t>(count);
    }
    traffic.bytesSent += static_cast<std::uint32_t>(sent);
    traffic.packetsSent += 1;
    return sent == bytes.size();
}

// Takes at most one datagram and gives only `ReadMessage` or `ReadNothing`: an unusable datagram
// is dropped and never fails the link. `code` and `length` are set only for a message.
int ServerLink::readDatagram(std::uint16_t& code, std::uint16_t& length,
                             std::span<std::uint8_t, kMaxPayload> buffer) {
    std::array<std::uint8_t, kMaxPayload> datagram;
    SocketAddress from;
    const long received = receiveDatagram(udpSocket_, datagram, &from);
    // Only the server's host may speak on this channel, and a datagram must carry all it announces.
    if (received < 4 || from.address != server_.address) return ReadNothing;
    udpAddress_ = from;
    const std::uint16_t announced = bigEndian16(datagram.data());
    // At least 4 bytes are known to be there, so the subtraction cannot wrap. A 10-byte datagram
    // may announce up to 6 payload bytes; with 7 it is dropped, with 5 the surplus byte is
    // ignored.
    if (announced > static_cast<std::size_t>(received) - 4) return ReadNothing;
    length = announced;
    code = bigEndian16(datagram.data() + 2);
    std::memcpy(buffer.data(), datagram.data() + 4, announced);
    return ReadMessage;
}

int ServerLink::read(std::uint16_t& code, std::uint16_t& length, std::span<std::uint8_t, kMaxPayload> buffer,
                     int timeoutMs) {
    code = 0;
    length = 0;
    if (state_ != ServerLinkState::Okay) return ReadFailed;

    // UDP comes first. When it has nothing usable, TCP is polled with no wait, so that datagrams
    // arriving meanwhile are not held up behind a quiet stream.
    if (udpSocket_ != kNoSocket) {
        if (readDatagram(code, length, buffer) == ReadMessage) return ReadMessage;
        timeoutMs = 0;
    }

    const bool unlimited = timeoutMs < 0;
    const double deadline = unlimited ? 0.0 : secondsFromNow(timeoutMs);
    for (;;) {
        // The deadline is fixed before the loop, so a message in many pieces does not extend the
        // caller's time-out.
        const int ready = waitReadable(tcpSocket_, unlimited ? -1 : millisecondsUntil(deadline));
        if (ready == 0) return ReadNothing;
        if (ready < 0) return ReadFailed;
        const long got = receiveSome(tcpSocket_, pending_.space());
        // A closed connection and a receive error end alike. `state_` stays as it is, so the
        // caller learns of the failure only from the result.
        if (got <= 0) return ReadFailed;

        // Noted before `received` moves the assembler on. Comparing before and after counts a
        // packet once, when its header becomes whole, however many pieces the payload takes.
        const bool wasInHeader = pending_.inHeader();
        const auto step = pending_.received(static_cast<std::size_t>(got));
        traffic.bytesReceived += static_cast<std::uint32_t>(got);
        // A header announcing too much is whole too: it counts as a packet before it is refused.
        const bool headerWhole = step == FrameAssembler::Step::TooLong || !pending_.inHeader();
        if (wasInHeader && !headerWhole) reportError("ServerLink::read() loop");
        if (wasInHeader && headerWhole) traffic.packetsReceived += 1;
        if (step == FrameAssembler::Step::TooLong) return ReadFailed;
        if (step == FrameAssembler::Step::Complete) {
            const auto payload = pending_.payload();
            code = pending_.code();
            length = static_cast<std::uint16_t>(payload.size());
            // An empty payload may have a null data pointer, which `memcpy` must not be given even
            // for zero bytes.
            if (!payload.empty()) std::memcpy(buffer.data(), payload.data(), payload.size());
            recording.append(pending_.frame());
            return ReadMessage;
        }
    }
}

// Needs a passed greeting and an open TCP socket, and does nothing when the UDP socket already
// exists. The new socket stays in a local variable until it is bound and non-blocking, so `read`
// and `send` never meet one half set up.
void ServerLink::requestUdpLink() {
    if (!versionReceived_ || tcpSocket_ == kNoSocket || udpSocket_ != kNoSocket) return;
    const NetSocket socket = openUdpSocket();
    if (socket == kNoSocket) return;

    // A channel that cannot be set up fully is closed again; the game goes on over TCP alone.
    const auto local = localAddressOf(tcpSocket_);
    if (!local) {
        reportError("Error: getsockname() failed, cannot get TCP port?");
        closeNetSocket(socket);
        return;
    }
    if (bindSocket(socket, *local) != 0) {
        reportSocketError("Error: Unable to bind the local UDP downlink port");
        closeNetSocket(socket);
        return;
    }
    udpAddress_ = *local;
    reportError("Network: Created local UDP downlink port {1}", {std::to_string(local->port)});
    // `read` tries a datagram without first waiting for one, so a blocking socket would stall it
    // whenever none is there.
    if (setNonBlocking(socket) < 0) {
        reportError("Error: Unable to set NonBlocking for UDP receive socket");
        closeNetSocket(socket);
        return;
    }
    // Must be set before the request is sent: `send` would otherwise find no UDP socket and use
    // TCP.
    udpSocket_ = socket;
    const std::uint8_t id[1] = {id_};
    send(kUdpLinkRequest, id);
}

// The flag is set before the answer because "og" is among the codes that need a confirmed channel;
// the answer thus goes by UDP itself.
void ServerLink::onUdpFromServer() {
    udpConfirmed_ = true;
    reportError("Got server's UDP packet back, server using UDP");
    send(kUdpLinkEstablished);
}

// Sends no answer, so the exchange ends here.
void ServerLink::onServerGotUdp() {
    udpConfirmed_ = true;
    reportError("Server got our UDP, using UDP to server");
}

} // namespace vorlak
