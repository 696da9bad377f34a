/*
 * Puts command tests into a joined game by filling the process-wide playing state, the same
 * objects the commands read. Each test starts from restored variable defaults and an empty state,
 * then adds what it needs: a world, remote tanks, the user's tank, a link to a scripted server. A
 * command line goes in through the command table, and its effects are read either from the playing
 * state or from the frames the server took in. Those frames are collected first and then sorted
 * into chat messages or counted by code.
 */
#pragma once

// A joined game without a window: a small world with remote tanks in its table, the user's tank,
// and a scripted server on the user's link that hears what the commands send.

#include "config/CommandTable.h"
#include "config/GameVariables.h"
#include "config/KeyBindings.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "vorlak/chat/TypedMessages.h"
#include "vorlak/play/ClientCommands.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/WorldDecoder.h"

#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlak::test {

// Order matters in a test body: a world of a special shape comes before the tank, because
// spawnTank makes a plain one if there is none, and the tank comes before listen, because only
// listen hands the link to the tank.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static makes this run once per process, at the first test, so flag kinds and
        // commands are not registered again for every test.
        static const bool loaded = [] {
            buildFlagKinds();
            loadGameVariableDefaults();
            initVariableCache();
            registerClientCommands();
            return true;
        }();
        static_cast<void>(loaded);
        auto& variables = VariableDatabase::instance();
        // The database outlives each test, so a value one test sets would reach the next. Only the
        // variables in the defaults table are put back here.
        for (const auto& rule : kGameVariableDefaults)
            variables.set(rule.name, rule.value, AccessLevel::Program);
        // Must follow the loop, so that the cache is refreshed from the restored values.
        refreshVariableCache();
        resetPlayingState();
    }

    void TearDown() override {
        closeTypedLine();
        resetPlayingState();
    }

    // Each current pointer is a plain pointer to an object that the state owns, so it is cleared
    // before its owner lets go. The tank goes before the link because listen may have given it a
    // pointer to that link.
    static void resetPlayingState() {
        PlayingState& state = playingState();
        UserPlayer::setCurrent(nullptr);
        state.localTank.reset();
        GameWorld::setCurrentWorld(nullptr);
        state.world.reset();
        setCurrentServerLink(nullptr);
        state.serverLink.reset();
        state.gameOver = false;
        state.isAdmin = false;
        state.fireHeld = false;
        state.keyDown = false;
        state.motionFrozen = false;
        state.showFrameRate = false;
        state.showDrawTime = false;
        state.pausedByUnmap = false;
        state.windowUnmapped = false;
        state.savedVolume = -1;
        state.savedVideoFormat = -1;
        state.clockAdjust = 0.0f;
        state.pauseCountdown = 0.0f;
        state.destructCountdown = 0.0f;
        state.roam = RoamingCamera{};
        state.silenceList.clear();
        state.outgoingChat.fill(0);
    }

    /// A world with room for eight players, made current; the shape adds what else it holds.
    GameWorld& makeWorld(std::uint16_t style = 0, int flags = 0,
                         const std::function<void(WorldDecoder&)>& shape = {}) {
        // The decoder fills the object it is given. Handing it a GameWorld is what makes the
        // downcast after takeWorld valid.
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setGameStyle(style);
        decoder.setMaxPlayers(8);
        decoder.setMaxShots(1);
        decoder.setMaxFlags(flags);
        // Runs after the plain settings, so a shape can override them, for example the eight
        // players, and before the world is taken out of the decoder.
        if (shape) shape(decoder);
        auto world = std::unique_ptr<GameWorld>(static_cast<GameWorld*>(decoder.takeWorld().release()));
        // The table takes its size from the decoded player limit, so it is made once decoding is
        // done.
        world->makePlayerTable();
        // Moving the unique_ptr leaves the world at the same address, so the pointer set here
        // stays right. On a second call the old world is destroyed only after the new one is
        // current.
        GameWorld::setCurrentWorld(world.get());
        playingState().world = std::move(world);
        return *playingState().world;
    }

    /// A living remote tank in the slot of its id.
    NetPlayer& addRemote(int id, std::string_view callsign, const Vec3& position = {0.0f, 0.0f, 0.0f},
                         TeamId team = TeamId::BlueTeam, PlayerType type = PlayerType::TankPlayer) {
        // Needs a world, and an id inside its player table: 0 to 7 unless a shape changed the
        // limit. Outside it the slot pointer is null.
        GameWorld& world = *playingState().world;
        auto player = std::make_unique<NetPlayer>(static_cast<std::uint8_t>(id), team, callsign, "", type);
        player->setStatus(PlayerStatus::Alive);
        player->move(position, 0.0f);
        NetPlayer& added = *player;
        *world.getPlayerSlot(id) = std::move(player);
        // The count is one past the highest id used, not the number of tanks: adding id 2 and then
        // id 0 leaves it at 3.
        world.setPlayerCount(std::max(world.playerSlotCount(), id + 1));
        return added;
    }

    /// The user's tank, alive at the place, in the current world (one is made when there is none).
    UserPlayer& spawnTank(const Vec3& position = {0.0f, 0.0f, 0.0f}, float azimuth = 0.0f,
                          TeamId team = TeamId::RedTeam) {
        if (!playingState().world) makeWorld();
        auto tank = std::make_unique<UserPlayer>(1, "me", "me@home");
        tank->changeTeam(team);
        tank->restart(position, azimuth);
        UserPlayer::setCurrent(tank.get());
        playingState().localTank = std::move(tank);
        return *playingState().localTank;
    }

    /// A scripted server on the user's link.
    void listen() {
        startNetworkForTests();
        server = std::make_unique<ScriptedServer>();
        auto link = std::make_unique<ServerLink>(server->address(), server->port());
        // A failed ASSERT leaves only this function, before the link is made current or stored;
        // the test body still goes on.
        ASSERT_EQ(link->getState(), ServerLinkState::Okay);
        ASSERT_TRUE(server->waitForClient());
        setCurrentServerLink(link.get());
        if (playingState().localTank) playingState().localTank->setLink(link.get());
        playingState().serverLink = std::move(link);
    }

    /// Every frame the server receives until none comes within the wait.
    std::vector<Frame> received(int waitMs = 200) {
        // Needs listen first, since the server is null until then. The wait starts again for each
        // frame, so it bounds the silence between frames and not the whole call.
        std::vector<Frame> frames;
        while (auto frame = server->receiveFrame(waitMs)) frames.push_back(std::move(*frame));
        return frames;
    }

    /// The chat messages among the frames: recipient byte and text.
    struct Chat {
        int recipient;
        std::string text;
        bool operator==(const Chat&) const = default;
    };
    static std::vector<Chat> chats(const std::vector<Frame>& frames) {
        std::vector<Chat> found;
        for (const Frame& frame : frames) {
            if (frame.code != toWire(MessageCode::Message)) continue;
            EXPECT_EQ(frame.payload.size(), 129u);
            // The EXPECT only records a failure and goes on, so this check keeps a payload of the
            // wrong size from being read. The 129 bytes are one for the recipient and 128 for the
            // text with its NUL.
            if (frame.payload.size() != 129u) continue;
            EXPECT_EQ(frame.payload.back(), 0) << "a chat text ends in a NUL";
            // The text starts after the recipient byte and is read up to its first NUL, so the
            // padding behind a short message is dropped.
            const auto* text = reinterpret_cast<const char*>(frame.payload.data() + 1);
            found.push_back({frame.payload[0], std::string(text)});
        }
        return found;
    }
    static int count(const std::vector<Frame>& frames, MessageCode code) {
        int n = 0;
        for (const Frame& frame : frames) n += frame.code == toWire(code) ? 1 : 0;
        return n;
    }

    static std::string run(std::string_view line) { return CommandTable::instance().run(line); }

    // Null until listen. TearDown drops the client's link before this is destroyed with the
    // fixture.
    std::unique_ptr<ScriptedServer> server;
};

} // namespace vorlak::test
