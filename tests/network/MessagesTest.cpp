/*
 * Pins down the bytes of the network messages by setting field values beside the hex they must
 * produce, and checks the reading side against the same bytes. Messages of fixed size go through
 * the strictest helper, which also tries shortened and lengthened payloads. Messages with
 * open-ended text or counted entries use looser helpers or are checked by hand. The sample flag,
 * state and shot each have a matching byte constant that the layout tests splice into larger
 * messages, so a record and its constant must change together.
 */
#include "network/Messages.h"
#include "network/MessageSender.h"

#include "WireBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vorlak {
namespace {

using test::concat;
using test::hex;
using test::text;
using test::zeros;
using Bytes = std::vector<std::uint8_t>;

// Writes into a local buffer and returns a copy that outlives it. A failed write is recorded with
// EXPECT, since ASSERT cannot be used in a function that returns a value, and yields empty bytes,
// so the caller's comparison normally fails too.
template <typename Message>
Bytes payloadOf(const Message& message) {
    std::array<std::uint8_t, 1024> buffer{};
    const auto payload = writePayload(message, buffer);
    EXPECT_TRUE(payload.has_value());
    return payload ? Bytes(payload->begin(), payload->end()) : Bytes{};
}

/// The message writes exactly these bytes, reading them back writes them again, every shorter
/// prefix is refused, and a longer payload is taken with the extra bytes ignored.
template <typename Message>
void expectRoundTrip(const Message& message, const Bytes& bytes) {
    EXPECT_EQ(payloadOf(message), bytes);
    const auto read = Message::read(WireReader(bytes));
    // The next line reads through the optional, so the helper must stop here if it is empty.
    // ASSERT leaves only this helper; the calling test goes on with its next layout.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(payloadOf(*read), bytes);
}

// For messages whose payload has one fixed size. It adds to the round trip that kSize agrees with
// the bytes, that each shorter payload is refused, and that surplus bytes at the end do no harm.
template <typename Message>
void expectLayout(const Message& message, const Bytes& bytes) {
    expectRoundTrip(message, bytes);
    EXPECT_EQ(bytes.size(), Message::kSize);
    // Runs from the empty payload to one byte short of the whole. For a message with no fields the
    // loop does not run at all.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(Message::read(WireReader(bytes.data(), length)).has_value()) << "prefix of " << length;
    auto longer = bytes;
    longer.insert(longer.end(), {0xAA, 0xBB});
    const auto readLonger = Message::read(WireReader(longer));
    ASSERT_TRUE(readLonger.has_value());
    // Writing the message again gives the original bytes, which shows that AA BB were not taken
    // into a field.
    EXPECT_EQ(payloadOf(*readLonger), bytes);
}

// For counted messages, which are not tested against a fixed size. The whole payload must be
// accepted first; otherwise a reader that refuses everything would pass the loop.
template <typename Message>
void expectPrefixesRefused(const Bytes& bytes) {
    ASSERT_TRUE(Message::read(WireReader(bytes)));
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(Message::read(WireReader(bytes.data(), length))) << "prefix of " << length;
}

// A high-speed flag on the ground at (1, 2, 3), endurance 1, owner 0, not flying.
FlagRecord groundFlag() {
    FlagRecord flag;
    flag.kind = &Flags::HighSpeed;
    flag.status = FlagStatus::OnGround;
    flag.endurance = 1;
    flag.position = Vec3(1.0f, 2.0f, 3.0f);
    return flag;
}
// Abbreviation "V" padded with a NUL, status 1, endurance 1, a one-byte owner 0 and three
// big-endian floats, where 3F800000 is 1.0. The 36 zeros stand for the fields that groundFlag
// leaves at their defaults, giving 55 bytes in all.
const Bytes kGroundFlagBytes = concat({hex("5600 0001 0001 00 3F800000 40000000 40400000"), zeros(36)});

// A four-byte order, a two-byte status, position, velocity, azimuth and angular velocity: 4 + 2 +
// 12 + 12 + 4 + 4 = 38 bytes. BF800000 is -1.0, 3F000000 is 0.5 and C0000000 is -2.0.
const Bytes kStateBytes =
    hex("00000001 0001 3F800000 40000000 40400000 00000000 00000000 BF800000 3F000000 C0000000");
PlayerStateRecord state() {
    PlayerStateRecord record;
    record.order = 1;
    record.status = 1;
    record.position = Vec3(1.0f, 2.0f, 3.0f);
    record.velocity = Vec3(0.0f, 0.0f, -1.0f);
    record.azimuth = 0.5f;
    record.angularVelocity = -2.0f;
    return record;
}

// One byte for the player, two for the shot's number, position and velocity as six floats, one
// more float and a two-byte team: 1 + 2 + 24 + 4 + 2 = 33 bytes. The values differ so that swapped
// fields would show.
const Bytes kShotBytes = hex("03 0102 3F800000 40000000 40400000 00000000 00000000 BF800000 00000000 0001");
ShotUpdateRecord shot() {
    return ShotUpdateRecord{3,    0x0102,         Vec3(1.0f, 2.0f, 3.0f), Vec3(0.0f, 0.0f, -1.0f),
                            0.0f, TeamId::RedTeam};
}

TEST(MessageLayouts, ClientToServer) {
    // Teams travel as signed 16-bit numbers, so the automatic team, -2, is FFFE. Both texts are
    // padded to their full width, 3 + 29 = 32 and 3 + 125 = 128, and one zero byte closes the
    // message at 165 bytes.
    expectLayout(toServer::Enter{kTankPlayer, TeamId::AutomaticTeam, "abc", "e@x"},
                 concat({hex("0000 FFFE"), text("abc"), zeros(29), text("e@x"), zeros(125), hex("00")}));
    expectLayout(toServer::GetWorld{0x100}, hex("00000100"));
    expectLayout(toServer::Killed{3, 1, -1}, hex("03 0001 FFFF"));
    expectLayout(toServer::GrabFlag{10}, hex("000A"));
    expectLayout(toServer::DropFlag{Vec3(1.0f, 2.0f, 3.0f)}, hex("3F800000 40000000 40400000"));
    expectLayout(toServer::CaptureFlag{TeamId::BlueTeam}, hex("0003"));
    expectLayout(toServer::TransferFlag{2, 3}, hex("02 03"));
    expectLayout(toServer::Teleport{5, 6}, hex("0005 0006"));
    expectLayout(toServer::Pause{1}, hex("01"));
    // The receiver is a single byte, F9 for the red team's channel, and the text is padded to 2 +
    // 126 = 128 bytes.
    expectLayout(toServer::Message{teamChannelId(TeamId::RedTeam), "hi"},
                 concat({hex("F9"), text("hi"), zeros(126)}));
    expectLayout(toServer::UdpLinkRequest{7}, hex("07"));
    // An exit has no payload, so it is written as nothing and read from nothing.
    expectLayout(toServer::Exit{}, {});
}

TEST(MessageLayouts, BothWays) {
    expectLayout(PlayerUpdate{1.0f, 7, state()}, concat({hex("3F800000 07"), kStateBytes}));
    // The flag follows the shot as its two letters, 47 4D for "GM", and then comes 3.5 as the
    // float 40600000.
    expectLayout(ShotBegin{FireRecord{shot(), &Flags::GuidedMissile, 3.5f}},
                 concat({kShotBytes, hex("474D 40600000")}));
    expectLayout(ShotEnd{5, -1, 1}, hex("05 FFFF 0001"));
    // The missing player id is written as the byte FF rather than left out, so the size stays the
    // same with or without a target.
    expectLayout(GuidedMissile{shot(), kNoPlayerId}, concat({kShotBytes, hex("FF")}));
    expectLayout(LagPing{{0xAB, 0xCD}}, hex("ABCD"));
}

TEST(MessageLayouts, ServerToClient) {
    expectLayout(toClient::Reject{4}, hex("0004"));
    expectLayout(
        toClient::AddPlayer{9, kComputerPlayer, TeamId::GreenTeam, 3, 4, 5, "tank", "x"},
        concat({hex("09 0001 0002 0003 0004 0005"), text("tank"), zeros(28), text("x"), zeros(127)}));
    expectLayout(toClient::RemovePlayer{5}, hex("05"));
    expectLayout(toClient::Alive{2, Vec3(1.0f, 2.0f, 3.0f), 0.5f},
                 hex("02 3F800000 40000000 40400000 3F000000"));
    expectLayout(toClient::Killed{4, 3, 2, -1}, hex("04 03 0002 FFFF"));
    // Player ids take one byte and flag indexes two, hence 01 0002 here but 01 02 0003 for a
    // transfer, which names two players before the flag.
    expectLayout(toClient::GrabFlag{1, 2, groundFlag()}, concat({hex("01 0002"), kGroundFlagBytes}));
    expectLayout(toClient::DropFlag{1, 2, groundFlag()}, concat({hex("01 0002"), kGroundFlagBytes}));
    expectLayout(toClient::CaptureFlag{1, 2, TeamId::RedTeam}, hex("01 0002 0001"));
    // The flag transfer's fields make 59 bytes.
    expectLayout(toClient::TransferFlag{1, 2, 3, groundFlag()},
                 concat({hex("01 02 0003"), kGroundFlagBytes}));
    expectLayout(toClient::Teleport{1, 2, 3}, hex("01 0002 0003"));
    expectLayout(toClient::NewRabbit{2}, hex("02"));
    // The value for a single player takes the place of a team and is written as FFFF.
    expectLayout(toClient::ScoreOver{3, toClient::ScoreOver::kSinglePlayer}, hex("03 FFFF"));
    expectLayout(toClient::TimeUpdate{300}, hex("012C"));
}

TEST(MessageLayouts, TeamAndPlayerFieldsKeepTheirSign) {
    // FFFF has to be read as -1, which is no team. Read as unsigned it would become 65535 and
    // match no team value.
    const auto join = toServer::Enter::read(WireReader(concat({hex("0001 FFFF"), zeros(161)})));
    ASSERT_TRUE(join);
    EXPECT_EQ(join->team, TeamId::NoTeam);
    const auto captured = toClient::CaptureFlag::read(WireReader(hex("01 0002 0006")));
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->team, TeamId::RabbitTeam);
}

TEST(MessageTexts, EndAtTheirFieldWhenNoNulEndsThem) {
    // A callsign that fills its whole field, and an e-mail text with no NUL at all.
    const auto bytes = concat({hex("01 0000 0001 0000 0000 0000"), Bytes(32, 'c'), Bytes(128, 'm')});
    const auto player = toClient::AddPlayer::read(WireReader(bytes));
    ASSERT_TRUE(player);
    // All 32 characters are kept: reading stops at the edge of the field, even though the writer
    // never fills the last byte itself.
    EXPECT_EQ(player->callsign, std::string(32, 'c'));
    EXPECT_EQ(player->email, std::string(128, 'm'));
    EXPECT_EQ(player->team, TeamId::RedTeam);

    const auto chatBytes = concat({hex("FD FE"), text("hello")});
    // Here the text runs to the end of the payload, so its length comes from the message and no
    // closing NUL is needed.
    const auto chat = toClient::Message::read(WireReader(chatBytes));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->text, "hello");
    EXPECT_EQ(chat->senderId, kServerPlayerId);

    const auto hashBytes = concat({text("t1234"), hex("00 41")});
    const auto hash = toClient::WorldHash::read(WireReader(hashBytes));
    ASSERT_TRUE(hash);
    // The hash ends at its NUL, and the byte 41 after it is ignored.
    EXPECT_EQ(hash->hash, "t1234");
}

TEST(MessageTexts, WritingCutsLongTextsSoThatANulEndsThem) {
    const std::string longName(40, 'n');
    const auto bytes = payloadOf(toServer::Enter{kTankPlayer, TeamId::RedTeam, longName, ""});
    ASSERT_EQ(bytes.size(), toServer::Enter::kSize);
    // The callsign begins after the two-byte type and the two-byte team. Of its 32 bytes the last
    // is kept for the NUL, so 40 letters are cut to 31.
    EXPECT_EQ(bytes[4 + 30], 'n');
    EXPECT_EQ(bytes[4 + 31], 0);
    EXPECT_EQ(toServer::Enter::read(WireReader(bytes))->callsign, std::string(31, 'n'));

    // A message to a client is as long as its text and one NUL, without padding, which is why it
    // has no fixed size to check against.
    expectRoundTrip(toClient::Message{kServerPlayerId, 3, "ok"},
                    concat({hex("FD 03"), text("ok"), hex("00")}));
    // One byte holds the sender but not the receiver, so there is no message to return.
    EXPECT_FALSE(toClient::Message::read(WireReader(hex("FD"))));
}

TEST(MessageTexts, EmptyTextsWriteOnlyTheirPadding) {
    // Texts that were never set hold no storage at all.
    const auto join = payloadOf(toServer::Enter{kTankPlayer, TeamId::RogueTeam, {}, {}});
    EXPECT_EQ(join, concat({hex("00 00 00 00"), zeros(kCallsignWidth + kEmailWidth + 1)}));
    // The two directions differ for an empty chat text: the client sends the full padded width,
    // while the server sends only the closing NUL.
    expectRoundTrip(toServer::Message{kAllPlayersId, {}}, concat({hex("FE"), zeros(kChatWidth)}));
    expectRoundTrip(toClient::Message{1, 2, {}}, hex("01 02 00"));
}

TEST(CountedMessages, FlagScoreAndTeamUpdates) {
    // One entry is a two-byte index and the 55-byte flag, so with the two-byte count in front the
    // payload is 59 bytes.
    const std::array flags{toClient::FlagUpdateEntry{4, groundFlag()}};
    std::array<std::uint8_t, 1024> buffer{};
    WireWriter out(buffer);
    toClient::FlagUpdate::write(out, flags);
    const auto flagBytes = concat({hex("0001 0004"), kGroundFlagBytes});
    ASSERT_EQ(Bytes(out.written().begin(), out.written().end()), flagBytes);
    const auto update = toClient::FlagUpdate::read(WireReader(flagBytes));
    ASSERT_TRUE(update);
    ASSERT_EQ(update->count, 1);
    EXPECT_EQ(update->entry(0).flagIndex, 4);
    EXPECT_EQ(update->entry(0).flag.kind, &Flags::HighSpeed);
    EXPECT_EQ(update->entry(0).flag.position, Vec3(1.0f, 2.0f, 3.0f));

    // A one-byte count, then 7 bytes for each player: the id and three 16-bit numbers, the last
    // being team kills. The check reads the second entry, which would come out wrong if the step
    // from entry to entry were not 7.
    const auto scoreBytes = hex("02 01 0003 0004 0000 02 0005 0006 0001");
    const auto scores = toClient::Score::read(WireReader(scoreBytes));
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->count, 2);
    EXPECT_EQ(scores->entry(1).playerId, 2);
    EXPECT_EQ(scores->entry(1).teamKills, 1);

    // The count takes one byte and an entry 8: the team and three 16-bit numbers, where 000A is
    // 10.
    const auto teamBytes = hex("01 0001 0003 000A 0002");
    const auto teams = toClient::TeamUpdate::read(WireReader(teamBytes));
    ASSERT_TRUE(teams);
    EXPECT_EQ(teams->entry(0).team, TeamId::RedTeam);
    EXPECT_EQ(teams->entry(0).record, (TeamRecord{3, 10, 2}));

    // Empty lists are the count alone.
    EXPECT_TRUE(toClient::FlagUpdate::read(WireReader(hex("0000"))));
    EXPECT_TRUE(toClient::TeamUpdate::read(WireReader(hex("00"))));

    // A count that promises more entries than came refuses the message.
    expectPrefixesRefused<toClient::FlagUpdate>(flagBytes);
    expectPrefixesRefused<toClient::Score>(scoreBytes);
    expectPrefixesRefused<toClient::TeamUpdate>(teamBytes);
}

TEST(CountedMessages, SetVariablesVisitsEveryCompleteEntry) {
    // The second value is empty on purpose: an entry without a value must still be visited and not
    // end the list.
    const toClient::Variable variables[] = {{"_shotSpeed", "100"}, {"_tankSpeed", ""}};
    std::array<std::uint8_t, 1024> buffer{};
    WireWriter out(buffer);
    ASSERT_TRUE(toClient::SetVariables::write(out, variables));
    // Copied out because the same buffer is written again at the end of the test.
    const Bytes bytes(out.written().begin(), out.written().end());
    EXPECT_EQ(bytes, concat({hex("0002 0A"), text("_shotSpeed"), hex("03"), text("100"), hex("0A"),
                             text("_tankSpeed"), hex("00")}));

    const auto read = toClient::SetVariables::read(WireReader(bytes));
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, std::string>> seen;
    read->forEach([&](toClient::Variable v) { seen.emplace_back(v.name, v.value); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"_shotSpeed", "100"}));
    EXPECT_EQ(seen[1].second, "");

    // Even the last prefix, which lacks only the zero length of the empty value, must be refused
    // when the message is read, before any entry is visited.
    expectPrefixesRefused<toClient::SetVariables>(bytes);

    // A name's length is written in one byte, so 255 is the longest it can state; 256 must be
    // refused rather than wrap to 0.
    const std::string tooLong(256, 'x');
    const toClient::Variable overlong[] = {{tooLong, "1"}};
    WireWriter refused(buffer);
    EXPECT_FALSE(toClient::SetVariables::write(refused, overlong));
}

TEST(CountedMessages, FlagNegotiationListsEveryKindInRegistryOrder) {
    std::array<std::uint8_t, 1024> buffer{};
    WireWriter out(buffer);
    NegotiateFlags::writeAllKinds(out);
    // The list has no count in front: it is two bytes for each kind, and the reader works out the
    // number from the payload's size.
    ASSERT_EQ(out.size(), 2 * flagKindsByAbbreviation().size());
    EXPECT_EQ(out.written()[0], 0); // the null kind's empty abbreviation comes first
    EXPECT_EQ(out.written()[1], 0);

    // The server's answer: kinds this client lacks; an odd last byte is no entry.
    const auto answerBytes = hex("5A5A 4200 41");
    const auto answer = NegotiateFlags::read(WireReader(answerBytes));
    ASSERT_TRUE(answer);
    // Five bytes make two whole entries: 5A5A is "ZZ", and 4200 is "B" with its NUL padding
    // dropped.
    ASSERT_EQ(answer->count(), 2u);
    EXPECT_EQ(answer->abbreviation(0), "ZZ");
    EXPECT_EQ(answer->abbreviation(1), "B");
    // An empty payload is a valid answer with no entries, meaning that no kind is lacking.
    EXPECT_EQ(NegotiateFlags::read(WireReader())->count(), 0u);

    const auto chunkBytes = hex("00000010 0102");
    const auto chunk = toClient::WorldChunk::read(WireReader(chunkBytes));
    ASSERT_TRUE(chunk);
    // The first four bytes are a big-endian number, 0x10 = 16, and whatever follows is the chunk.
    // Three bytes cannot hold the number, so that payload is refused below.
    EXPECT_EQ(chunk->remaining, 16u);
    EXPECT_EQ(chunk->chunk.size(), 2u);
    EXPECT_FALSE(toClient::WorldChunk::read(WireReader(hex("000000"))));
}

TEST(MessageCodes, AreTheNamesLetters) {
    // A code is two ASCII letters with the first in the high byte: 70 75 is "pu" and 6E 52 is
    // "nR". Letter case counts, as the capital R shows.
    EXPECT_EQ(toWire(MessageCode::PlayerUpdate), 0x7075);
    EXPECT_EQ(toWire(MessageCode::NewRabbit), 0x6E52);
    EXPECT_EQ(toWire(MessageCode::Enter), 0x656E);
    EXPECT_EQ(toWire(MessageCode::UdpLinkRequest), 0x6F66);
}

} // namespace
} // namespace vorlak
