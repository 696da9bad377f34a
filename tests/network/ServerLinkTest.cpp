/*
 * Runs a ServerLink against a scripted server on loopback and checks what the link reads, sends,
 * counts and reports. A test builds the server first, since constructing the link connects and
 * goes through the greeting before it returns. Tests that need a working link then assert the Okay
 * state and feed bytes through the server's TCP or UDP side. Reads go through one helper that
 * returns result, code and payload together. Time is measured with a steady clock, because several
 * rules are about how long a call waits. The last test leaves the network side and checks the
 * recording file byte by byte.
 */
#include "network/ServerLink.h"
#include "network/MessageSender.h"
#include "network/Messages.h"

#include "WireBytes.h"
#include "support/Environment.h"
#include "support/ReportCollector.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorlak {
namespace {

using test::Greeting;
using test::ScriptedServer;
using Clock = std::chrono::steady_clock;

struct Incoming {
    int result = 0;
    std::uint16_t code = 0;
    std::vector<std::uint8_t> payload;
};

// Does one read and cuts the full-size buffer down to the length the link gave. The length starts
// at 0, so a read that leaves it alone yields an empty payload.
Incoming readFrom(ServerLink& link, int timeoutMs) {
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer{};
    Incoming incoming;
    std::uint16_t length = 0;
    incoming.result = link.read(incoming.code, length, buffer, timeoutMs);
    incoming.payload.assign(buffer.begin(), buffer.begin() + length);
    return incoming;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class ServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override { test::startNetworkForTests(); }
    // The test framework makes a fresh fixture for each test, so the collector is in place before
    // the test body builds a link and holds the reports of its handshake.
    test::ReportCollector reports;
};

TEST_F(ServerLinkTest, HandshakeGivesTheIdTheServerAssigns) {
    ScriptedServer server(Greeting::standard(7));
    ServerLink link(server.address(), server.port());
    EXPECT_EQ(link.getState(), ServerLinkState::Okay);
    EXPECT_EQ(link.getId(), 7);
    EXPECT_EQ(link.getVersion(), "VLKS1910");
    EXPECT_EQ(serverVersionString(), "VLKS1910");
    // Compares the whole list, so an additional report during a normal handshake fails the test
    // too.
    EXPECT_EQ(reports.reports(), std::vector<std::string>{"Server version: 'VLKS1910'"});
}

TEST_F(ServerLinkTest, HandshakeOutcomes) {
    // Pieces of one byte with 20 ms between them force the link to gather the greeting over many
    // receives. The total stays far below the five seconds after which the link gives up.
    const auto trickled = [] {
        auto greeting = Greeting::standard(4);
        greeting.pieceSize = 1;
        greeting.pauseMs = 20;
        return greeting;
    };
    // Dropping the last byte removes the id and leaves the version whole. Hanging up afterwards
    // makes the link meet the end of the stream, so this case does not have to sit out the time
    // limit.
    const auto hangsUpAfterVersion = [] {
        auto greeting = Greeting::withVersion("VLKS1910", 0);
        greeting.bytes.pop_back();
        greeting.hangUpAfter = true;
        return greeting;
    };
    // The expected version is the one the server sent, also where the link is refused: the link
    // keeps it for the caller even when the state is not Okay. Ids 254 and 255 mark the border
    // between a player and a rejection.
    const struct {
        const char* what;
        Greeting greeting;
        ServerLinkState state;
        std::string_view version;
    } cases[] = {
        {"another version", Greeting::withVersion("VLKS1911", 1), ServerLinkState::BadVersion, "VLKS1911"},
        {"id 255 rejects", Greeting::standard(0xFF), ServerLinkState::Rejected, "VLKS1910"},
        {"id 254 is a player", Greeting::standard(0xFE), ServerLinkState::Okay, "VLKS1910"},
        {"greeting a byte at a time", trickled(), ServerLinkState::Okay, "VLKS1910"},
        {"no id byte", hangsUpAfterVersion(), ServerLinkState::SocketError, "VLKS1910"},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.greeting);
        ServerLink link(server.address(), server.port());
        EXPECT_EQ(link.getState(), c.state) << c.what;
        EXPECT_EQ(link.getVersion(), c.version) << c.what;
        // A link that did not pass sends nothing and reads nothing.
        if (c.state != ServerLinkState::Okay) {
            EXPECT_FALSE(link.send(toWire(MessageCode::Exit))) << c.what;
            EXPECT_EQ(readFrom(link, 0).result, ReadFailed) << c.what;
        }
    }
}

TEST_F(ServerLinkTest, AServerThatStallsInTheGreetingIsGivenUpAfterFiveSeconds) {
    auto greeting = Greeting::standard(1);
    // Four bytes are less than the version alone, and the server does not hang up, so nothing but
    // the time limit can end the wait.
    greeting.bytes.resize(4);
    ScriptedServer server(greeting);
    // The clock starts before the link is built because the constructor itself does the waiting.
    const auto start = Clock::now();
    ServerLink link(server.address(), server.port());
    EXPECT_EQ(link.getState(), ServerLinkState::SocketError);
    // The lower bound sits a little under five seconds to allow for timer rounding, the upper one
    // well above it to allow for a busy machine.
    EXPECT_GE(secondsSince(start), 4.9);
    EXPECT_LT(secondsSince(start), 8.0);
    // With the version incomplete, the link answers with a zero version and not with the four
    // characters that came.
    EXPECT_EQ(link.getVersion(), "VLKS0000");
}

TEST_F(ServerLinkTest, ARefusedConnectIsReportedOnlyAfterTheWholeWait) {
    std::uint16_t port = 0;
    {
        // Port 0 lets the system pick a free port. Closing the listener then leaves a port number
        // on which nobody listens, so a connect to it is refused.
        const NetSocket listener = openTcpListener(SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 0});
        ASSERT_NE(listener, kNoSocket);
        port = localAddressOf(listener)->port;
        closeNetSocket(listener);
    }
    const auto start = Clock::now();
    ServerLink link(NetAddress::fromOctets(127, 0, 0, 1), port);
    EXPECT_EQ(link.getState(), ServerLinkState::SocketError);
    // Loopback refuses a connect almost at once, so the time that passes here is the link's own
    // wait.
    EXPECT_GE(secondsSince(start), 4.9);
}

TEST_F(ServerLinkTest, FramesThatArriveAByteAtATimeAreKeptUntilWhole) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);

    const auto frame = test::messageFrame(toClient::Alive{2, Vec3(1.0f, 2.0f, 3.0f), 0.5f});
    // Sends all but the last byte, with a read after each one. The link has to keep the partial
    // header and payload between calls, as the bytes already received do not come again.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        ASSERT_TRUE(server.sendRaw(std::span(frame).subspan(i, 1)));
        EXPECT_EQ(readFrom(link, 30).result, ReadNothing) << "after byte " << i;
    }
    ASSERT_TRUE(server.sendRaw(std::span(frame).last(1)));
    const auto whole = readFrom(link, 1000);
    ASSERT_EQ(whole.result, ReadMessage);
    EXPECT_EQ(whole.code, toWire(MessageCode::Alive));
    // A frame is two bytes of length, two of code and then the payload, so the payload starts at
    // offset 4.
    EXPECT_EQ(whole.payload, std::vector(frame.begin() + 4, frame.end()));
    // The count covers header and payload of the frame but not the greeting. The many unfinished
    // reads add no packets: one whole frame counts once.
    EXPECT_EQ(trafficCounters().bytesReceived, frame.size());
    EXPECT_EQ(trafficCounters().packetsReceived, 1u);
    // The header came in four parts: three receives left it unfinished.
    EXPECT_EQ(reports.count("ServerLink::read() loop"), 3u);

    // Nothing more waiting: a read with a time-out gives nothing once it has passed.
    const auto start = Clock::now();
    EXPECT_EQ(readFrom(link, 100).result, ReadNothing);
    EXPECT_GE(secondsSince(start), 0.09);
}

TEST_F(ServerLinkTest, FrameLengths) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);

    // A frame without payload is a full message: length 0, with the code alone carrying the
    // meaning. It must not be mistaken for a read that found nothing.
    ASSERT_TRUE(server.sendFrame(toWire(MessageCode::Accept)));
    const auto empty = readFrom(link, 1000);
    EXPECT_EQ(empty.result, ReadMessage);
    EXPECT_EQ(empty.code, toWire(MessageCode::Accept));
    EXPECT_TRUE(empty.payload.empty());

    // 1024 bytes is the largest payload that is taken, which makes a frame of 1028 bytes with its
    // header.
    const std::vector<std::uint8_t> largest(1024, 0x5A);
    ASSERT_TRUE(server.sendFrame(toWire(MessageCode::SetVariables), largest));
    const auto full = readFrom(link, 1000);
    EXPECT_EQ(full.result, ReadMessage);
    EXPECT_EQ(full.payload, largest);

    // One byte over the largest payload: the link refuses it without reading on. Its header
    // came whole, so it is counted and not reported as a header in pieces.
    ASSERT_TRUE(server.sendRaw(test::hex("0401 6D67")));
    EXPECT_EQ(readFrom(link, 1000).result, ReadFailed);
    EXPECT_EQ(trafficCounters().packetsReceived, 3u);
    // The accept is 4 bytes, the largest frame 1028, and the refused frame adds the 4 bytes of its
    // header, as its length of 0x0401 = 1025 stops the read there.
    EXPECT_EQ(trafficCounters().bytesReceived, 4u + 1028u + 4u);
    EXPECT_EQ(reports.count("ServerLink::read() loop"), 0u);
}

TEST_F(ServerLinkTest, SendingFramesAndRefusingOversizedPayloads) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);

    link.sendJoinRequest(kTankPlayer, TeamId::RedTeam, "abc", "me");
    const auto join = server.receiveFrame();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->code, toWire(MessageCode::Enter));
    ASSERT_EQ(join->payload.size(), toServer::Enter::kSize);
    const auto request = toServer::Enter::read(WireReader(join->payload));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->callsign, "abc");
    EXPECT_EQ(request->team, TeamId::RedTeam);

    // One byte over the send limit. The refusal must happen before a byte leaves, or the server
    // would take the rest of the stream out of step.
    const std::vector<std::uint8_t> oversized(ServerLink::kMaxSendPayload + 1, 1);
    EXPECT_FALSE(link.send(toWire(MessageCode::Message), oversized));
    link.sendPauseState(true);
    // The next frame the server gets is the pause, which shows that nothing of the refused message
    // went out and that the refusal left the link usable.
    const auto pause = server.receiveFrame();
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->code, toWire(MessageCode::Pause));
    EXPECT_EQ(pause->payload, std::vector<std::uint8_t>{1});
    EXPECT_EQ(trafficCounters().packetsSent, 2u);
    // Join request: 4 header bytes and 165 of payload. Pause: 4 and 1. The refused message appears
    // in neither counter.
    EXPECT_EQ(trafficCounters().bytesSent, 4u + 165u + 4u + 1u);
}

TEST_F(ServerLinkTest, TheUdpChannelCarriesTheFrequentMessagesOnceConfirmed) {
    ScriptedServer server(Greeting::standard(3));
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);

    // Opens the UDP socket and sends the request from it. The datagram's sender address is kept in
    // clientUdp, since the server side has to aim its own datagrams there later on.
    link.requestUdpLink();
    ASSERT_TRUE(link.hasUdpSocket());
    SocketAddress clientUdp;
    const auto request = server.receiveDatagram(2000, &clientUdp);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->code, toWire(MessageCode::UdpLinkRequest));
    // The request carries the player id from the greeting, here 3.
    EXPECT_EQ(request->payload, std::vector<std::uint8_t>{3});
    EXPECT_EQ(reports.count("Network: Created local UDP downlink port " + std::to_string(clientUdp.port)),
              1u);

    // Unconfirmed, a tank state still goes by TCP.
    PlayerStateRecord state;
    link.sendTankState(3, state);
    const auto byTcp = server.receiveFrame();
    ASSERT_TRUE(byTcp);
    EXPECT_EQ(byTcp->code, toWire(MessageCode::PlayerUpdate));
    EXPECT_EQ(byTcp->payload.size(), PlayerUpdate::kSize);
    // The id is at offset 4 and the state record follows it, starting with its four-byte order
    // number in bytes 5 to 8. Byte 8 is the low byte of that number.
    EXPECT_EQ(byTcp->payload[4], 3);
    EXPECT_EQ(byTcp->payload[8], 1); // the first state sent is number 1

    // While the UDP socket is open a read never waits.
    const auto start = Clock::now();
    // The time-out of 5000 ms has no effect here, so a caller with an open UDP socket has to pace
    // its own polling.
    EXPECT_EQ(readFrom(link, 5000).result, ReadNothing);
    EXPECT_LT(secondsSince(start), 1.0);

    // The server's "of" comes by UDP; the client confirms with "og", by UDP as well.
    ASSERT_TRUE(server.sendDatagram(test::frameBytes(toWire(MessageCode::UdpLinkRequest), {}), clientUdp));
    Incoming confirm;
    // Since the read does not wait, the test polls, up to 100 times with 10 ms between tries,
    // which gives the datagram about a second to arrive.
    for (int i = 0; i < 100 && confirm.result != ReadMessage; ++i) {
        confirm = readFrom(link, 0);
        if (confirm.result != ReadMessage) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(confirm.result, ReadMessage);
    EXPECT_EQ(confirm.code, toWire(MessageCode::UdpLinkRequest));
    // Reading the message does not confirm the channel by itself. The caller passes the news on
    // with this call, which marks UDP as confirmed and sends the answer to the server.
    link.onUdpFromServer();
    EXPECT_TRUE(link.isUdpConfirmed());
    EXPECT_EQ(reports.count("Got server's UDP packet back, server using UDP"), 1u);
    const auto established = server.receiveDatagram(2000);
    ASSERT_TRUE(established);
    EXPECT_EQ(established->code, toWire(MessageCode::UdpLinkEstablished));

    link.sendTankState(3, state);
    const auto byUdp = server.receiveDatagram(2000);
    ASSERT_TRUE(byUdp);
    EXPECT_EQ(byUdp->code, toWire(MessageCode::PlayerUpdate));
    // The same record is sent again, so its number goes on from 1 to 2 although the channel
    // changed in between.
    EXPECT_EQ(byUdp->payload[8], 2);

    // Chat stays on TCP after the confirmation: the frame arrives there, and the 100 ms wait below
    // sees no datagram.
    sendMessage(link, toServer::Message{kAllPlayersId, "hello"});
    const auto chat = server.receiveFrame();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->code, toWire(MessageCode::Message));
    EXPECT_FALSE(server.receiveDatagram(100));
}

TEST_F(ServerLinkTest, AUdpChannelThatCannotBeSetUpLeavesTheLinkOnTcp) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);
    // The server knows the client's address only once it has accepted the connection, and the next
    // step needs that address.
    ASSERT_TRUE(server.waitForClient());

    // Another socket holds the UDP port that the link would bind.
    const NetSocket squatter = openUdpSocket();
    // TCP and UDP have separate port spaces, so this bind succeeds although the link's TCP
    // connection uses the same port number.
    ASSERT_EQ(bindSocket(squatter, server.clientAddress()), 0);
    link.requestUdpLink();
    // The port is released only after the link has tried to bind it; released earlier, it would
    // have been free and the set-up would succeed.
    closeNetSocket(squatter);
    EXPECT_FALSE(link.hasUdpSocket());
    EXPECT_EQ(reports.count("Network: Created local UDP downlink port " +
                            std::to_string(server.clientAddress().port)),
              0u);

    // Reads wait for TCP as before, and everything goes by TCP.
    const auto start = Clock::now();
    // Without a UDP socket the time-out counts again, in contrast to a link that has one open.
    EXPECT_EQ(readFrom(link, 200).result, ReadNothing);
    EXPECT_GE(secondsSince(start), 0.19);
    PlayerStateRecord state;
    link.sendTankState(1, state);
    const auto update = server.receiveFrame();
    ASSERT_TRUE(update);
    EXPECT_EQ(update->code, toWire(MessageCode::PlayerUpdate));
    EXPECT_FALSE(server.receiveDatagram(100));
}

TEST_F(ServerLinkTest, DatagramsThatAreShortOverlongOrFromAnotherHostAreIgnored) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);
    link.requestUdpLink();
    SocketAddress clientUdp;
    ASSERT_TRUE(server.receiveDatagram(2000, &clientUdp));

    const auto valid = test::messageFrame(toClient::NewRabbit{4});
    // Three bytes are less than the four-byte header, so neither a length nor a code can be taken
    // from them in full.
    ASSERT_TRUE(server.sendDatagram(test::hex("000070"), clientUdp));
    ASSERT_TRUE(server.sendDatagram(test::hex("0005 6E52 04"), clientUdp)); // announces 5, carries 1
    // Another host on loopback, where the system lets a socket speak from 127.0.0.2.
    const NetSocket stranger = openUdpSocket();
    ASSERT_EQ(bindSocket(stranger, SocketAddress{NetAddress::fromOctets(127, 0, 0, 2), 0}), 0);
    SocketAddress strangerSeenAs;
    ASSERT_TRUE(sendDatagram(stranger, valid, SocketAddress{server.address(), server.port()}) > 0);
    ASSERT_TRUE(server.receiveDatagram(2000, &strangerSeenAs));
    const bool hasSecondHost = strangerSeenAs.address == NetAddress::fromOctets(127, 0, 0, 2);
    if (hasSecondHost) {
        ASSERT_EQ(sendDatagram(stranger, valid, clientUdp), static_cast<long>(valid.size()));
    }
    closeNetSocket(stranger);
    // The good datagram goes last, behind the ones to be ignored, and has the same bytes as the
    // stranger's. Only the sender decides between those two.
    ASSERT_TRUE(server.sendDatagram(valid, clientUdp));

    // The reads below do not wait, so the datagrams get time to reach the socket first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An ignored datagram uses up one read, which gives nothing. That makes three reads with the
    // stranger's datagram (short, overlong, stranger) and two without it, before the good one
    // comes.
    for (int i = 0; i < (hasSecondHost ? 3 : 2); ++i) EXPECT_EQ(readFrom(link, 0).result, ReadNothing) << i;
    const auto rabbit = readFrom(link, 0);
    ASSERT_EQ(rabbit.result, ReadMessage);
    EXPECT_EQ(rabbit.code, toWire(MessageCode::NewRabbit));
    EXPECT_EQ(rabbit.payload, std::vector<std::uint8_t>{4});
}

TEST_F(ServerLinkTest, ALostServerFailsTheReadsAndHangsUpTheSends) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);
    server.hangUp();

    EXPECT_EQ(readFrom(link, 2000).result, ReadFailed);
    // The first send after the server has gone may still leave; one of the next finds the
    // connection reset.
    for (int i = 0; i < 50 && link.getState() == ServerLinkState::Okay; ++i) {
        link.sendSpawnRequest();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(link.getState(), ServerLinkState::Hungup);
    // After the hang-up a read fails at once and does not report a mere lack of data, so a polling
    // caller can tell the end from a quiet moment.
    EXPECT_EQ(readFrom(link, 0).result, ReadFailed);
}

TEST_F(ServerLinkTest, AMessageCutOffByALostServerFailsTheRead) {
    ScriptedServer server;
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);
    // The header announces five payload bytes and one follows. While the connection lives this is
    // an unfinished message; once it ends, the missing four can no longer come and the read fails.
    ASSERT_TRUE(server.sendRaw(test::hex("0005 6E52 01")));
    EXPECT_EQ(readFrom(link, 100).result, ReadNothing);
    server.hangUp();
    EXPECT_EQ(readFrom(link, 2000).result, ReadFailed);
}

// Reads the file in binary mode, so no byte is translated. A file that cannot be opened gives an
// empty vector, which the size check in the test catches before any offset is used.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts four bytes together with the lowest first: 01 00 00 00 gives 1. The top byte is widened to
// unsigned before the shift, so that a set high bit does not overflow an int. The caller must make
// sure that at + 3 is inside the vector.
std::int32_t littleEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST_F(ServerLinkTest, TheFirstLinkRecordsEveryLinksMessagesAndAloneEndsTheRecording) {
    const auto path = std::filesystem::temp_directory_path() / "vorlak-recording-test.bin";
    std::filesystem::remove(path);
    // Has to be set before the links are built and is cleared once both exist, so that later tests
    // do not record.
    test::setEnvironment("VORLAKSAVE", path.string());

    ScriptedServer userServer;
    ScriptedServer robotServer;
    auto user = std::make_unique<ServerLink>(userServer.address(), userServer.port());
    auto robot = std::make_unique<ServerLink>(robotServer.address(), robotServer.port());
    test::clearEnvironment("VORLAKSAVE");
    ASSERT_EQ(user->getState(), ServerLinkState::Okay);
    ASSERT_EQ(robot->getState(), ServerLinkState::Okay);

    const auto update = test::messageFrame(PlayerUpdate{});
    ASSERT_TRUE(userServer.sendRaw(update));
    ASSERT_EQ(readFrom(*user, 1000).result, ReadMessage);
    ASSERT_TRUE(robotServer.sendFrame(toWire(MessageCode::Accept)));
    ASSERT_EQ(readFrom(*robot, 1000).result, ReadMessage);

    // Destroying the first link closes the recording with the end record. The accept that the
    // second link reads afterwards must therefore be missing from the file.
    user.reset();
    ASSERT_TRUE(robotServer.sendFrame(toWire(MessageCode::Accept)));
    ASSERT_EQ(readFrom(*robot, 1000).result, ReadMessage);
    robot.reset();

    const auto bytes = fileBytes(path);
    std::filesystem::remove(path);
    // 55 bytes for the 43-byte state, 12 for the empty accept, then the end record.
    ASSERT_EQ(bytes.size(), 55u + 12u + 8u);
    EXPECT_EQ(littleEndianAt(bytes, 0), 1);
    EXPECT_GE(littleEndianAt(bytes, 4), 0);
    EXPECT_EQ(std::vector(bytes.begin() + 8, bytes.begin() + 55), update);
    // The second record starts at offset 55, its second number is at 59 and its frame at 63. The
    // end record starts at 67, with 0 where the others have 1, and its second number at 71 must
    // not be lower than the one before.
    EXPECT_EQ(littleEndianAt(bytes, 55), 1);
    EXPECT_EQ(std::vector(bytes.begin() + 63, bytes.begin() + 67), test::hex("0000 6163"));
    EXPECT_EQ(littleEndianAt(bytes, 67), 0);
    EXPECT_GE(littleEndianAt(bytes, 71), littleEndianAt(bytes, 59));
}

} // namespace
} // namespace vorlak
