#pragma once

/// The fixed-size records that carry a tank's state and a shot between clients through the
/// server: `PlayerStateRecord` (38 bytes) in "pu", `ShotUpdateRecord` (33 bytes) in "gm", and
/// `FireRecord` (39 bytes: a shot update, the flag kind and the lifetime), the whole of "sb".
///
/// Each reads all of its fields or none: a short record fails the reader and leaves the record
/// as it was.

#include "base/Vec.h"
#include "base/WireReader.h"
#include "world/FlagKind.h"
#include "world/Team.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vorlak {

/// A tank's state as its driver last sent it.
struct PlayerStateRecord {
    static constexpr std::size_t kWireSize = 38;

    /// The number of the last state packed or unpacked; receivers take only a newer one.
    std::int32_t order = 0;
    /// The tank's status bits (alive, paused, exploding, ...).
    std::int16_t status = 0;
    Vec3 position{0.0f, 0.0f, 0.0f};
    /// World units per second.
    Vec3 velocity{0.0f, 0.0f, 0.0f};
    /// Radians, and radians per second.
    float azimuth = 0.0f;
    float angularVelocity = 0.0f;

    /// Counts one more state sent and writes the record with the new number.
    WireWriter& pack(WireWriter& out) {
        ++order;
        return write(out);
    }
    /// Writes the record as it is held.
    WireWriter& write(WireWriter& out) const {
        return out.write(order).write(status).write(position).write(velocity).write(azimuth).write(
            angularVelocity);
    }
    /// Reads all six fields, or fails the reader and changes nothing.
    WireReader& unpack(WireReader& in);
    /// The order counter at the start of a packed record, without reading the rest.
    static std::optional<std::int32_t> peekOrder(std::span<const std::uint8_t> bytes);

    friend bool operator==(const PlayerStateRecord&, const PlayerStateRecord&) = default;
};

/// A shot's state: who fired it, which of the shooter's shots it is, where it is and how old.
struct ShotUpdateRecord {
    static constexpr std::size_t kWireSize = 33;

    std::uint8_t playerId = 0;
    /// The low byte is the shooter's shot slot.
    std::uint16_t shotId = 0;
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f, 0.0f, 0.0f};
    /// The shot's age in seconds: 0 when it is fired.
    float dt = 0.0f;
    TeamId team = TeamId::RogueTeam;

    WireWriter& pack(WireWriter& out) const;
    WireReader& unpack(WireReader& in);

    friend bool operator==(const ShotUpdateRecord&, const ShotUpdateRecord&) = default;
};

/// A newly fired shot: its first update, the flag kind it was fired with and how long it lives.
struct FireRecord {
    static constexpr std::size_t kWireSize = 39;

    ShotUpdateRecord shot;
    const FlagKind* flag = &Flags::Null;
    /// Seconds.
    float lifetime = 0.0f;

    ShotUpdateRecord& shotUpdate() { return shot; }
    const ShotUpdateRecord& shotUpdate() const { return shot; }

    WireWriter& pack(WireWriter& out) const;
    /// An abbreviation that names no kind gives the null kind.
    WireReader& unpack(WireReader& in);

    friend bool operator==(const FireRecord&, const FireRecord&) = default;
};

} // namespace vorlak
