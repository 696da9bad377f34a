#pragma once

/// The teams of a game: their numbers, names, tank and radar colours, the prefixes of their
/// team-coloured textures, and the score record the server keeps for each.
///
/// Seven teams, rogue to rabbit, have colours and records; the two negative numbers are choices
/// (automatic) and the absence of a team. Numbers that come from the wire may be anything, so
/// every look-up takes any number and falls back to the rogue entry outside the tables.

#include "base/Vec.h"
#include "base/WireReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlak {

enum class TeamId : std::int32_t {
    AutomaticTeam = -2,
    NoTeam = -1,
    RogueTeam = 0,
    RedTeam = 1,
    GreenTeam = 2,
    BlueTeam = 3,
    PurpleTeam = 4,
    ObserverTeam = 5,
    RabbitTeam = 6,
};

/// Teams 0 to 6: the size of the colour tables, the team records and the world's base lists.
inline constexpr int kTeamCount = 7;

constexpr int teamIndex(TeamId team) { return static_cast<int>(team); }
constexpr TeamId teamFromNumber(int number) { return static_cast<TeamId>(number); }
/// True for the teams that have colours, records and base lists (0 to 6).
constexpr bool isTableTeam(TeamId team) { return teamIndex(team) >= 0 && teamIndex(team) < kTeamCount; }

/// The display name; "Invalid team" for a number outside the table.
std::string_view teamName(TeamId team);

/// The team's tank colour; any team outside 0 to 6 gives the rogue entry.
const Vec3& teamTankColor(TeamId team);
/// The team's radar colour; any team outside 0 to 6 gives the rogue entry.
const Vec3& teamRadarColor(TeamId team);
/// True for red, green, blue and purple.
bool hasTeamColor(TeamId team);
/// Replaces both colours of a team; a team outside 0 to 6 changes nothing.
void setTeamColors(TeamId team, const Vec3& tankColor, const Vec3& radarColor);

/// The name of the setting that holds the team's texture-name prefix.
std::string_view teamImagePrefixVariable(TeamId team);
/// The current texture-name prefix of the team; empty when its setting is not set.
std::string teamImagePrefix(TeamId team);

/// One team's score state as the server reports it.
struct TeamRecord {
    static constexpr std::size_t kWireSize = 6;

    std::uint16_t size = 0; ///< players on the team
    std::uint16_t won = 0;
    std::uint16_t lost = 0;

    WireWriter& pack(WireWriter& out) const { return out.write(size).write(won).write(lost); }
    WireReader& unpack(WireReader& in) { return in.read(size).read(won).read(lost); }

    friend bool operator==(const TeamRecord&, const TeamRecord&) = default;
};

} // namespace vorlak
