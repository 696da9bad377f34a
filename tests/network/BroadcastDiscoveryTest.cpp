// Local-network discovery end to end: the browser broadcasts its ping and a server answers.
// It broadcasts for real, so it runs only in a private network that holds loopback alone.

#include "network/Broadcast.h"
#include "network/ServerPingInfo.h"

#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace vorlak {
namespace {

TEST(BroadcastDiscovery, APingBroadcastIsAnsweredByTheServer) {
    if (std::getenv("VORLAK_PRIVATE_NETWORK") == nullptr) GTEST_SKIP() << "runs only in a private network";
    test::startNetworkForTests();

    // A server listening for pings on the discovery port.
    const NetSocket server = openUdpSocket();
    ASSERT_NE(server, kNoSocket);
    ASSERT_EQ(bindSocket(server, SocketAddress{NetAddress{}, 5154}), 0);

    SocketAddress target;
    const NetSocket browser = openBroadcast(5154, std::nullopt, &target);
    ASSERT_NE(browser, kNoSocket);
    ASSERT_TRUE(ServerPingInfo::sendPingRequest(browser, target));

    ASSERT_EQ(waitReadable(server, 2000), 1);
    std::array<std::uint8_t, 64> request{};
    SocketAddress browserAddress;
    ASSERT_EQ(receiveDatagram(server, request, &browserAddress), 6);
    EXPECT_EQ(request[3], 0x04);

    ServerPingInfo advertised;
    advertised.maxPlayers = 12;
    advertised.gameStyle = static_cast<std::uint16_t>(GameStyle::TeamFlags);
    std::ostringstream image;
    advertised.writeImage(image);
    const std::string reply = image.str();
    ASSERT_EQ(sendDatagram(server,
                           std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()),
                           browserAddress),
              static_cast<long>(reply.size()));

    ASSERT_EQ(waitReadable(browser, 2000), 1);
    ServerPingInfo found;
    SocketAddress sender;
    ASSERT_TRUE(found.receiveReply(browser, &sender));
    EXPECT_EQ(found, advertised);
    EXPECT_EQ(sender.port, 5154);

    closeNetSocket(server);
    closeBroadcast(browser);
}

} // namespace
} // namespace vorlak
