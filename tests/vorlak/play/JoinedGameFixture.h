#pragma once

// A joined game without a server or a window, for the tests of the server's messages: the game
// rules at their defaults, a decoded world made current, and the user's tank. Messages are built
// through the network layer's definitions and handed to the dispatcher as they would arrive.

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/FlagKind.h"
#include "world/WorldDecoder.h"

#include "support/DefaultGameRules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vorlak::test {

/// Decodes nothing but the rules: shapes the world through the decoder's steps.
inline std::unique_ptr<GameWorld> makeWorld(const std::function<void(WorldDecoder&)>& shape = {}) {
    WorldDecoder decoder(std::make_unique<GameWorld>());
    decoder.setMaxPlayers(10);
    decoder.setMaxShots(5);
    decoder.setMaxFlags(2);
    if (shape) shape(decoder);
    std::unique_ptr<GameWorld> world(static_cast<GameWorld*>(decoder.takeWorld().release()));
    world->makePlayerTable();
    return world;
}

class JoinedGame {
public:
    static constexpr std::uint8_t kMyId = 2;

    explicit JoinedGame(const std::function<void(WorldDecoder&)>& shape = {}) {
        resetGameRules();
        PlayingState& state = playingState();
        state.world = makeWorld(shape);
        GameWorld::setCurrentWorld(state.world.get());
        state.localTank = std::make_unique<UserPlayer>(kMyId, "me", "me@here");
        UserPlayer::setCurrent(state.localTank.get());
        state.localIsRabbit = false;
        state.awaitingFirstSpawn = true;
    }
    ~JoinedGame() {
        PlayingState& state = playingState();
        UserPlayer::setCurrent(nullptr);
        state.localTank.reset();
        GameWorld::setCurrentWorld(nullptr);
        state.world.reset();
        state.silenceList.clear();
        state.isAdmin = false;
        state.serverError = false;
        state.gameOver = false;
    }
    JoinedGame(const JoinedGame&) = delete;
    JoinedGame& operator=(const JoinedGame&) = delete;

    GameWorld& world() const { return *playingState().world; }
    UserPlayer& me() const { return *playingState().localTank; }

    template <typename Message>
    void receive(const Message& message) const {
        std::array<std::uint8_t, 1024> buffer;
        const auto payload = writePayload(message, buffer);
        ASSERT_TRUE(payload);
        receiveRaw(Message::code, *payload);
    }
    void receiveRaw(MessageCode code, std::span<const std::uint8_t> payload) const {
        dispatchServerMessage(toWire(code), static_cast<std::uint16_t>(payload.size()), payload);
    }

    static toClient::AddPlayer player(std::uint8_t id, TeamId team = TeamId::RedTeam,
                                      std::string_view callsign = "other") {
        toClient::AddPlayer message;
        message.playerId = id;
        message.team = team;
        message.callsign = callsign;
        message.email = "mail";
        return message;
    }
    void add(std::uint8_t id, TeamId team = TeamId::RedTeam, std::string_view callsign = "other") const {
        receive(player(id, team, callsign));
    }
    /// A tank comes alive at the position.
    void spawn(std::uint8_t id, Vec3 position = Vec3(10.0f, 20.0f, 0.0f)) const {
        receive(toClient::Alive{id, position, 0.5f});
    }
};

} // namespace vorlak::test
