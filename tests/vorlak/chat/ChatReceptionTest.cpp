/*
 * Checks what the client does with an arriving chat message: the line it composes, the recipient
 * it picks for an answer, the automatic replies it sends and the sound it plays. The fixture
 * connects a real link to a scripted server, hands that link to the playing state and adds bob (3,
 * red) and ann (4, blue) beside a red user. chat() then feeds messages into the joined game, and
 * sentChat() reads what the client wrote back over the link. The tests that change launch options,
 * stored variables or the tick put them back at their end.
 */
#include "vorlak/chat/ChatReception.h"

#include "../play/JoinedGameFixture.h"
#include "FakeAudioDevice.h"
#include "base/Timestamp.h"
#include "network/ServerLink.h"
#include "support/ScriptedServer.h"
#include "system/sound/Sound.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/startup/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vorlak {
namespace {

using test::JoinedGame;
constexpr std::uint8_t kMe = JoinedGame::kMyId;
constexpr std::string_view kRed = "\033[31m";
constexpr std::string_view kCyan = "\033[36m";

TEST(ChatReceptionTest, LinesShowSenderAndRecipientByKind) {
    struct Case {
        ChatLineParts parts;
        std::string line;
    };
    // The flags come in the order private, to team, from the user, to self. Both names are filled
    // in each time, so a case also shows which of the two the line leaves out.
    auto parts = [](bool isPrivate, bool toTeam, bool fromUser, bool toSelf) {
        ChatLineParts p;
        p.senderName = "bob";
        p.recipientName = "ann";
        p.senderColor = kRed;
        p.highlight = "\033[4m";
        p.text = "hi";
        p.isPrivate = isPrivate;
        p.toTeam = toTeam;
        p.fromUser = fromUser;
        p.toSelf = toSelf;
        return p;
    };
    const std::string red(kRed), cyan(kCyan);
    // A private line names only the other side: "[bob->]" when it arrives, "[->ann]" when the user
    // sent it. A message from the user to themselves is the bare text, without names or colours.
    for (const Case& c : {
             Case{parts(false, false, false, false), red + "bob" + red + ": " + cyan + "hi"},
             Case{parts(false, true, false, false), red + "[Team] bob" + red + ": " + cyan + "hi"},
             Case{parts(true, false, false, false),
                  red + "\033[4m[bob" + red + "->]\033[0;1m " + cyan + "hi"},
             Case{parts(true, false, true, false), red + "\033[4m[->ann" + red + "]\033[0;1m " + cyan + "hi"},
             Case{parts(true, false, true, true), "hi"},
         })
        EXPECT_EQ(composeChatLine(c.parts), c.line);
    // With a port the name is "user@host:port", without one "user@host"; the password test below
    // relies on both forms.
    EXPECT_EQ(passwordVariableWithPort("me", "host", 5154), "me@host:5154");
    EXPECT_EQ(passwordVariable("me", "host"), "me@host");
}

/// A joined game whose link leads to a scripted server.
class ChatReceptionGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.waitForClient()) << "the link connects";
        ASSERT_EQ(link->getState(), ServerLinkState::Okay);
        // The link must be checked before this move, because the fixture's own pointer is null
        // afterwards.
        playingState().serverLink = std::move(link);
        game.add(3, TeamId::RedTeam, "bob");
        game.add(4, TeamId::BlueTeam, "ann");
        // Being red makes the red channel the user's own and leaves a message on the blue channel
        // meant for others.
        game.me().changeTeam(TeamId::RedTeam);
    }
    // The playing state outlives the fixture, so the link is dropped here, while the scripted
    // server still exists.
    void TearDown() override { playingState().serverLink.reset(); }

    void chat(std::uint8_t from, std::uint8_t to, std::string_view text) const {
        game.receive(toClient::Message{from, to, text});
    }
    /// The next chat the client sent, or nothing within a short wait.
    std::optional<toServer::Message> sentChat(std::vector<std::uint8_t>& keep) {
        const auto frame = server.receiveFrame(500);
        // Only one frame is read, so a frame of another kind also gives nothing and is used up.
        if (!frame || frame->code != toWire(MessageCode::Message)) return std::nullopt;
        // The payload goes into the caller's buffer before it is read, so its bytes stay available
        // beside the result for as long as the caller keeps them.
        keep = frame->payload;
        return toServer::Message::read(WireReader(keep));
    }

    // The server is declared before the link because the link's initializer asks it for address
    // and port.
    test::ScriptedServer server;
    std::unique_ptr<ServerLink> link = std::make_unique<ServerLink>(server.address(), server.port());
    JoinedGame game;
};

TEST_F(ChatReceptionGame, VersionQueriesAreAnsweredToTheAsker) {
    currentLaunchOptions().useUDP = true;
    chat(3, kMe, "CLIENTQUERY");
    std::vector<std::uint8_t> bytes;
    const auto reply = sentChat(bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->targetId, 3);
    EXPECT_EQ(reply->text, "Version " + std::string(getAppVersion()) + "+UDP");
    // One recipient byte plus 128 bytes of text: a short reply still fills the whole message.
    EXPECT_EQ(bytes.size(), 129u);
    EXPECT_EQ(game.me().getRecipient(), nullptr) << "the query is not shown as a message";
    currentLaunchOptions().useUDP = false;
}

TEST_F(ChatReceptionGame, PrivateMessagesChooseTheSenderAsRecipientWhenTheyAreForTheUser) {
    // Neither message is for the user: the first goes from ann to bob, the second to the other
    // team, so no recipient is chosen.
    chat(4, 3, "between the two of them");
    chat(4, teamChannelId(TeamId::BlueTeam), "blue only");
    EXPECT_EQ(game.me().getRecipient(), nullptr);
    chat(4, kMe, "to me");
    EXPECT_EQ(game.me().getRecipient(), findPlayerById(4));
    chat(3, kMe, "You are now an administrator!");
    EXPECT_FALSE(playingState().isAdmin) << "only the server grants it";
    chat(kServerPlayerId, kMe, "You are now an administrator!");
    EXPECT_TRUE(playingState().isAdmin);
}

TEST_F(ChatReceptionGame, SilencingEverybodyAlsoSilencesQueries) {
    // "*" matches every sender, so the query gets no reply and the private message picks no
    // recipient.
    playingState().silenceList = {"*"};
    chat(3, kMe, "CLIENTQUERY");
    chat(4, kMe, "to me");
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(sentChat(bytes));
    EXPECT_EQ(game.me().getRecipient(), nullptr);

    // A name silences that player alone: bob's message changes nothing, while ann's still makes
    // her the recipient.
    playingState().silenceList = {"bob"};
    chat(3, kMe, "from bob");
    EXPECT_EQ(game.me().getRecipient(), nullptr);
    chat(4, kMe, "from ann");
    EXPECT_EQ(game.me().getRecipient(), findPlayerById(4));
}

TEST_F(ChatReceptionGame, OnlyTheServersIdentifyRequestSendsTheStoredPassword) {
    // No game was joined here: the joined server's names are empty.
    auto& variables = VariableDatabase::instance();
    // User and host are empty and the port is 0, so "user@host:port" shrinks to "@:0" and the form
    // without a port to "@".
    variables.set("@:0", "withport", AccessLevel::User);
    variables.set("@", "without", AccessLevel::User);
    std::vector<std::uint8_t> bytes;
    chat(3, kMe, "Identify with /identify");
    EXPECT_FALSE(sentChat(bytes));

    chat(kServerPlayerId, kMe, "Identify with /identify");
    auto sent = sentChat(bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->targetId, kServerPlayerId);
    EXPECT_EQ(sent->text, "/identify withport");

    // With the port-specific entry gone, the lookup falls back to the name without a port.
    variables.unset("@:0", AccessLevel::User);
    // The outgoing buffer is shared with the line being typed, so the automatic reply must not
    // leave the server's id in its first byte.
    playingState().outgoingChat[0] = 4;
    chat(kServerPlayerId, kMe, "Identify with /identify");
    sent = sentChat(bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text, "/identify without");
    EXPECT_EQ(playingState().outgoingChat[0], 4) << "the typed line keeps its recipient";
    variables.unset("@", AccessLevel::User);
}

/// A device on which only the two message sounds load; it counts the effects played.
class MessageSoundDevice : public testing::FakeAudioDevice {
public:
    std::optional<std::vector<float>> readSoundFile(const std::string& path, int& frames,
                                                    int& rate) override {
        const std::string name = std::filesystem::path(path).stem().string();
        if (name != "message_private" && name != "message_team") return std::nullopt;
        frames = 100;
        rate = 22050;
        // Two samples per frame: 100 stereo frames are 200 floats.
        return std::vector<float>(2 * 100, 100.0f);
    }
    int played(SoundEffect effect) const {
        return static_cast<int>(std::count_if(posted.begin(), posted.end(), [effect](const SoundCommand& c) {
            return c.code == SoundCommandCode::PlayOwnSound && c.argument == static_cast<int>(effect);
        }));
    }
};

TEST_F(ChatReceptionGame, PrivateMessagesRingTwoSecondsApartFromAnySenderButTheServer) {
    MessageSoundDevice device;
    startSoundWith(device);
    ASSERT_TRUE(isSoundStarted());
    // The tick is exposed read-only, so the cast lets the test set the time itself instead of
    // waiting for seconds to pass.
    auto& tick = const_cast<Timestamp&>(Timestamp::getTick());
    const Timestamp kept = tick;

    tick = Timestamp(100000.0);
    chat(9, kMe, "from nobody the table knows");
    EXPECT_EQ(device.played(SoundEffect::MessagePrivate), 1);
    EXPECT_EQ(game.me().getRecipient(), nullptr) << "an unknown sender cannot be answered";
    tick = Timestamp(100001.0);
    // One second after the first ring is inside the two-second gap, so the count stays at 1; the
    // later message, four seconds after it, rings again.
    chat(3, kMe, "too soon");
    EXPECT_EQ(device.played(SoundEffect::MessagePrivate), 1);
    tick = Timestamp(100004.0);
    chat(kServerPlayerId, kMe, "the server never rings");
    chat(3, kMe, "later");
    EXPECT_EQ(device.played(SoundEffect::MessagePrivate), 2);
    // The private sound has just played at this same tick, yet the team sound is not held back by
    // it.
    chat(9, teamChannelId(TeamId::RedTeam), "a team message from nobody known");
    EXPECT_EQ(device.played(SoundEffect::MessageTeam), 1);

    // Sound has to stop before the device, a local of this test, is destroyed.
    stopSound();
    tick = kept;
}

} // namespace
} // namespace vorlak
