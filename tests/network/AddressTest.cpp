/*
 * Exercises address parsing, the packing of addresses and server identities, the wording of socket
 * errors, and real sockets on the local machine. The tests share a fixture that starts the network
 * first and holds a collector, against which the exact reports are compared. The socket tests
 * depend on order: a datagram or connection is started, waited for with a time limit, and only
 * then read or checked.
 */
#include "network/Broadcast.h"
#include "network/NetAddress.h"
#include "network/SocketErrors.h"

#include "WireBytes.h"
#include "support/ReportCollector.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <array>

namespace vorlak {
namespace {

using test::hex;

// gtest builds a new fixture for each test, so every test has a collector of its own and one
// test's reports are not compared in another.
class AddressTest : public ::testing::Test {
protected:
    void SetUp() override { test::startNetworkForTests(); }
    test::ReportCollector reports;
};

TEST_F(AddressTest, DottedAddressesParseWithoutALookUp) {
    const struct {
        const char* text;
        bool parses;
        const char* dotted;
    } cases[] = {
        {"1.2.3.4", true, "1.2.3.4"},      {"255.255.255.255", true, "255.255.255.255"},
        {"127.1", true, "127.0.0.1"},      // the shorter form the system's parser takes
        {"0x7f.0.0.1", true, "127.0.0.1"}, // and its hexadecimal parts
        {"1.2.3.256", false, ""},          {"", false, ""},
    };
    for (const auto& c : cases) {
        NetAddress address = NetAddress::fromOctets(9, 9, 9, 9);
        EXPECT_EQ(parseDottedQuad(c.text, address), c.parses) << c.text;
        EXPECT_EQ(address.dottedText(), c.parses ? c.dotted : "9.9.9.9") << c.text;
    }
    // A text with a NUL inside it is no address.
    NetAddress untouched;
    // The explicit length 9 takes in the NUL and the x after it. A parser that stopped at the NUL
    // would see a valid 1.2.3.4.
    EXPECT_FALSE(parseDottedQuad(std::string_view("1.2.3.4\0x", 9), untouched));

    EXPECT_EQ(NetAddress::resolve("1.2.3.4"), NetAddress::fromOctets(1, 2, 3, 4));
    EXPECT_EQ(NetAddress("255.255.255.255"), NetAddress::fromOctets(255, 255, 255, 255));
    // Neither the refused texts nor the two resolved addresses above may leave a report.
    EXPECT_TRUE(reports.reports().empty());
    EXPECT_TRUE(NetAddress().isAny());
    EXPECT_FALSE(NetAddress::fromOctets(255, 255, 255, 255).isAny());
}

TEST_F(AddressTest, AddressesAndServerIdentitiesTravelAsHeld) {
    ServerIdentity identity{NetAddress::fromOctets(10, 0, 0, 1), 0, 0x0102};
    const std::array<std::uint8_t, 2> port{0x14, 0x1A}; // 5146 in network order
    // Copying the bytes puts the port into the field in network order whatever the byte order of
    // the host.
    std::memcpy(&identity.portNetworkOrder, port.data(), 2);

    std::array<std::uint8_t, 8> buffer{};
    WireWriter out(buffer);
    identity.pack(out);
    ASSERT_TRUE(out.ok());
    std::uint8_t numberBytes[2];
    // The number travels in the host's own byte order, unlike the port, so the expected bytes are
    // taken from memory. On a little-endian host 0x0102 gives 02 01.
    std::memcpy(numberBytes, &identity.number, 2);
    EXPECT_EQ(std::vector(buffer.begin(), buffer.end()),
              (std::vector<std::uint8_t>{10, 0, 0, 1, 0x14, 0x1A, numberBytes[0], numberBytes[1]}));

    ServerIdentity read;
    WireReader in(buffer);
    ASSERT_TRUE(read.unpack(in));
    EXPECT_EQ(read, identity);
    // Seven bytes are one short of the packed 4 + 2 + 2, so the read must fail and leave the
    // identity equal to a default one.
    WireReader shortIn(buffer.data(), 7);
    ServerIdentity untouched;
    EXPECT_FALSE(untouched.unpack(shortIn));
    EXPECT_EQ(untouched, ServerIdentity{});
}

TEST_F(AddressTest, SocketErrorsAreReportedWithTheirText) {
    reportSocketErrorCode("Looking up host name", 11001);
    // Without a context the report is the error text alone, with no leading colon.
    reportSocketErrorCode(std::nullopt, 10054);
    reportSocketErrorCode("x", 12345);
    EXPECT_EQ(reports.reports(),
              (std::vector<std::string>{"Looking up host name: Host not found (11001)",
                                        "The virtual circuit was reset by the remote side (10054)",
                                        "x: <unknown error> (12345)"}));
    EXPECT_EQ(socketErrorText(10064), "Undocumented WinSock error code used in BSD");
    EXPECT_EQ(socketErrorText(10071), "Undocumented WinSock error code");
    EXPECT_EQ(socketErrorText(0), "<unknown error>");
}

TEST_F(AddressTest, TheBroadcastSocket) {
    SocketAddress target;
    EXPECT_EQ(openBroadcast(0, std::nullopt, &target), kNoSocket);
    EXPECT_EQ(openBroadcast(5154, std::nullopt, nullptr), kNoSocket);
    // When a service name is given it is looked up, and the report is about the name rather than
    // the negative port.
    EXPECT_EQ(openBroadcast(-3, "no-such-service-here", &target), kNoSocket);
    EXPECT_EQ(reports.reports(),
              (std::vector<std::string>{"openBroadcast: Invalid port 0",
                                        "openBroadcast: Must supply a return address structure!",
                                        "openBroadcast: No udp service no-such-service-here"}));
    // Drops the three expected reports so that the checks below see only what the working socket
    // causes.
    reports.clear();

    const NetSocket socket = openBroadcast(5154, std::nullopt, &target);
    ASSERT_NE(socket, kNoSocket);
    EXPECT_EQ(target, (SocketAddress{NetAddress::fromOctets(255, 255, 255, 255), 5154}));
    // Nothing waiting on a socket that never blocks: no datagram and no report.
    std::array<std::uint8_t, 60> buffer{};
    EXPECT_EQ(recvMulticast(socket, buffer, nullptr), 0);
    EXPECT_TRUE(reports.reports().empty());

    // A datagram longer than the buffer is an error of its own.
    const auto local = localAddressOf(socket);
    ASSERT_TRUE(local);
    const auto datagram = hex("0001 0203 0405 0607");
    const NetSocket sender = openUdpSocket();
    // The datagram goes over loopback to the port the system shows for the broadcast socket, and
    // all 8 bytes must be accepted.
    ASSERT_EQ(
        sendDatagram(sender, datagram, SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), local->port}), 8);
    closeNetSocket(sender);
    // Waiting first matters because the socket never blocks: a read made too early would return 0
    // as above instead of the error.
    ASSERT_EQ(waitReadable(socket, 2000), 1);
    std::array<std::uint8_t, 4> small{};
    EXPECT_EQ(recvMulticast(socket, small, nullptr), -1);
    ASSERT_EQ(reports.reports().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the wording is left open.
    EXPECT_EQ(reports.reports()[0].rfind("recvMulticast: The datagram was too large", 0), 0u);

    EXPECT_EQ(closeBroadcast(socket), 0);
    // Closing the "no socket" value counts as success, so a caller may close without checking that
    // the opening worked.
    EXPECT_EQ(closeBroadcast(kNoSocket), 0);
    EXPECT_EQ(openMulticast(), kNoSocket);
}

TEST_F(AddressTest, NonBlockingConnectAndWaitingOnSeveralSockets) {
    test::ScriptedServer server;
    const NetSocket socket = openTcpSocket();
    ASSERT_NE(socket, kNoSocket);
    ASSERT_GE(setNonBlocking(socket), 0);
    // A non-blocking connect may still be under way when it returns, so any result but failure is
    // accepted and the wait below settles it.
    ASSERT_NE(startConnect(socket, SocketAddress{server.address(), server.port()}), ConnectStart::Failed);

    SocketWait waits[] = {{socket, false, true}};
    // A connecting socket turns writable once the connection is made. The return value is the
    // number of sockets that became ready.
    ASSERT_EQ(waitSockets(waits, 2000000), 1);
    EXPECT_TRUE(waits[0].writable);

    // The greeting arrives; a socket with nothing waiting stays unmarked.
    const NetSocket idle = openUdpSocket();
    ASSERT_EQ(bindSocket(idle, SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), 0}), 0);
    // The idle socket stands first, so a mark put in the wrong entry would show.
    SocketWait reads[] = {{idle, true, false}, {socket, true, false}};
    ASSERT_EQ(waitSockets(reads, 2000000), 1);
    EXPECT_FALSE(reads[0].readable);
    EXPECT_TRUE(reads[1].readable);
    // Waiting on the idle socket alone runs out of time, which is reported as 0 ready sockets.
    EXPECT_EQ(waitSockets(std::span(reads).first(1), 250), 0);

    closeNetSocket(idle);
    closeNetSocket(socket);
}

} // namespace
} // namespace vorlak
