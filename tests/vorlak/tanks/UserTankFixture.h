#pragma once

// A small world, the user's tank in it, and a scripted server that hears what the tank sends.
// Time is the fixture's own: each step hands the tank a frame time a fixed interval on.

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/WorldDecoder.h"

#include "support/DefaultGameRules.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlak::test {

inline constexpr float kPi = 3.1415927f;

/// What the world holds besides its obstacles.
struct WorldRules {
    std::uint16_t style = 0;
    int maxShots = 1;
    float linearInertia = 0.0f;
    float angularInertia = 0.0f;
    float flagDropTime = 0.0f;
    int flagDropWins = 0;
};

/// The user's tank, with what the driver asked for in view.
class ProbeTank : public UserPlayer {
public:
    using UserPlayer::getDesiredSpeed;
    using UserPlayer::getDesiredTurnRate;
    using UserPlayer::UserPlayer;
};

class UserTankTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameRules(); }

    void TearDown() override {
        UserPlayer::setCurrent(nullptr);
        tank.reset();
        GameWorld::setCurrentWorld(nullptr);
        world.reset();
    }

    /// Builds the world through the decoder's steps and makes it current.
    void makeWorld(const WorldRules& rules = {}, const std::function<void(WorldDecoder&)>& fill = {}) {
        WorldDecoder decoder(std::make_unique<GameWorld>());
        decoder.setGameStyle(rules.style);
        decoder.setMaxPlayers(4);
        decoder.setMaxShots(rules.maxShots);
        decoder.setInertia(rules.linearInertia, rules.angularInertia);
        decoder.setFlagDropTime(rules.flagDropTime);
        decoder.setFlagDropWins(rules.flagDropWins);
        if (fill) fill(decoder);
        world.reset(static_cast<GameWorld*>(decoder.takeWorld().release()));
        GameWorld::setCurrentWorld(world.get());
    }

    /// The tank in the current world, spawned at the place.
    ProbeTank& spawn(const Vec3& position = {0.0f, 0.0f, 0.0f}, float azimuth = 0.0f) {
        if (!world) makeWorld();
        tank = std::make_unique<ProbeTank>(1, "tester", "tester@home");
        clock = Timestamp::getTick();
        tank->restart(position, azimuth);
        return *tank;
    }

    /// One frame of dt seconds.
    void step(float dt = 0.02f) {
        clock += dt;
        tank->updateAt(clock);
    }
    void run(float seconds, float dt = 0.02f) {
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) step(dt);
    }

    /// A server on loopback that the tank sends to.
    void listen() {
        startNetworkForTests();
        server = std::make_unique<ScriptedServer>();
        link = std::make_unique<ServerLink>(server->address(), server->port());
        ASSERT_EQ(link->getState(), ServerLinkState::Okay);
        ASSERT_TRUE(server->waitForClient());
        tank->setLink(link.get());
    }

    /// Every frame the server receives until none comes within the wait.
    std::vector<Frame> received(int waitMs = 200) {
        std::vector<Frame> frames;
        while (auto frame = server->receiveFrame(waitMs)) frames.push_back(std::move(*frame));
        return frames;
    }
    static int count(const std::vector<Frame>& frames, MessageCode code) {
        int n = 0;
        for (const Frame& frame : frames) n += frame.code == toWire(code) ? 1 : 0;
        return n;
    }

    std::unique_ptr<GameWorld> world;
    std::unique_ptr<ProbeTank> tank;
    Timestamp clock;
    std::unique_ptr<ScriptedServer> server;
    std::unique_ptr<ServerLink> link;
};

} // namespace vorlak::test
