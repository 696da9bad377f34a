#pragma once

/// The 39 kinds of flag and the state of one flag in the world.
///
/// There is exactly one `FlagKind` object per kind, a constant that lives for the whole run;
/// tanks, shots and flag records hold its address, and code that tests for a particular kind
/// compares against the named constants below. On the wire a kind travels as its abbreviation in
/// two bytes; an abbreviation that no kind has stands for the null kind, so a look-up never fails.

#include "base/Vec.h"
#include "base/WireReader.h"
#include "world/Team.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>

namespace vorlak {

enum class FlagQuality : std::int32_t { Good = 0, Bad = 1 };

class FlagKind {
public:
    constexpr FlagKind(std::string_view name, std::string_view abbreviation, std::int32_t endurance,
                       std::int32_t shotType, FlagQuality quality, TeamId team, const char* helpText)
        : name(name), abbreviation(abbreviation), endurance(endurance), helpText(helpText), quality(quality),
          shotType(shotType), team(team) {}
    FlagKind(const FlagKind&) = delete;
    FlagKind& operator=(const FlagKind&) = delete;

    /// Display name; empty for the null kind.
    std::string_view name;
    /// One or two characters; empty for the null kind.
    std::string_view abbreviation;
    /// 0 team flags and the null kind, 1 good flags, 2 bad flags, which the player cannot drop.
    std::int32_t endurance;
    /// The flag help line; null for the null kind.
    const char* helpText;
    FlagQuality quality;
    /// 1 when the flag changes the tank's shots.
    std::int32_t shotType;
    /// The team of a team flag; `NoTeam` for every other kind.
    TeamId team;

    bool isSticky() const { return endurance == 2; }

    /// White for a kind without team, else the current tank colour of its team.
    Vec3 color() const;

    /// The kind with this abbreviation, compared in upper case; the null kind when none has it.
    static const FlagKind& byAbbreviation(std::string_view abbreviation);

    /// Two bytes: the abbreviation's characters, a 0 byte for each that a shorter one lacks.
    WireWriter& packAbbreviation(WireWriter& out) const;
    /// Reads two bytes as a text ending at the first 0 byte and looks the kind up. On a short
    /// read the reader fails and the kind is left unchanged.
    static WireReader& unpackAbbreviation(WireReader& in, const FlagKind*& kind);
};

/// Every kind in the order of the kind table, the null kind first.
std::span<const FlagKind* const> allFlagKinds();

using FlagKindMap = std::map<std::string_view, const FlagKind*, std::less<>>;
/// Every kind by abbreviation, ordered by the abbreviation's bytes (the null kind's empty text
/// first); the flag agreement with the server sends the abbreviations in this order.
const FlagKindMap& flagKindsByAbbreviation();

/// Fills the abbreviation registry; start-up calls it before anything refers to a kind. The
/// look-ups fill it on first use as well.
void buildFlagKinds();

namespace Flags {
extern const FlagKind Null;
extern const FlagKind RedTeam;
extern const FlagKind GreenTeam;
extern const FlagKind BlueTeam;
extern const FlagKind PurpleTeam;
extern const FlagKind HighSpeed;
extern const FlagKind QuickTurn;
extern const FlagKind OscillationOverthruster;
extern const FlagKind RapidFire;
extern const FlagKind MachineGun;
extern const FlagKind GuidedMissile;
extern const FlagKind Laser;
extern const FlagKind Ricochet;
extern const FlagKind SuperBullet;
extern const FlagKind InvisibleBullet;
extern const FlagKind Stealth;
extern const FlagKind Tiny;
extern const FlagKind Narrow;
extern const FlagKind Shield;
extern const FlagKind Steamroller;
extern const FlagKind ShockWave;
extern const FlagKind PhantomZone;
extern const FlagKind Genocide;
extern const FlagKind Jumping;
extern const FlagKind Identify;
extern const FlagKind Cloaking;
extern const FlagKind Useless;
extern const FlagKind Masquerade;
extern const FlagKind Seer;
extern const FlagKind Thief;
extern const FlagKind Burrow;
extern const FlagKind Colorblindness;
extern const FlagKind Obesity;
extern const FlagKind LeftTurnOnly;
extern const FlagKind RightTurnOnly;
extern const FlagKind Momentum;
extern const FlagKind Blindness;
extern const FlagKind Jamming;
extern const FlagKind WideAngle;
} // namespace Flags

enum class FlagStatus : std::uint16_t {
    NoFlag = 0,
    OnGround = 1,
    OnTank = 2,
    InAir = 3,
    Coming = 4,
    Going = 5,
};

/// The state of one flag in the world as the server reports it.
struct FlagRecord {
    static constexpr std::size_t kWireSize = 55;

    const FlagKind* kind = &Flags::Null;
    FlagStatus status = FlagStatus::NoFlag;
    /// Sent with the flag and stored; the kind's own endurance is what the game uses.
    std::uint16_t endurance = 0;
    /// The carrier's player id while the flag is on a tank.
    std::uint8_t owner = 0;
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 launchPosition{0.0f, 0.0f, 0.0f};
    Vec3 landingPosition{0.0f, 0.0f, 0.0f};
    /// Seconds of the flight (or of appearing or leaving) elapsed, and how long it lasts.
    float flightTime = 0.0f;
    float flightEnd = 0.0f;
    /// Upward speed at the start of a flight.
    float initialVelocity = 0.0f;

    WireWriter& pack(WireWriter& out) const;
    /// Reads the 55 bytes into this record. The status is stored as it came; callers that act
    /// on it compare with the named statuses.
    WireReader& unpack(WireReader& in);
};

} // namespace vorlak
