// Reading and sending messages allocates nothing: this program counts every allocation made
// through operator new while the link is at work.

#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"

#include "support/AllocationCounter.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

using test::messageFrame;

/// Reads one message and parses it as the game's dispatcher would; false when none came.
bool readAndParse(ServerLink& link, std::span<std::uint8_t, ServerLink::kMaxPayload> buffer,
                  int& fieldsSeen) {
    std::uint16_t code = 0;
    std::uint16_t length = 0;
    // The link fills in the code and length only for a message that came, so every other result
    // ends here before they are used.
    if (link.read(code, length, buffer, 2000) != ReadMessage) return false;
    // The reader ends at this message's length, not at the end of the buffer, which may still hold
    // bytes of an earlier, longer message.
    const WireReader in(buffer.data(), length);
    switch (static_cast<MessageCode>(code)) {
    case MessageCode::AddPlayer:
        if (const auto message = toClient::AddPlayer::read(in))
            fieldsSeen += static_cast<int>(message->callsign.size());
        break;
    case MessageCode::PlayerUpdate:
        if (const auto message = PlayerUpdate::read(in)) fieldsSeen += message->state.order;
        break;
    case MessageCode::SetVariables:
        if (const auto message = toClient::SetVariables::read(in))
            message->forEach(
                [&](toClient::Variable variable) { fieldsSeen += static_cast<int>(variable.value.size()); });
        break;
    case MessageCode::FlagUpdate:
        if (const auto message = toClient::FlagUpdate::read(in))
            for (std::size_t i = 0; i < message->count; ++i) fieldsSeen += message->entry(i).flagIndex;
        break;
    case MessageCode::Message:
        if (const auto message = toClient::Message::read(in))
            fieldsSeen += static_cast<int>(message->text.size());
        break;
    case MessageCode::ShotBegin:
        if (const auto message = ShotBegin::read(in))
            fieldsSeen += message->shot.flag == &Flags::GuidedMissile;
        break;
    default:
        break;
    }
    // True means only that a message arrived, even if its code is not handled or its payload did
    // not parse. The sum in fieldsSeen is what shows that the parsing worked.
    return true;
}

TEST(Allocation, ReadingAndSendingMessagesAllocatesNothing) {
    buildFlagKinds(); // as start-up does, before any message names a kind
    test::ScriptedServer server(test::Greeting::standard(2));
    ServerLink link(server.address(), server.port());
    ASSERT_EQ(link.getState(), ServerLinkState::Okay);

    // The UDP channel, confirmed, so that both ways of sending and reading are at work.
    link.requestUdpLink();
    SocketAddress clientUdp;
    // The server learns the client's UDP address from this first datagram and needs it to send the
    // shot back below.
    ASSERT_TRUE(server.receiveDatagram(2000, &clientUdp));
    link.onServerGotUdp();

    PlayerStateRecord state;
    // A distinct order number, so that the player update adds a recognisable 41 to the sum.
    state.order = 41;
    const toClient::Variable variables[] = {{"_shotSpeed", "100"}, {"_gravity", "-9.8"}};
    std::array<std::uint8_t, 1024> scratch{};
    WireWriter variableWriter(scratch);
    toClient::SetVariables::write(variableWriter, variables);
    // The flag indexes 3 and 4 are what the parser adds to the sum for this message.
    const toClient::FlagUpdateEntry flags[] = {{3, FlagRecord{}}, {4, FlagRecord{}}};
    std::array<std::uint8_t, 1024> flagScratch{};
    WireWriter flagWriter(flagScratch);
    toClient::FlagUpdate::write(flagWriter, flags);

    std::vector<std::uint8_t> stream;
    for (const auto& frame :
         {messageFrame(toClient::AddPlayer{5, kTankPlayer, TeamId::RedTeam, 0, 0, 0, "tank", "e"}),
          messageFrame(PlayerUpdate{1.0f, 5, state}),
          test::frameBytes(toWire(MessageCode::SetVariables), variableWriter.written()),
          test::frameBytes(toWire(MessageCode::FlagUpdate), flagWriter.written()),
          messageFrame(toClient::Message{kServerPlayerId, kAllPlayersId, "welcome"})})
        stream.insert(stream.end(), frame.begin(), frame.end());
    const auto shotFrame =
        messageFrame(ShotBegin{FireRecord{ShotUpdateRecord{}, &Flags::GuidedMissile, 1.0f}});
    // Five messages go out as one run of TCP bytes, so the link has to cut them apart by their
    // lengths. The sixth travels by UDP.
    ASSERT_TRUE(server.sendRaw(stream));
    ASSERT_TRUE(server.sendDatagram(shotFrame, clientUdp));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // The buffer, the counters and the shot are made before counting starts, so that only the
    // link's own work is measured.
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer{};
    int fieldsSeen = 0;
    int messagesRead = 0;
    const FireRecord fire{ShotUpdateRecord{}, &Flags::Laser, 2.0f};

    test::startCountingAllocations();
    // Each message read adds one, and the time limit inside the helper keeps a lost message from
    // hanging the test.
    for (int i = 0; i < 6; ++i) messagesRead += readAndParse(link, buffer, fieldsSeen);
    link.sendTankState(2, state);
    link.sendShotFired(fire);
    link.sendJoinRequest(kTankPlayer, TeamId::AutomaticTeam, "a callsign of some length",
                         "someone@somewhere");
    sendMessage(link, toServer::Message{kAllPlayersId, "a chat message that would not fit a short string"});
    // Counting has to stop before the checks, since gtest and the receiving calls of the server
    // may allocate too.
    const int allocations = test::stopCountingAllocations();

    EXPECT_EQ(allocations, 0);
    // Without this count and the sum below, a link that read nothing would pass as one that
    // allocates nothing.
    EXPECT_EQ(messagesRead, 6);
    // In order: "tank" 4, the state's order 41, the values "100" and "-9.8" 3 and 4, the flag
    // indexes 3 and 4, "welcome" 7, and 1 for the guided missile. A message that fails to parse
    // leaves its share out.
    EXPECT_EQ(fieldsSeen, 4 + 41 + 3 + 4 + 3 + 4 + 7 + 1);
    EXPECT_TRUE(server.receiveDatagram(2000)); // the tank state and the shot went by UDP
    EXPECT_TRUE(server.receiveDatagram(2000));
    // The join request and the chat message are the two that went by TCP.
    EXPECT_TRUE(server.receiveFrame());
    EXPECT_TRUE(server.receiveFrame());
}

} // namespace
} // namespace vorlak
