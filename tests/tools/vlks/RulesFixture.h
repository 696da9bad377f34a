/*
 * Calls the game rules directly: each message is written to bytes and handed to them, and what
 * they send back is copied into a list for the test to check. start has to come first, since it
 * creates the rules and empties that list. Some readers take messages out of the list and others
 * only look, so the order of the checks matters.
 */
#pragma once

// The rules of the server driven without a network: a recording outbox and calls that speak
// for players.

#include "GameRules.h"

#include "base/Random.h"
#include "network/Messages.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace vorlak::vlks::test {

struct SentMessage {
    std::uint8_t to = 0;
    MessageCode code = MessageCode::Accept;
    std::vector<std::uint8_t> payload;

    WireReader reader() const { return WireReader(payload); }
};

class RecordingOutbox final : public Outbox {
public:
    void send(std::uint8_t playerId, MessageCode code, std::span<const std::uint8_t> payload) override {
        // The span is only a view of the sender's buffer, so the bytes are copied.
        sent.push_back({playerId, code, {payload.begin(), payload.end()}});
    }
    void close(std::uint8_t playerId) override { closed.push_back(playerId); }

    /// The messages sent to a player since the last take, in order.
    std::vector<SentMessage> take(std::uint8_t id) {
        std::vector<SentMessage> mine, rest;
        // Messages for other players stay behind in their old order, so players can be checked in
        // turn.
        for (auto& m : sent) (m.to == id ? mine : rest).push_back(std::move(m));
        sent = std::move(rest);
        return mine;
    }
    std::vector<MessageCode> codes(std::uint8_t id) {
        std::vector<MessageCode> result;
        for (const auto& m : take(id)) result.push_back(m.code);
        return result;
    }
    /// The last message of a code sent to a player, if any.
    std::optional<SentMessage> last(std::uint8_t id, MessageCode code) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->to == id && it->code == code) return *it;
        return std::nullopt;
    }
    void clear() { sent.clear(); }

    std::vector<SentMessage> sent;
    std::vector<std::uint8_t> closed;
};

inline const NetAddress kHostA = NetAddress::fromOctets(10, 0, 0, 1);
inline const NetAddress kHostB = NetAddress::fromOctets(10, 0, 0, 2);

template <typename Message>
std::vector<std::uint8_t> payloadOf(const Message& message) {
    std::array<std::uint8_t, 1024> buffer;
    WireWriter out(buffer);
    message.write(out);
    return {out.written().begin(), out.written().end()};
}

class RulesTest : public ::testing::Test {
protected:
    void start(const ServerOptions& options, std::optional<WorldLayout> layout = std::nullopt) {
        // Seeded before the world is made, so that every run draws from the same start.
        seedRandom(7);
        outbox.clear();
        rules = std::make_unique<GameRules>(
            options,
            layout ? *layout
                   : makeRandomWorld({options.style == PlayStyle::CaptureTheFlag, options.teleporters}),
            outbox);
    }

    template <typename Message>
    void say(std::uint8_t id, const Message& message) {
        const auto bytes = payloadOf(message);
        rules->receive(id, toWire(Message::code), bytes);
    }

    /// Connects and enters a player; the id, or nothing when the entry was refused.
    std::optional<std::uint8_t> enter(std::string_view callsign, TeamId team = TeamId::AutomaticTeam,
                                      std::uint16_t type = kTankPlayer, NetAddress host = kHostA) {
        // Refusal can come twice: no id on connecting, or an id that has still not entered after
        // the message.
        const auto id = rules->connect(host);
        if (!id) return std::nullopt;
        say(*id, toServer::Enter{type, team, callsign, "tester"});
        if (!rules->hasEntered(*id)) return std::nullopt;
        return id;
    }

    // Does not check that the player came alive.
    std::uint8_t spawn(std::uint8_t id) {
        say(id, toServer::SpawnRequest{});
        return id;
    }

    // The victim reports its own death; the killer is only named in the message.
    void kill(std::uint8_t victim, std::uint8_t killer) { say(victim, toServer::Killed{killer, 1, 3}); }

    // Declared before rules, which use it, so it is destroyed after them.
    RecordingOutbox outbox;
    std::unique_ptr<GameRules> rules;
};

} // namespace vorlak::vlks::test
