#pragma once

/// The world that the server hands out: its obstacles as the world data carries them, the
/// teleporter links, the world's size and its flag height.
///
/// A layout comes from a text world file or from the random map maker, and is encoded into the
/// bytes that clients download in "gw" chunks. Sizes are kept as the world data sends them: a
/// teleporter's breadth and height without its border, half sizes for width and breadth.

#include "base/Vec.h"
#include "world/Team.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace vorlak::vlks {

/// One box, pyramid, base or teleporter.
struct LayoutObstacle {
    enum class Kind { Box, Pyramid, Base, Teleporter };
    Kind kind = Kind::Box;
    Vec3 position{0.0f, 0.0f, 0.0f};
    /// Radians.
    float rotation = 0.0f;
    float width = 0.0f;
    float breadth = 0.0f;
    float height = 0.0f;
    float border = 0.0f;
    bool driveThrough = false;
    bool shootThrough = false;
    bool flipped = false;
    TeamId team = TeamId::RogueTeam;
};

struct LayoutLink {
    int from = 0;
    int to = 0;
};

/// The header fields that the rules add to a layout when it is encoded.
struct WorldRules {
    std::uint16_t gameStyle = 0;
    std::uint16_t maxPlayers = 0;
    std::uint16_t maxShots = 1;
    std::uint16_t maxFlags = 0;
    /// Tenths of a second, and wins.
    std::uint16_t flagDropTime = 0;
    std::uint16_t flagDropWins = 0;
    std::uint32_t timeLimit = 0;
};

struct WorldLayout {
    static constexpr float kDefaultWorldSize = 800.0f;
    static constexpr float kDefaultFlagHeight = 10.0f;

    float worldSize = kDefaultWorldSize;
    float flagHeight = kDefaultFlagHeight;
    std::vector<LayoutObstacle> obstacles;
    std::vector<LayoutLink> links;

    int teleporterCount() const;
    bool hasBase(TeamId team) const;

    /// The world data: the header, the four outer walls, every obstacle in the order bases,
    /// boxes, pyramids, teleporters, then the links and the end record.
    std::vector<std::uint8_t> encode(const WorldRules& rules, float wallHeight) const;
};

/// A text world file that could not be read: its line (0 when the file did not open) and why.
struct WorldFileError {
    int line = 0;
    std::string message;
};

/// Reads a text world file; a layout or the first fault found.
std::variant<WorldLayout, WorldFileError> readTextWorld(const std::filesystem::path& path);
/// The same, from the file's text.
std::variant<WorldLayout, WorldFileError> parseTextWorld(std::string_view text);

/// What the random map is made for.
struct RandomMapChoice {
    bool teamBases = false;
    bool teleporters = false;
};

/// A map of buildings spread over the default world, with a base for each colour team in
/// capture the flag and linked teleporters when asked for. Draws from the game's random generator.
WorldLayout makeRandomWorld(const RandomMapChoice& choice);

} // namespace vorlak::vlks
