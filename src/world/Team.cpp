/*
 * Answers questions about a team from tables indexed by its number. The names are constant, while
 * the two colour tables can be overwritten; the colour getters return references into them, so a
 * later change shows through a reference already held. Texture prefixes are not stored here: the
 * team is turned into a setting name, and the value is fetched from the variable database on each
 * call.
 */
#include "world/Team.h"

#include "config/VariableDatabase.h"

namespace vorlak {

namespace {

constexpr std::array<std::string_view, kTeamCount> kTeamNames{
    "Rogue", "Red Team", "Green Team", "Blue Team", "Purple Team", "Observer", "Rabbit",
};

constexpr std::array<Vec3, kTeamCount> kInitialTankColors{
    Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.2f, 0.2f, 1.0f),
    Vec3(1.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f),
};

constexpr std::array<Vec3, kTeamCount> kInitialRadarColors{
    Vec3(1.0f, 1.0f, 0.0f), Vec3(1.0f, 0.15f, 0.15f), Vec3(0.2f, 0.9f, 0.2f), Vec3(0.08f, 0.25f, 1.0f),
    Vec3(1.0f, 0.4f, 1.0f), Vec3(0.0f, 0.0f, 0.0f),   Vec3(1.0f, 1.0f, 1.0f),
};

// The tables start as the constants above and change only through setTeamColors at start-up.
std::array<Vec3, kTeamCount> tankColors = kInitialTankColors;
std::array<Vec3, kTeamCount> radarColors = kInitialRadarColors;

// Maps -1 or 7 to 0, which keeps the unchecked array indexing in the colour getters within bounds.
int tableIndex(TeamId team) { return isTableTeam(team) ? teamIndex(team) : 0; }

} // namespace

std::string_view teamName(TeamId team) {
    switch (team) {
    case TeamId::AutomaticTeam:
        return "Automatic";
    case TeamId::NoTeam:
        return "No Team??";
    default:
        // A number cast to TeamId need not match an enumerator, so the range is tested before
        // indexing.
        if (isTableTeam(team)) return kTeamNames[static_cast<std::size_t>(teamIndex(team))];
        return "Invalid team";
    }
}

const Vec3& teamTankColor(TeamId team) { return tankColors[static_cast<std::size_t>(tableIndex(team))]; }

const Vec3& teamRadarColor(TeamId team) { return radarColors[static_cast<std::size_t>(tableIndex(team))]; }

// Relies on the coloured teams being numbered 1 to 4 without a gap.
bool hasTeamColor(TeamId team) { return teamIndex(team) >= 1 && teamIndex(team) <= 4; }

void setTeamColors(TeamId team, const Vec3& tankColor, const Vec3& radarColor) {
    if (!isTableTeam(team)) return;
    tankColors[static_cast<std::size_t>(teamIndex(team))] = tankColor;
    radarColors[static_cast<std::size_t>(teamIndex(team))] = radarColor;
}

std::string_view teamImagePrefixVariable(TeamId team) {
    switch (team) {
    case TeamId::RedTeam:
        return "redTeamPrefix";
    case TeamId::GreenTeam:
        return "greenTeamPrefix";
    case TeamId::BlueTeam:
        return "blueTeamPrefix";
    case TeamId::PurpleTeam:
        return "purpleTeamPrefix";
    case TeamId::RabbitTeam:
        return "rabbitTeamPrefix";
    // Observer, the two negative numbers and unknown numbers share the rogue setting.
    default:
        return "rogueTeamPrefix";
    }
}

std::string teamImagePrefix(TeamId team) {
    return VariableDatabase::instance().get(teamImagePrefixVariable(team));
}

} // namespace vorlak
