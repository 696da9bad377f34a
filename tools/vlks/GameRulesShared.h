#pragma once

/// What the files of the game rules share: the widest payload they send, the two ways they send a
/// message, a game variable's value, a random value in a range, and whether a team is one of the
/// four colour teams.

#include "GameRules.h"

#include "base/Random.h"
#include "base/WireReader.h"
#include "config/VariableDatabase.h"
#include "world/Team.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vorlak::vlks {

/// The widest payload sent; longer "fu" and "sc" messages are split to fit it.
constexpr std::size_t kMaxPayload = 1020;

inline float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// A random value from low to high.
inline float between(float low, float high) { return low + (high - low) * randomFraction(); }

inline bool isColorTeam(TeamId team) { return teamIndex(team) >= 1 && teamIndex(team) <= 4; }

template <typename Message>
void GameRules::sendTo(std::uint8_t id, const Message& message) {
    sendBytes(id, Message::code, [&](WireWriter& out) { message.write(out); });
}

template <typename Message>
void GameRules::sendToListeners(const Message& message, int except) {
    std::array<std::uint8_t, kMaxPayload> buffer;
    WireWriter out(buffer);
    message.write(out);
    if (!out.ok()) return;
    for (const std::uint8_t id : listenerIds(except)) outbox_.send(id, Message::code, out.written());
}

} // namespace vorlak::vlks
