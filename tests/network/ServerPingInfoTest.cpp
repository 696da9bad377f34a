/*
 * Checks the 60-byte description of a game server in the forms it takes: the cache image, the hex
 * text and the reply datagram. One sample object and a hand-written reply with the same values
 * serve as the reference on both sides, so a change to one needs the same change to the other. The
 * loopback test then sends good and damaged replies to a real socket and ends with the request
 * that a browser sends out.
 */
#include "network/ServerPingInfo.h"
#include "network/Broadcast.h"

#include "WireBytes.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorlak {
namespace {

using test::concat;
using test::hex;
using test::text;
using test::zeros;

// Sets a part of the fields and leaves the others at their defaults. The defaults show in the
// reply too: the team maxima not set here appear there as 1.
ServerPingInfo sampleInfo() {
    ServerPingInfo info;
    info.serverId = ServerIdentity{NetAddress::fromOctets(10, 0, 0, 2), 0x1A14, 7};
    info.hostAddress = NetAddress::fromOctets(10, 0, 0, 3);
    info.gameStyle = 0x0021;
    info.maxShots = 3;
    info.badFlagTime = 600;
    info.maxTime = 900;
    info.maxPlayers = 20;
    info.redCount = 2;
    info.redMax = 10;
    info.observerCount = 1;
    return info;
}

// The reply a server of this version sends for sampleInfo(), as the browser receives it.
std::vector<std::uint8_t> reply(std::string_view version = "VLKS1910") {
    std::vector<std::uint8_t> identity(8);
    WireWriter out(identity);
    sampleInfo().serverId.pack(out);
    // The header gives 0x0038 = 56, the bytes after the four of the header: 8 version, 8 identity,
    // 4 address, 14 for seven 16-bit settings, 13 player counts and maxima, and 9 zeros.
    return concat({hex("0038 0303"), text(version), identity, hex("0A000003"),
                   hex("0021 0003 0000 0258 0000 0000 0384"), hex("14 00 01 02 0A 00 01 00 01 00 01 01 01"),
                   zeros(9)});
}

TEST(ServerPingInfo, ImageRoundTripsAndMatchesTheReplyLayout) {
    std::ostringstream out;
    sampleInfo().writeImage(out);
    const std::string image = out.str();
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), reply());

    ServerPingInfo read;
    std::istringstream in(image);
    ASSERT_TRUE(read.readImage(in));
    EXPECT_EQ(read, sampleInfo());
    EXPECT_TRUE(read.hasStyle(GameStyle::Ricochet));
    EXPECT_FALSE(read.hasStyle(GameStyle::RabbitChase));

    // A cache image is taken whatever its code, but needs its length and all 60 bytes.
    auto otherCode = image;
    // Byte 3 is the low byte of the message code, which follows the two length bytes.
    otherCode[3] = 0x7F;
    std::istringstream otherIn(otherCode);
    EXPECT_TRUE(ServerPingInfo{}.readImage(otherIn));
    std::istringstream shortIn(image.substr(0, 59));
    EXPECT_FALSE(ServerPingInfo{}.readImage(shortIn));
}

TEST(ServerPingInfo, HexFormAndCounts) {
    ServerPingInfo info = sampleInfo();
    // The hex form covers only the settings and the counts: 14 + 13 = 27 bytes, thus 54 digits.
    // The identity is not part of it and has to survive.
    info.fromHex(std::string(54, '0'));
    EXPECT_EQ(info.maxShots, 0);
    EXPECT_EQ(info.maxPlayers, 0);
    EXPECT_EQ(info.serverId, sampleInfo().serverId);

    info.fromHex("0021000300000258000000000384"
                 "1400010g0A0001000100010101");
    EXPECT_EQ(info.gameStyle, 0x21);
    EXPECT_EQ(info.maxTime, 900);
    // The digit pair "0g" is the fourth of the count bytes. A bad digit does not stop the parsing,
    // as the maximum after it still reads 0A = 10.
    EXPECT_EQ(info.redCount, 0); // 'g' counts as 0
    EXPECT_EQ(info.redMax, 10);
    EXPECT_EQ(info.observerMax, 1);

    // Clears how many are playing but keeps the limits, which belong to the server's set-up.
    info.clearPlayerCounts();
    EXPECT_EQ(info.observerCount, 0);
    EXPECT_EQ(info.redMax, 10);
    EXPECT_EQ(info.maxPlayers, 0x14);
}

TEST(ServerPingInfo, RepliesOverLoopback) {
    test::startNetworkForTests();
    SocketAddress target;
    const NetSocket browser = openBroadcast(5154, std::nullopt, &target);
    ASSERT_NE(browser, kNoSocket);
    // Takes the port the browser socket really has and pairs it with the loopback address, so the
    // test does not depend on which port was given.
    const SocketAddress browserAddress{NetAddress::fromOctets(127, 0, 0, 1), localAddressOf(browser)->port};
    const NetSocket server = openUdpSocket();

    const auto good = reply();
    // The reply without its four header bytes, so that cases can put another header before an
    // otherwise good body.
    const std::vector<std::uint8_t> body(good.begin() + 4, good.end());
    // Only the eighth version character may differ; a change in the seventh is refused. The last
    // case has a header that agrees with its 16 bytes of body, so it must fail for being shorter
    // than the 56 that a reply needs.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"this version", good, true},
        {"another last digit", reply("VLKS1911"), true},
        {"another seventh character", reply("VLKS1920"), false},
        {"wrong code", concat({hex("0038 0304"), body}), false},
        {"wrong length", concat({hex("0037 0303"), body}), false},
        {"our own request", hex("0002 0404 0000"), false},
        {"three bytes", hex("0002 04"), false},
        {"short body whose length matches",
         concat({hex("0010 0303"), std::vector(body.begin(), body.begin() + 16)}), false},
    };
    for (const auto& c : cases) {
        // One datagram is sent and awaited at a time, so that a result belongs to its own case.
        ASSERT_EQ(sendDatagram(server, c.bytes, browserAddress), static_cast<long>(c.bytes.size())) << c.what;
        ASSERT_EQ(waitReadable(browser, 2000), 1) << c.what;
        ServerPingInfo info;
        SocketAddress sender;
        EXPECT_EQ(info.receiveReply(browser, &sender), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(info, sampleInfo()) << c.what;
            EXPECT_EQ(sender.address, NetAddress::fromOctets(127, 0, 0, 1));
        }
    }
    EXPECT_FALSE(ServerPingInfo{}.receiveReply(browser, nullptr)); // nothing waiting

    // The request itself, sent to a socket on loopback instead of the broadcast address.
    // The replies above bound the server's socket to a port of the system's choosing.
    const SocketAddress serverAddress{NetAddress::fromOctets(127, 0, 0, 1), localAddressOf(server)->port};
    EXPECT_TRUE(ServerPingInfo::sendPingRequest(browser, serverAddress));
    EXPECT_FALSE(ServerPingInfo::sendPingRequest(kNoSocket, serverAddress));
    ASSERT_EQ(waitReadable(server, 2000), 1);
    // The buffer is larger than the request, so a request longer than 6 bytes would show in the
    // count and not be cut to fit.
    std::array<std::uint8_t, 16> request{};
    EXPECT_EQ(receiveDatagram(server, request, nullptr), 6);
    EXPECT_EQ(std::vector(request.begin(), request.begin() + 6), hex("0002 0404 0000"));

    closeNetSocket(server);
    closeBroadcast(browser);
}

} // namespace
} // namespace vorlak
