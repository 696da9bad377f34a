#pragma once

/// Builds a world from the world data the server sends (or the world cache holds): a header
/// with the rules, one record per obstacle or teleporter link, and an end record.
///
/// Every record is a 4-byte head, a 16-bit payload length and a 16-bit code of two letters, then
/// the payload, all big-endian. Records must have exactly their kind's length, and decoding stops
/// at the first one that is unknown, malformed or cut off by the end of the data; the records
/// read until then stay in the world, which the decoder deletes with itself unless it was taken.

#include "world/WorldMap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vorlak {

class WorldDecoder {
public:
    /// Decodes into a new plain map, or into the given world (the game's world extends the map).
    WorldDecoder();
    explicit WorldDecoder(std::unique_ptr<WorldMap> world);

    /// The number of bytes up to and including the end record's head, or none when the data is
    /// not a valid world. Sets `_worldSize` from the header.
    std::optional<std::size_t> decode(std::span<const std::uint8_t> data);

    /// Finishes the world and hands it over.
    std::unique_ptr<WorldMap> takeWorld();
    /// Finishes the world and shows it, keeping it.
    const WorldMap* peekWorld();

    // The steps of decoding, each applied to the world being built.
    void setGameStyle(std::uint16_t style) { world_->gameStyle_ = style; }
    void setMaxPlayers(int count) { world_->maxPlayers_ = count; }
    void setMaxShots(int count) { world_->maxShots_ = count; }
    void setMaxFlags(int count) { world_->maxFlags_ = count; }
    void setInertia(float linear, float angular);
    void setFlagDropTime(float seconds) { world_->flagDropTime_ = seconds; }
    void setFlagDropWins(int wins) { world_->flagDropWins_ = wins; }
    void setTimeLimit(std::uint32_t value) { world_->timeLimit_ = value; }
    void addWall(const WallObstacle& wall) { world_->walls_.push_back(wall); }
    void addBox(const BoxBuilding& box) { world_->boxes_.push_back(box); }
    void addPyramid(const PyramidBuilding& pyramid) { world_->pyramids_.push_back(pyramid); }
    void addBase(const BaseBuilding& base) { world_->bases_.push_back(base); }
    void addTeleporter(const Teleporter& teleporter) { world_->teleporters_.push_back(teleporter); }
    /// Adds a base rectangle to a team 0 to 6; false for any other team.
    bool addTeamBase(TeamId team, const Vec3& position, float rotation, float width, float breadth,
                     float height);
    /// Links a teleporter face to another; the table grows to from + 10 entries when it is too
    /// short, the new entries linking to face 0.
    void setLink(int from, int to);

private:
    bool decodeHeader(WireReader& in);
    bool decodeRecord(std::uint16_t code, WireReader payload);
    void finish();

    std::unique_ptr<WorldMap> world_;
    std::vector<std::int32_t> links_;
};

} // namespace vorlak
