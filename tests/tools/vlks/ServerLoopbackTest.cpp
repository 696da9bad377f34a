// The server over real loopback sockets: scripted clients join through the game's own server
// link and play each style to its end; a hundred robots join beside a user; clients that
// misbehave are dropped while the others play on.

#include "GameServer.h"

#include "base/Random.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "network/ServerPingInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace vorlak::vlks::test {
namespace {

using Clock = std::chrono::steady_clock;

/// Runs a server on a free loopback port in a thread of its own until the test ends.
class RunningServer {
public:
    // Takes the options by value and overwrites port and address: with port 0 the system picks a
    // free one, which port() then reports. When the constructor returns the server has been
    // opened, so clients can connect at once.
    explicit RunningServer(ServerOptions options, GameServer::Limits limits = {}) {
        options.port = 0;
        options.address = "127.0.0.1";
        seedRandom(11);
        server_ = std::make_unique<GameServer>(
            options, makeRandomWorld({options.style == PlayStyle::CaptureTheFlag, options.teleporters}),
            limits);
        // Opened here and not in the thread, so that the port is known before a client asks for it
        // and a failure to open shows in the test.
        const auto error = server_->open();
        EXPECT_FALSE(error) << *error;
        // The thread looks at stop_ between two calls of serve, so a stop waits for the current
        // call to return.
        thread_ = std::thread([this] {
            while (!stop_ && !server_->isFinished()) server_->serve(2);
            finished_ = server_->isFinished();
        });
    }
    ~RunningServer() { stop(); }

    // May be called more than once: after the join the thread is no longer joinable. The
    // destructor relies on it, since destroying a std::thread that is still joinable ends the
    // program.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    /// Waits until the server ended by itself.
    bool finishes(std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        while (!finished_ && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return finished_;
    }
    std::uint16_t port() const { return server_->port(); }

private:
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
    // Atomic because two threads share them: the test sets stop_ and the server thread reads it,
    // while finished_ goes the other way.
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
};

struct Received {
    std::uint16_t code = 0;
    std::vector<std::uint8_t> payload;
    WireReader reader() const { return WireReader(payload); }
};

/// A player that speaks through the client's own server link.
class ScriptedClient {
public:
    explicit ScriptedClient(std::uint16_t port)
        : link_(std::make_unique<ServerLink>(NetAddress::fromOctets(127, 0, 0, 1), port)) {}

    ServerLink& link() { return *link_; }
    std::uint8_t id() const { return link_->getId(); }
    bool connected() const { return link_->getState() == ServerLinkState::Okay; }

    /// Reads until a message of the code arrives; every message read is kept in `seen`.
    std::optional<Received> waitFor(MessageCode code, int withinMs = 3000,
                                    const std::function<bool(const Received&)>& accept = {}) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(withinMs);
        std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
        while (Clock::now() < deadline) {
            std::uint16_t got = 0, length = 0;
            const int result = link_->read(got, length, buffer, 20);
            // A broken link ends the wait at once, so an empty result means either a timeout or a
            // lost connection.
            if (result < 0) return std::nullopt;
            if (result == 0) continue;
            Received message{got, {buffer.begin(), buffer.begin() + length}};
            // The UDP handshake moves on here as a side effect of reading, whatever code the
            // caller waits for.
            if (got == toWire(MessageCode::UdpLinkRequest)) link_->onUdpFromServer();
            if (got == toWire(MessageCode::UdpLinkEstablished)) link_->onServerGotUdp();
            // Stored before the match, because a message passed over here is gone from the link: a
            // later waitFor cannot return it, only seen still holds it. Waits therefore follow the
            // order in which messages arrive.
            seen.push_back(message);
            if (got == toWire(code) && (!accept || accept(message))) return message;
        }
        return std::nullopt;
    }

    /// Agrees the flags, downloads the world and enters; true once the own "ap" arrived.
    bool join(std::string_view callsign, TeamId team = TeamId::AutomaticTeam) {
        std::array<std::uint8_t, 1024> buffer;
        WireWriter kinds(buffer);
        NegotiateFlags::writeAllKinds(kinds);
        link_->send(toWire(MessageCode::NegotiateFlags), kinds.written());
        const auto agreement = waitFor(MessageCode::NegotiateFlags);
        // An empty answer is the agreement; one with content makes the join fail.
        if (!agreement || !agreement->payload.empty()) return false;
        sendMessage(*link_, toServer::WorldHashRequest{});
        if (!waitFor(MessageCode::WorldHash)) return false;
        // remaining starts at 1 just to enter the loop. The bytes held so far serve as the next
        // offset: after a first chunk of 1000 bytes the next request asks from 1000, until a chunk
        // reports 0 remaining. A second join on the same client would start from the old size.
        for (std::uint32_t remaining = 1; remaining != 0;) {
            sendMessage(*link_, toServer::GetWorld{static_cast<std::uint32_t>(world.size())});
            const auto chunk = waitFor(MessageCode::GetWorld);
            if (!chunk) return false;
            const auto message = toClient::WorldChunk::read(chunk->reader());
            world.insert(world.end(), message->chunk.begin(), message->chunk.end());
            remaining = message->remaining;
        }
        link_->sendJoinRequest(kTankPlayer, team, callsign, "scripted");
        if (!waitFor(MessageCode::Accept)) return false;
        // Other players are announced with the same code, so the first payload byte has to be the
        // own id.
        return waitFor(MessageCode::AddPlayer, 3000, [&](const Received& m) { return m.payload[0] == id(); })
            .has_value();
    }

    /// Asks to come alive and waits for the answer.
    std::optional<Vec3> spawn() {
        link_->sendSpawnRequest();
        const auto alive =
            waitFor(MessageCode::Alive, 3000, [&](const Received& m) { return m.payload[0] == id(); });
        if (!alive) return std::nullopt;
        return toClient::Alive::read(alive->reader())->position;
    }

    // Knows only what waitFor has read, since drain does not add to seen.
    bool sawCode(MessageCode code) const {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const Received& m) { return m.code == toWire(code); });
    }

    std::vector<Received> seen;
    std::vector<std::uint8_t> world;

private:
    std::unique_ptr<ServerLink> link_;
};

class ServerLoopbackTest : public ::testing::Test {
protected:
    // A member, so it lives from before the test body until after the body's servers and clients
    // are destroyed.
    NetworkStartup network;
};

TEST_F(ServerLoopbackTest, FreeForAllIsPlayedToAWinningScore) {
    ServerOptions options;
    // Three rounds with one kill each reach this score, so the last kill ends the game.
    options.maxPlayerScore = 3;
    options.quitAfterGame = true;
    RunningServer server(options);
    ScriptedClient hunter(server.port()), prey(server.port());
    ASSERT_TRUE(hunter.connected() && prey.connected());
    ASSERT_TRUE(hunter.join("hunter"));
    ASSERT_TRUE(prey.join("prey"));
    hunter.link().requestUdpLink();
    ASSERT_TRUE(hunter.waitFor(MessageCode::UdpLinkEstablished)) << "the UDP channel is confirmed both ways";
    EXPECT_TRUE(hunter.link().isUdpConfirmed());

    ASSERT_TRUE(hunter.spawn());
    PlayerStateRecord state;
    state.status = 1;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(prey.spawn());
        // A state and a shot of the hunter reach the prey, the state by UDP.
        hunter.link().sendTankState(hunter.id(), state);
        FireRecord shot;
        shot.shot.playerId = hunter.id();
        shot.shot.shotId = static_cast<std::uint16_t>(round);
        hunter.link().sendShotFired(shot);
        ASSERT_TRUE(prey.waitFor(MessageCode::PlayerUpdate));
        ASSERT_TRUE(prey.waitFor(MessageCode::ShotBegin));
        // The prey reports its own death, naming the hunter and the number the shot was sent with.
        prey.link().sendKilledBy(hunter.id(), 1, static_cast<std::int16_t>(round));
        // Waiting for this message makes sure that the server has handled the death before the
        // next round's spawn.
        ASSERT_TRUE(hunter.waitFor(MessageCode::Killed));
    }
    const auto over = prey.waitFor(MessageCode::ScoreOver);
    ASSERT_TRUE(over);
    EXPECT_EQ(toClient::ScoreOver::read(over->reader())->playerId, hunter.id());
    // Scores can arrive before the last kill and hold several entries, so totals of 1 or 2 are
    // passed over until the hunter's entry shows 3.
    const auto score = hunter.waitFor(MessageCode::Score, 3000, [&](const Received& m) {
        const auto message = toClient::Score::read(m.reader());
        for (std::size_t i = 0; i < message->count; ++i)
            if (message->entry(i).playerId == hunter.id() && message->entry(i).wins == 3) return true;
        return false;
    });
    EXPECT_TRUE(score);

    // The game was to be the only one: once both have left, the server ends.
    sendMessage(hunter.link(), toServer::Exit{});
    sendMessage(prey.link(), toServer::Exit{});
    EXPECT_TRUE(server.finishes(std::chrono::seconds(5)));
}

TEST_F(ServerLoopbackTest, CaptureTheFlagIsPlayedToAWinningTeam) {
    ServerOptions options;
    options.style = PlayStyle::CaptureTheFlag;
    options.maxTeamScore = 1;
    RunningServer server(options);
    ScriptedClient red(server.port()), blue(server.port());
    ASSERT_TRUE(red.join("red", TeamId::RedTeam));
    ASSERT_TRUE(blue.join("blue", TeamId::BlueTeam));
    const auto at = red.spawn();
    ASSERT_TRUE(at);
    ASSERT_TRUE(blue.spawn());
    // The sum of both distances works whichever axis the base lies on: a spawn at (-350, 20) gives
    // 370 and passes, one at (40, -60) gives 100 and fails.
    EXPECT_GT(std::abs(at->x) + std::abs(at->y), 200.0f)
        << "a red tank comes alive on its base, far from the middle";

    // The blue flag is flag 2; red takes it home.
    red.link().sendFlagGrabRequest(2);
    const auto grabbed = blue.waitFor(MessageCode::GrabFlag);
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(toClient::GrabFlag::read(grabbed->reader())->playerId, red.id());
    // The call names the team and not the flag; the server has to know from the grab that flag 2
    // was carried.
    red.link().sendFlagCaptured(TeamId::RedTeam);
    const auto captured = blue.waitFor(MessageCode::CaptureFlag);
    ASSERT_TRUE(captured);
    EXPECT_EQ(toClient::CaptureFlag::read(captured->reader())->flagIndex, 2);
    const auto over = blue.waitFor(MessageCode::ScoreOver);
    ASSERT_TRUE(over);
    EXPECT_EQ(toClient::ScoreOver::read(over->reader())->team, 1);
    // The flag went home: a flag update puts it back on the ground.
    EXPECT_TRUE(blue.sawCode(MessageCode::FlagUpdate));
}

TEST_F(ServerLoopbackTest, RabbitChaseIsPlayedUntilTheTimeRunsOut) {
    ServerOptions options;
    options.style = PlayStyle::RabbitChase;
    options.timeLimit = 2;
    RunningServer server(options);
    ScriptedClient first(server.port()), second(server.port());
    ASSERT_TRUE(first.join("first", TeamId::RogueTeam));
    ASSERT_TRUE(second.join("second", TeamId::RogueTeam));
    ASSERT_TRUE(first.spawn());
    const auto rabbit = second.waitFor(MessageCode::NewRabbit);
    ASSERT_TRUE(rabbit);
    EXPECT_EQ(toClient::NewRabbit::read(rabbit->reader())->playerId, first.id());
    ASSERT_TRUE(second.spawn());
    first.link().sendKilledBy(second.id(), 1, 0);
    // The first player's own appointment may still be waiting on its link; the filter skips it.
    const auto next = first.waitFor(MessageCode::NewRabbit, 3000,
                                    [&](const Received& m) { return m.payload[0] == second.id(); });
    ASSERT_TRUE(next);
    EXPECT_EQ(toClient::NewRabbit::read(next->reader())->playerId, second.id())
        << "the rabbit's killer is the rabbit";
    // Earlier updates carry the time still left and are skipped; the wait of 4000 ms outlasts the
    // limit of 2.
    const auto end = first.waitFor(MessageCode::TimeUpdate, 4000, [](const Received& m) {
        return toClient::TimeUpdate::read(m.reader())->secondsLeft == 0;
    });
    EXPECT_TRUE(end);
}

TEST_F(ServerLoopbackTest, AUserAndAHundredRobotsJoinAndAreServed) {
    ServerOptions options;
    // Room for 102 clients: the user, the watcher and the 100 robots.
    options.maxPlayers = 110;
    RunningServer server(options);
    ScriptedClient user(server.port());
    ASSERT_TRUE(user.join("user"));
    ScriptedClient watcher(server.port());
    ASSERT_TRUE(watcher.join("watcher"));

    const auto started = Clock::now();
    // Keeps the robots' links open to the end; a robot destroyed in the loop would lose its
    // connection.
    std::vector<std::unique_ptr<ScriptedClient>> robots;
    for (int i = 0; i < 100; ++i) {
        auto robot = std::make_unique<ScriptedClient>(server.port());
        ASSERT_TRUE(robot->connected()) << "robot " << i;
        char callsign[16];
        std::snprintf(callsign, sizeof callsign, "user%2.2d", i);
        robot->link().sendJoinRequest(kComputerPlayer, TeamId::AutomaticTeam, callsign, "scripted");
        ASSERT_TRUE(robot->waitFor(MessageCode::Accept, 2000)) << "robot " << i;
        robots.push_back(std::move(robot));
    }
    const double joinSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_LT(joinSeconds, 10.0);

    // The user hears of every robot; each robot comes alive on its own link and the user moves it.
    int added = 0;
    while (added < 100 && user.waitFor(MessageCode::AddPlayer, 2000)) ++added;
    // The 2000 ms apply to each message and not to all 100, so counting ends early only when the
    // stream pauses that long or the link fails.
    EXPECT_EQ(added, 100);
    for (auto& robot : robots) robot->link().sendSpawnRequest();
    int alive = 0;
    while (alive < 100 && user.waitFor(MessageCode::Alive, 2000)) ++alive;
    EXPECT_EQ(alive, 100);
    for (auto& robot : robots) {
        PlayerStateRecord state;
        state.status = 1;
        user.link().sendTankState(robot->id(), state);
    }
    int moved = 0;
    while (moved < 100 && watcher.waitFor(MessageCode::PlayerUpdate, 2000)) ++moved;
    // The watcher has read nothing since its join, so these waits first pass over whatever piled
    // up there during the robots' joins and spawns.
    EXPECT_EQ(moved, 100);
    // A robot's own link carries nothing past its answer.
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
    std::uint16_t code = 0, length = 0;
    // The first robot was accepted before the other 99, so anything sent to it about them would be
    // waiting here.
    EXPECT_EQ(robots.front()->link().read(code, length, buffer, 100), ReadNothing);
}

/// Reads everything waiting; true when some message read matched.
bool drain(ScriptedClient& client, const std::function<bool(const Received&)>& match) {
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
    bool found = false;
    for (;;) {
        std::uint16_t code = 0, length = 0;
        // Does not wait, and a failed link ends the loop just as an empty one does.
        if (client.link().read(code, length, buffer, 0) != ReadMessage) return found;
        // The bitwise form calls match for each message even after a hit, which callers that set
        // flags inside it depend on.
        found |= match(Received{code, {buffer.begin(), buffer.begin() + length}});
    }
}

TEST_F(ServerLoopbackTest, ClientsThatMisbehaveAreDroppedAndTheOthersPlayOn) {
    GameServer::Limits limits;
    limits.entryTime = 1.0;
    // Small, so the deaf client overflows soon: 50 lines of 120 characters are 6000 bytes, and
    // three batches already pass 16384, though the system's socket buffers take their share first.
    limits.queuedBytes = 16 * 1024;
    RunningServer server(ServerOptions{}, limits);
    ScriptedClient talker(server.port()), listener(server.port());
    ASSERT_TRUE(talker.join("talker"));
    ASSERT_TRUE(listener.join("listener"));

    // A message of a code nobody knows does no harm.
    ScriptedClient odd(server.port());
    ASSERT_TRUE(odd.join("odd"));
    const std::array<std::uint8_t, 4> scrap{1, 2, 3, 4};
    odd.link().send(0x7A7A, scrap);
    // Sent on the same link after the unknown code, so its arrival shows that the connection
    // survived.
    sendMessage(odd.link(), toServer::Message{kAllPlayersId, "from odd"});
    EXPECT_TRUE(listener.waitFor(MessageCode::Message, 3000, [](const Received& m) {
        return toClient::Message::read(m.reader())->text == "from odd";
    }));
    // Leaves because nothing reads this link any more and the flood below would fill its queue.
    sendMessage(odd.link(), toServer::Exit{});

    // Garbage: a header that announces more than any message holds cuts the connection.
    const NetSocket raw = openTcpSocket();
    ASSERT_TRUE(connectWithin(raw, SocketAddress{NetAddress::fromOctets(127, 0, 0, 1), server.port()}, 2000));
    std::array<std::uint8_t, 9> greeting{};
    ASSERT_EQ(waitReadable(raw, 2000), 1);
    // The greeting is taken first, so that the next thing readable is the server's reaction to the
    // junk.
    ASSERT_GT(receiveSome(raw, greeting), 0);
    const std::array<std::uint8_t, 8> junk{0xFF, 0xFF, 0x12, 0x34, 1, 2, 3, 4};
    sendSome(raw, junk);
    std::array<std::uint8_t, 64> rest{};
    ASSERT_EQ(waitReadable(raw, 3000), 1);
    // A closed connection also counts as readable: the receive then gives 0 for an orderly end or
    // a negative result for a reset.
    EXPECT_LE(receiveSome(raw, rest), 0);
    closeNetSocket(raw);

    // A client that connects and never enters, and one that enters and never reads again.
    ScriptedClient stalled(server.port());
    ASSERT_TRUE(stalled.connected());
    ScriptedClient deaf(server.port());
    ASSERT_TRUE(deaf.join("deaf"));
    const std::uint8_t deafId = deaf.id();

    // The talker floods everybody; the listener keeps up, the deaf one does not.
    const std::string line(120, 'x');
    bool deafDropped = false;
    for (int batch = 0; batch < 2000 && !deafDropped; ++batch) {
        for (int i = 0; i < 50; ++i) sendMessage(talker.link(), toServer::Message{kAllPlayersId, line});
        // Each batch has its own mark. Messages on one link keep their order, so the mark shows
        // that the listener has taken the whole batch; the next one waits for that, which keeps
        // the listener's own queue short.
        const std::string mark = "mark " + std::to_string(batch);
        sendMessage(talker.link(), toServer::Message{kAllPlayersId, mark});
        bool marked = false;
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (!marked && !deafDropped && Clock::now() < deadline) {
            // The talker has to be read too, or what the server sends to it would pile up and
            // could get it dropped like the deaf one.
            drain(talker, [](const Received&) { return false; });
            drain(listener, [&](const Received& m) {
                if (m.code == toWire(MessageCode::RemovePlayer) && m.payload[0] == deafId) deafDropped = true;
                if (m.code == toWire(MessageCode::Message) &&
                    toClient::Message::read(m.reader())->text == mark)
                    marked = true;
                return false;
            });
        }
        ASSERT_TRUE(marked || deafDropped) << "the listener is served while the deaf one fills up";
    }
    EXPECT_TRUE(deafDropped) << "a client that stops reading is dropped";

    // The others play on.
    sendMessage(talker.link(), toServer::Message{kAllPlayersId, "still here"});
    EXPECT_TRUE(listener.waitFor(MessageCode::Message, 3000, [](const Received& m) {
        return toClient::Message::read(m.reader())->text == "still here";
    }));
    std::uint16_t code = 0, length = 0;
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
    int result = 0;
    // What the server sent before closing is read first; only then does the link report the
    // failure. Up to 200 short waits leave time for that.
    for (int i = 0; i < 200 && result >= 0; ++i) result = stalled.link().read(code, length, buffer, 20);
    EXPECT_EQ(result, ReadFailed) << "a client that never enters is dropped";
}

TEST_F(ServerLoopbackTest, APingIsAnsweredAndABusyPortIsRefused) {
    RunningServer server(ServerOptions{});
    const NetSocket udp = openUdpSocket();
    const std::array<std::uint8_t, 6> request{0, 2, 4, 4, 0, 0};
    const SocketAddress to{NetAddress::fromOctets(127, 0, 0, 1), server.port()};
    ASSERT_EQ(vorlak::sendDatagram(udp, request, to), 6);
    ASSERT_EQ(waitReadable(udp, 2000), 1);
    // The browser's own reader takes the reply: this version, this port, the game's limits.
    ServerPingInfo info;
    ASSERT_TRUE(info.receiveReply(udp, nullptr));
    // Swaps the two bytes, as a little-endian machine holds a port in network order: 0x1234
    // becomes 0x12 | 0x123400 = 0x123412, and the cast keeps 0x3412.
    EXPECT_EQ(info.serverId.portNetworkOrder,
              static_cast<std::uint16_t>((server.port() >> 8) | (server.port() << 8)));
    EXPECT_EQ(info.gameStyle, 0);
    EXPECT_EQ(info.maxPlayers, 40);
    EXPECT_EQ(info.maxShots, 1);
    EXPECT_EQ(info.rogueMax, 40);
    EXPECT_EQ(info.observerMax, 40);
    EXPECT_EQ(info.rogueCount, 0);
    closeNetSocket(udp);

    ServerOptions same;
    // The first server is still running on this address and port, so the second cannot have them.
    same.address = "127.0.0.1";
    same.port = server.port();
    GameServer second(same, makeRandomWorld({}));
    const auto error = second.open();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("busy"), std::string::npos);
}

} // namespace
} // namespace vorlak::vlks::test
