#pragma once

// The user's tank in a small world with remote tanks in the player table, and a scripted server
// on loopback that hears what the surroundings check sends.

#include "PlayerTestSupport.h"

#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/tanks/NetPlayer.h"
#include "vorlak/tanks/TankSurroundings.h"
#include "vorlak/tanks/UserPlayer.h"

#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlak::test {

inline constexpr std::uint8_t kUserId = 1;

class SurroundingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameRules();
        setFrameTime(100.0);
        startNetworkForTests();
        server = std::make_unique<ScriptedServer>();
        playingState().serverLink = std::make_unique<ServerLink>(server->address(), server->port());
        ASSERT_EQ(playingState().serverLink->getState(), ServerLinkState::Okay);
        ASSERT_TRUE(server->waitForClient());
    }

    void TearDown() override {
        PlayingState& state = playingState();
        state.localTank.reset();
        state.serverLink.reset();
        state.savedVolume = -1;
        GameWorld::setCurrentWorld(nullptr);
        world.reset();
    }

    /// A world of ten player slots and three shots a player, made current in place of any other.
    GameWorld& makeWorld(const std::function<void(WorldDecoder&)>& fill = {}) {
        playingState().localTank.reset();
        GameWorld::setCurrentWorld(nullptr);
        world.reset();
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setMaxPlayers(10);
        decoder.setMaxShots(3);
        if (fill) fill(decoder);
        world.reset(static_cast<GameWorld*>(decoder.takeWorld().release()));
        world->makePlayerTable();
        GameWorld::setCurrentWorld(world.get());
        return *world;
    }

    /// The user's tank, spawned alive at the place.
    UserPlayer& spawnUser(const Vec3& position = Vec3(0.0f), TeamId team = TeamId::RedTeam,
                          float azimuth = 0.0f) {
        if (!world) makeWorld();
        PlayingState& state = playingState();
        state.localTank = std::make_unique<UserPlayer>(kUserId, "me", "");
        state.localTank->changeTeam(team);
        state.localTank->setLink(state.serverLink.get());
        state.localTank->restart(position, azimuth);
        return *state.localTank;
    }

    /// A remote tank in the player table, alive unless told otherwise.
    NetPlayer& addRemote(std::uint8_t id, const Vec3& position, TeamId team = TeamId::GreenTeam,
                         std::uint16_t status = PlayerStatus::Alive, const char* callsign = "other") {
        auto& slot = *world->getPlayerSlot(id);
        slot = std::make_unique<NetPlayer>(id, team, callsign, "", PlayerType::TankPlayer);
        slot->move(position, 0.0f);
        slot->setStatus(status);
        slot->setPredictionBase();
        world->setPlayerCount(std::max(world->playerSlotCount(), id + 1));
        return static_cast<NetPlayer&>(*slot);
    }

    /// Every frame the server receives until none comes within the wait.
    std::vector<Frame> received(int waitMs = 200) {
        std::vector<Frame> frames;
        while (auto frame = server->receiveFrame(waitMs)) frames.push_back(std::move(*frame));
        return frames;
    }

    static std::vector<Frame> only(const std::vector<Frame>& frames, MessageCode code) {
        std::vector<Frame> kept;
        std::copy_if(frames.begin(), frames.end(), std::back_inserter(kept),
                     [&](const Frame& frame) { return frame.code == toWire(code); });
        return kept;
    }

    /// The kill report's killer, reason and shot id.
    struct Kill {
        int killer = -1;
        int reason = -1;
        int shotId = 0;
    };
    static Kill readKill(const Frame& frame) {
        WireReader in(frame.payload);
        std::uint8_t killer = 0;
        std::uint16_t reason = 0;
        std::int16_t shotId = 0;
        in.read(killer).read(reason).read(shotId);
        EXPECT_TRUE(in.ok());
        return {killer, reason, shotId};
    }
    static int readUInt16(const Frame& frame) {
        WireReader in(frame.payload);
        std::uint16_t value = 0;
        in.read(value);
        EXPECT_TRUE(in.ok());
        return value;
    }

    std::unique_ptr<ScriptedServer> server;
    std::unique_ptr<GameWorld> world;
};

} // namespace vorlak::test
