#include "vorlak/play/JoinGame.h"

#include "JoinedGameFixture.h"
#include "TestCatalogue.h"
#include "base/Random.h"
#include "network/ServerLink.h"
#include "support/ReportCollector.h"
#include "support/ScriptedServer.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/WorldCache.h"
#include "vorlak/startup/ClientSettings.h"
#include "vorlak/startup/LaunchOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace vorlak {
namespace {

// The player id given to the client in the greeting. An AddPlayer with this id describes the
// user's own tank; any other id is another player.
constexpr std::uint8_t kMe = 7;

using test::allFlagKinds;
using test::smallWorld;

template <typename Message>
std::vector<std::uint8_t> frame(const Message& message) {
    return test::messageFrame(message);
}
std::vector<std::uint8_t> frame(MessageCode code, std::span<const std::uint8_t> payload = {}) {
    return test::frameBytes(toWire(code), payload);
}

// The Enter payload expected from the options made in SetUp, so the callsign and email here must
// match those. The written part is a view into the local buffer and has to be copied out before
// returning.
std::vector<std::uint8_t> enterPayload(TeamId team) {
    std::array<std::uint8_t, 256> buffer;
    WireWriter out(buffer);
    toServer::Enter{kTankPlayer, team, "me", "me@here"}.write(out);
    return {out.written().begin(), out.written().end()};
}

// The builder is static, so borrowing it makes no JoinedGame, whose constructor would put a world
// and a tank of its own into the playing state.
toClient::AddPlayer addPlayer(std::uint8_t id, TeamId team, std::string_view callsign) {
    auto message = test::JoinedGame::player(id, team, callsign);
    return message;
}

/// The server's part: for each message the client should send next, what the server answers.
struct Exchange {
    // Any other code ends the script without a reply.
    MessageCode expect;
    std::vector<std::vector<std::uint8_t>> replies;
};

// The steps before the entry, for a world that fits in one chunk: the 0 says that no bytes are
// left to fetch. The empty flag answer means that no flag is missing. Tests replace the hash
// answer through index 1, so the order must stay.
std::vector<Exchange> worldExchanges(std::string_view hash, const std::vector<std::uint8_t>& world) {
    return {
        {MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags)}},
        {MessageCode::WorldHash, {frame(toClient::WorldHash{hash})}},
        {MessageCode::GetWorld, {frame(toClient::WorldChunk{0, world})}},
    };
}

class JoinGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetGameRules();
        // Nothing but these tests' files may be pruned from the cache.
        VariableDatabase::instance().set("worldCacheLimit", "1000000000", AccessLevel::User);
        options.serverName = "127.0.0.1";
        options.serverPort = server->port();
        options.setCallsign("me");
        options.setEmail("me@here");
        options.team = TeamId::RedTeam;
        // The hash names the cache file. A name left over from another run would let the client
        // skip GetWorld, and the script, still expecting that message, would stop.
        hash = "jointest" + std::to_string(randomValue()) + std::to_string(randomValue());
    }
    void TearDown() override {
        // Destroying a std::thread that is still joinable ends the process, so a test that did not
        // get as far as join() is cleaned up here.
        if (script.joinable()) script.join();
        leaveCurrentGame();
        std::error_code error;
        // The second name is the one used by the temporary world's test. With the error argument,
        // a file that was never written does not throw.
        for (const auto& name : {hash, "t" + hash}) std::filesystem::remove(worldCachePath(name), error);
    }

    /// Plays the exchanges in a thread of their own; the frames the client sent are kept.
    void serve(std::vector<Exchange> exchanges) {
        // The thread owns its copy of the exchanges but reaches server and received through this,
        // so neither may be touched by the test until join() has returned. Assigning over a thread
        // that is still joinable would end the process, so each serve needs its join before the
        // next.
        script = std::thread([this, exchanges = std::move(exchanges)] {
            if (!server->waitForClient()) return;
            for (const Exchange& exchange : exchanges) {
                const auto got = server->receiveFrame(8000);
                if (!got) return;
                // Kept before the code is checked, so an unexpected frame also counts in received
                // and shows up in the tests that check its size.
                received.push_back(*got);
                if (got->code != toWire(exchange.expect)) return;
                for (const auto& reply : exchange.replies) server->sendRaw(reply);
            }
        });
    }
    // Needs an earlier serve, even an empty one, because joining a std::thread that was never
    // started throws.
    bool join() {
        const bool joined = performJoin(options);
        script.join();
        return joined;
    }
    // Looks at the owning pointers and at the separately set current player and world, since one
    // left behind would point at a destroyed object.
    void expectNothingJoined() const {
        const PlayingState& state = playingState();
        EXPECT_FALSE(state.world);
        EXPECT_FALSE(state.localTank);
        EXPECT_FALSE(state.serverLink);
        EXPECT_EQ(UserPlayer::current(), nullptr);
        EXPECT_EQ(GameWorld::getWorld(), nullptr);
    }
    // Four exchanges, with the entry at index 3. The server puts the user on the red team whatever
    // team was asked for.
    std::vector<Exchange> fullJoin(std::vector<std::uint8_t> world) {
        auto exchanges = worldExchanges(hash, world);
        exchanges.push_back(
            {MessageCode::Enter, {frame(MessageCode::Accept), frame(addPlayer(kMe, TeamId::RedTeam, "me"))}});
        return exchanges;
    }

    std::unique_ptr<test::ScriptedServer> server =
        std::make_unique<test::ScriptedServer>(test::Greeting::standard(kMe));
    test::ReportCollector reports;
    LaunchOptions options;
    std::string hash;
    std::thread script;
    // Grows across joins, so a test that joins again and checks indices or the size clears it
    // first.
    std::vector<test::Frame> received;
};

TEST_F(JoinGameTest, JoinsByteForByteAndTakesTheFirstMessages) {
    const auto world = smallWorld();
    // Split in two so that the client has to ask twice, and its second request shows how it counts
    // what it already has.
    const std::size_t half = world.size() / 2;
    const std::vector<std::uint8_t> first(world.begin(), world.begin() + half);
    const std::vector<std::uint8_t> second(world.begin() + half, world.end());

    const std::array<toClient::TeamUpdateEntry, 1> teams{{{TeamId::GreenTeam, TeamRecord{1, 2, 3}}}};
    std::array<std::uint8_t, 64> teamBytes;
    WireWriter tu(teamBytes);
    toClient::TeamUpdate::write(tu, teams);
    const std::array<toClient::Variable, 1> rules{{{"_tankSpeed", "31"}}};
    std::array<std::uint8_t, 64> ruleBytes;
    WireWriter sv(ruleBytes);
    toClient::SetVariables::write(sv, rules);

    // The number in a chunk is the count of bytes still to come: the second half's size at first,
    // then 0. Another player, a team record and a variable arrive between Accept and the user's
    // own AddPlayer, so the join must handle them on the way instead of dropping them.
    serve({
        {MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags)}},
        {MessageCode::WorldHash, {frame(toClient::WorldHash{hash})}},
        {MessageCode::GetWorld,
         {frame(toClient::WorldChunk{static_cast<std::uint32_t>(second.size()), first})}},
        {MessageCode::GetWorld, {frame(toClient::WorldChunk{0, second})}},
        {MessageCode::Enter,
         {frame(MessageCode::Accept), frame(addPlayer(3, TeamId::BlueTeam, "other")),
          frame(MessageCode::TeamUpdate, tu.written()), frame(MessageCode::SetVariables, sv.written()),
          frame(addPlayer(kMe, TeamId::GreenTeam, "me"))}},
    });
    ASSERT_TRUE(join()) << (reports.reports().empty() ? "" : reports.reports().back());

    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].payload, allFlagKinds());
    EXPECT_TRUE(received[1].payload.empty());
    // GetWorld carries the offset to continue from in four bytes, the highest first: 0, then half.
    // The next line fills only the lowest byte, so it holds while half is below 256, that is for a
    // world of at most 511 bytes.
    EXPECT_EQ(received[2].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(received[3].payload, (std::vector<std::uint8_t>{0, 0, 0, static_cast<std::uint8_t>(half)}));
    EXPECT_EQ(received[4].payload, enterPayload(TeamId::RedTeam));
    // The expected bytes come from the project's own writer; the literal size pins the length
    // independently of it.
    EXPECT_EQ(received[4].payload.size(), 165u);

    const PlayingState& state = playingState();
    ASSERT_TRUE(state.world && state.localTank && state.serverLink);
    EXPECT_EQ(state.world->getBoxes().size(), 1u);
    EXPECT_EQ(state.localTank->getId(), kMe);
    EXPECT_EQ(state.localTank->getTeam(), TeamId::GreenTeam) << "the team the server chose";
    ASSERT_NE(findPlayerById(3), nullptr);
    EXPECT_STREQ(findPlayerById(3)->getCallSign(), "other");
    EXPECT_EQ(*state.world->getTeamRecord(TeamId::GreenTeam), (TeamRecord{1, 2, 3}));
    EXPECT_EQ(VariableDatabase::instance().get("_tankSpeed"), "31");
    EXPECT_TRUE(state.awaitingFirstSpawn);
    EXPECT_EQ(reports.count("No UDP connection, see Options to enable."), 1u);
    EXPECT_EQ(readCachedWorld(worldCachePath(hash)), world) << "the whole world is cached";
}

TEST_F(JoinGameTest, InARabbitChaseEveryoneButObserversAsksToBeRogue) {
    for (const TeamId asked : {TeamId::RedTeam, TeamId::ObserverTeam}) {
        server = std::make_unique<test::ScriptedServer>(test::Greeting::standard(kMe));
        options.serverPort = server->port();
        options.team = asked;
        received.clear();
        // The game style is part of the world, so the client can choose the team to ask for only
        // after decoding it.
        serve(fullJoin(smallWorld(static_cast<std::uint16_t>(GameStyle::RabbitChase))));
        ASSERT_TRUE(join());
        ASSERT_EQ(received.size(), 4u);
        EXPECT_EQ(received[3].payload,
                  enterPayload(asked == TeamId::ObserverTeam ? TeamId::ObserverTeam : TeamId::RogueTeam));
        leaveCurrentGame();
        // With the file left in place, the second round would find the world under the same hash
        // and send no GetWorld, which the script expects.
        std::filesystem::remove(worldCachePath(hash));
    }
}

TEST_F(JoinGameTest, EachRefusalIsReportedAndLeavesNothingJoined) {
    struct Case {
        std::vector<std::uint8_t> reply;
        const char* report;
    };
    // Reasons 4 and 5 have texts of their own, while 9 gets the general one. A message that is no
    // answer to an entry is reported with its wire code in hexadecimal.
    const std::vector<Case> cases{
        {frame(toClient::Reject{4}), "This team is full.  Try another team."},
        {frame(toClient::Reject{5}), "This game is full.  Try again later."},
        {frame(toClient::Reject{9}), "Communication error joining game [Rejected]."},
        {frame(MessageCode::SuperKill), "Server forced disconnection."},
        {frame(MessageCode::UdpLinkRequest), "Communication error joining game [Wrong Code 6f66]."},
    };
    for (const Case& c : cases) {
        server = std::make_unique<test::ScriptedServer>(test::Greeting::standard(kMe));
        options.serverPort = server->port();
        reports.clear();
        auto exchanges = worldExchanges(hash, smallWorld());
        // The refusal stands where Accept would, after a world that downloaded without fault.
        exchanges.push_back({MessageCode::Enter, {c.reply}});
        serve(exchanges);
        EXPECT_FALSE(join()) << c.report;
        EXPECT_EQ(reports.count(c.report), 1u) << c.report;
        expectNothingJoined();
        // The world decoded before the entry, so it is cached: the next case downloads it anew.
        EXPECT_TRUE(std::filesystem::remove(worldCachePath(hash)));
    }
}

TEST_F(JoinGameTest, FaultsBeforeTheEntryAreReported) {
    const auto world = smallWorld();
    std::vector<std::uint8_t> garbled = world;
    // The size stays the same, so the transfer completes and only the decoding fails.
    garbled[2] = 'x';
    // Two bytes for each flag, a one-letter name being filled up with a zero: 'M','Q' and 'V',0
    // are reported as "MQ, V".
    const std::array<std::uint8_t, 4> missing{'M', 'Q', 'V', 0};
    struct Case {
        std::vector<Exchange> exchanges;
        const char* report;
    };
    // Each script ends with the faulty answer. The last case sends an empty chunk that claims 10
    // more bytes; a client that simply asked again would repeat the same offset without end.
    const std::vector<Case> cases{
        {{{MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags, missing)}}},
         "Flags not supported by this client: MQ, V"},
        {{{MessageCode::NegotiateFlags, {frame(toClient::WorldHash{"x"})}}},
         "Unsupported response from server during flag negotiation"},
        {worldExchanges(hash, garbled), "Error downloading world database"},
        // The first chunk says 10 bytes follow; the next one brings 3 and says it is the end.
        {{{MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags)}},
          {MessageCode::WorldHash, {frame(toClient::WorldHash{hash})}},
          {MessageCode::GetWorld, {frame(toClient::WorldChunk{10, world})}},
          {MessageCode::GetWorld, {frame(toClient::WorldChunk{0, std::span(world).first(3)})}}},
         "Error downloading world database"},
        {{{MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags)}},
          {MessageCode::WorldHash, {frame(toClient::WorldHash{hash})}},
          {MessageCode::GetWorld, {frame(toClient::WorldChunk{10, {}})}}},
         "Error downloading world database"},
    };
    for (const Case& c : cases) {
        server = std::make_unique<test::ScriptedServer>(test::Greeting::standard(kMe));
        options.serverPort = server->port();
        reports.clear();
        serve(c.exchanges);
        EXPECT_FALSE(join()) << c.report;
        EXPECT_EQ(reports.count(c.report), 1u) << c.report;
        expectNothingJoined();
        EXPECT_FALSE(std::filesystem::exists(worldCachePath(hash))) << "only a decoded world is cached";
    }

    options.serverName.clear();
    // Called directly because no script thread is running for join() to wait on.
    EXPECT_FALSE(performJoin(options));
    EXPECT_EQ(reports.count("Can't figure out how to join."), 1u);
}

TEST_F(JoinGameTest, AServerOfAnotherVersionIsNamed) {
    server = std::make_unique<test::ScriptedServer>(test::Greeting::withVersion("VLKS9999", kMe));
    options.serverPort = server->port();
    // No exchanges: the thread only takes the connection, as the join must fail on the greeting,
    // before the first request.
    serve({});
    EXPECT_FALSE(join());
    EXPECT_EQ(reports.count("Incompatible server version VLKS9999"), 1u);
    expectNothingJoined();
}

TEST_F(JoinGameTest, TheCacheServesTheSameWorldAndReplacesOneThatDoesNotDecode) {
    const auto world = smallWorld();
    // A file that does not decode is downloaded anew.
    ASSERT_TRUE(storeCachedWorld(worldCachePath(hash), std::vector<std::uint8_t>(40, 0xEE), false));
    // This script includes GetWorld, so the join succeeds only if the client turns down the stored
    // file and downloads the world.
    serve(fullJoin(world));
    ASSERT_TRUE(join());
    EXPECT_EQ(readCachedWorld(worldCachePath(hash)), world);
    leaveCurrentGame();

    // The same hash again: no "gw" at all.
    server = std::make_unique<test::ScriptedServer>(test::Greeting::standard(kMe));
    options.serverPort = server->port();
    received.clear();
    // Without a GetWorld step, a client that asked for the world would stop the script and fail to
    // join.
    serve({
        {MessageCode::NegotiateFlags, {frame(MessageCode::NegotiateFlags)}},
        {MessageCode::WorldHash, {frame(toClient::WorldHash{hash})}},
        {MessageCode::Enter, {frame(MessageCode::Accept), frame(addPlayer(kMe, TeamId::RedTeam, "me"))}},
    });
    ASSERT_TRUE(join());
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(playingState().world->getBoxes().size(), 1u);
}

TEST_F(JoinGameTest, HashesThatAreNoPlainNameAreNotCached) {
    const std::string escaping = "../" + hash;
    auto exchanges = fullJoin(smallWorld());
    exchanges[1].replies = {frame(toClient::WorldHash{escaping})};
    serve(exchanges);
    ASSERT_TRUE(join());
    // Appended to the cache directory, "../" and the hash lead to its parent, which the next line
    // checks directly. The join itself must still succeed; only the caching is left out.
    EXPECT_FALSE(std::filesystem::exists(getCacheDirName() / (escaping + ".vwc")));
    EXPECT_FALSE(std::filesystem::exists(getCacheDirName().parent_path() / (hash + ".vwc")));
}

TEST_F(JoinGameTest, ATemporaryWorldIsCachedAsTheOldest) {
    auto exchanges = fullJoin(smallWorld());
    // The leading "t" marks the world as temporary.
    exchanges[1].replies = {frame(toClient::WorldHash{"t" + hash})};
    serve(exchanges);
    ASSERT_TRUE(join());
    const auto time = worldCacheFileAccessTime(worldCachePath("t" + hash));
    ASSERT_TRUE(time);
    // A negative time sorts before that of any file stamped with the present time.
    EXPECT_LT(*time, 0);
}

TEST_F(JoinGameTest, TheStoredPasswordIsTheJoinedServersEvenAfterTheMenusChangeTheOptions) {
    serve(fullJoin(smallWorld()));
    ASSERT_TRUE(join());
    auto& variables = VariableDatabase::instance();
    const std::string name = "me@127.0.0.1:" + std::to_string(options.serverPort);
    variables.set(name, "secret", AccessLevel::User);
    variables.set("mallory@elsewhere", "theirs", AccessLevel::User);
    currentLaunchOptions().setCallsign("mallory");
    currentLaunchOptions().setServerName("elsewhere");

    server->send(toClient::Message{kServerPlayerId, kMe, "Identify with /identify"});
    std::optional<test::Frame> sent;
    // The client handles messages only inside readServerMessages, so the loop alternates between
    // running it and waiting briefly for the answer.
    for (int tries = 0; tries < 100 && !sent; ++tries) {
        readServerMessages();
        sent = server->receiveFrame(20);
    }
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->code, toWire(MessageCode::Message));
    const auto message = toServer::Message::read(WireReader(sent->payload));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->targetId, kServerPlayerId);
    EXPECT_EQ(message->text, "/identify secret");
    variables.unset(name, AccessLevel::User);
    variables.unset("mallory@elsewhere", AccessLevel::User);
}

TEST_F(JoinGameTest, ALostServerIsACommunicationError) {
    serve(fullJoin(smallWorld()));
    ASSERT_TRUE(join());
    server->hangUp();
    // The loss is noticed while reading, and may take a few rounds to arrive. The loop stops at
    // the error, which must have been reported once.
    for (int tries = 0; tries < 100 && !playingState().serverError; ++tries) {
        readServerMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(playingState().serverError);
    EXPECT_EQ(reports.count("Server communication error"), 1u);
}

TEST_F(JoinGameTest, AFloodOfMessagesIsHandledAFrameAtATime) {
    serve(fullJoin(smallWorld()));
    ASSERT_TRUE(join());
    constexpr std::uint8_t kOther = 9;
    ASSERT_TRUE(server->sendRaw(frame(addPlayer(kOther, TeamId::BlueTeam, "other"))));
    const Player* other = nullptr;
    for (int tries = 0; tries < 100 && other == nullptr; ++tries) {
        readServerMessages();
        other = findPlayerById(kOther);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(other, nullptr);

    // Each score message sets the other player's wins to its own number, so the wins tell how
    // many messages a frame handled.
    const int sent = 3 * kMaxServerMessagesPerFrame;
    std::vector<std::uint8_t> flood;
    for (int i = 1; i <= sent; ++i) {
        std::array<std::uint8_t, 1 + toClient::ScoreEntry::kSize> payload{};
        WireWriter out(payload);
        const toClient::ScoreEntry entry{.playerId = kOther, .wins = static_cast<std::uint16_t>(i)};
        toClient::Score::write(out, std::span(&entry, 1));
        const auto bytes = test::frameBytes(toWire(MessageCode::Score), out.written());
        flood.insert(flood.end(), bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(server->sendRaw(flood));
    // Gives the whole flood time to reach the client. If only part had arrived, the first call
    // would handle fewer messages than its limit and the exact comparison below would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    readServerMessages();
    EXPECT_EQ(other->getWins(), kMaxServerMessagesPerFrame);
    // The last message sets wins to sent, so reaching that value shows that the messages beyond
    // the limit were kept for later frames.
    for (int frames = 0; frames < 100 && other->getWins() < sent; ++frames) {
        readServerMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(other->getWins(), sent);
    EXPECT_FALSE(playingState().serverError);
}

TEST(TeamAssignmentTest, TheUserIsToldWhichTeamTheServerChose) {
    struct Case {
        TeamId asked;
        TeamId assigned;
        std::string_view text;
    };
    // With AutomaticTeam no wish was refused, so only the assigned team is named. Otherwise the
    // asked team's name comes before the word "team", which gives "Red Team team".
    const Case cases[] = {
        {TeamId::AutomaticTeam, TeamId::ObserverTeam, "You were joined as an observer"},
        {TeamId::AutomaticTeam, TeamId::RogueTeam, "You joined as a Rogue"},
        {TeamId::AutomaticTeam, TeamId::BlueTeam, "You joined the Blue Team"},
        {TeamId::RedTeam, TeamId::BlueTeam,
         "Red Team team was unavailable, you were joined to the Blue Team"},
        {TeamId::GreenTeam, TeamId::ObserverTeam,
         "Green Team team was unavailable, you were joined as an Observer"},
        {TeamId::PurpleTeam, TeamId::RogueTeam,
         "Purple Team team was unavailable, you were joined to the Rogue"},
    };
    for (const Case& c : cases) EXPECT_EQ(assignedTeamText(c.asked, c.assigned), c.text) << c.text;

    // The translations are looked up by the texts as written, and the names put in afterwards.
    test::TestCatalogue catalogue{{"You joined the %s", "Willkommen bei %s"},
                                  {"%s team was unavailable, you were joined ", "%s voll, "},
                                  {"to the %s", "also %s %d"}};
    EXPECT_EQ(assignedTeamText(TeamId::AutomaticTeam, TeamId::BlueTeam), "Willkommen bei Blue Team");
    // The text is put together from two translated pieces: "%s voll, " becomes "Red Team voll, "
    // and "also %s %d" becomes "also Blue Team %d". The stray %d must come out as written; handed
    // to printf as a format, it would read an argument that does not exist.
    EXPECT_EQ(assignedTeamText(TeamId::RedTeam, TeamId::BlueTeam), "Red Team voll, also Blue Team %d");
}

} // namespace
} // namespace vorlak
