#pragma once

/// The plain map of one game: the rules the server announced, the obstacles in the order the
/// world data listed them, the teleporter links, each team's bases and score record, and the
/// flag records.
///
/// The world decoder fills it. It answers the questions that involve every obstacle at once:
/// which building a tank touches, which teleporter a move crosses, which team base a point lies
/// on. The game's world extends it with the players and the scene nodes of flags and insides.
/// Teleporter faces are numbered 2 x (index in the teleporter list) + face (0 or 1).

#include "base/Ray.h"
#include "base/Vec.h"
#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/FlagKind.h"
#include "world/GameStyle.h"
#include "world/PyramidBuilding.h"
#include "world/Team.h"
#include "world/Teleporter.h"
#include "world/WallObstacle.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vorlak {

/// One base rectangle of a team: the footprint and top of its base building.
struct TeamBase {
    Vec3 position{0.0f, 0.0f, 0.0f};
    float rotation = 0.0f;
    float width = 0.0f;
    float breadth = 0.0f;
    float height = 0.0f;
};

class WorldMap {
public:
    WorldMap() = default;
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;
    virtual ~WorldMap() = default;

    // The rules.
    bool hasTeamFlags() const { return hasStyle(gameStyle_, GameStyle::TeamFlags); }
    bool hasJumping() const { return hasStyle(gameStyle_, GameStyle::Jumping); }
    bool hasInertia() const { return hasStyle(gameStyle_, GameStyle::Inertia); }
    bool hasRicochet() const { return hasStyle(gameStyle_, GameStyle::Ricochet); }
    bool hasAntidoteFlags() const { return hasStyle(gameStyle_, GameStyle::AntidoteFlags); }
    /// The world gives the time of day: its time value is the sky's clock.
    bool hasTimeOfDay() const { return hasStyle(gameStyle_, GameStyle::TimeOfDay); }
    bool isRabbitChase() const { return hasStyle(gameStyle_, GameStyle::RabbitChase); }
    bool hasFlagDropTime() const {
        return hasStyle(gameStyle_, GameStyle::BadFlagDrop) && flagDropTime_ != 0.0f;
    }
    bool hasFlagDropWins() const {
        return hasStyle(gameStyle_, GameStyle::BadFlagDrop) && flagDropWins_ != 0;
    }
    /// Seconds after which a bad flag drops, and the wins after which it does.
    float getFlagDropTime() const { return flagDropTime_; }
    int getFlagDropWins() const { return flagDropWins_; }
    float linearInertia() const { return linearAcceleration_; }
    float angularInertia() const { return angularAcceleration_; }
    int getMaxPlayers() const { return maxPlayers_; }
    int getMaxShots() const { return maxShots_; }
    int getMaxFlags() const { return maxFlags_; }
    /// The header's time value: seconds since 1970, the sky's clock in a time-of-day world.
    std::uint32_t getTimeLimit() const { return timeLimit_; }

    // The obstacles.
    std::span<const BoxBuilding> getBoxes() const { return boxes_; }
    std::span<const PyramidBuilding> getPyramids() const { return pyramids_; }
    std::span<const BaseBuilding> getBases() const { return bases_; }
    std::span<const Teleporter> getTeleporters() const { return teleporters_; }
    std::span<const WallObstacle> getWalls() const { return walls_; }

    /// Team j's base i, or null outside the team's list or the teams 0 to 6.
    const TeamBase* getTeamBase(TeamId team, int index) const;
    std::span<const TeamBase> getTeamBases(TeamId team) const;

    // Team records and flags.
    std::span<const TeamRecord, kTeamCount> getTeams() const { return teams_; }
    /// The record of a team 0 to 6, else null.
    TeamRecord* getTeamRecord(TeamId team);
    const TeamRecord* getTeamRecord(TeamId team) const;
    /// Flag i, or null outside 0 to maximum flags - 1.
    FlagRecord* getFlag(int index);
    const FlagRecord* getFlag(int index) const;
    std::span<FlagRecord> getFlags() { return flags_; }
    std::span<const FlagRecord> getFlags() const { return flags_; }

    // Queries over every obstacle; each gives the first match in its order, or null.

    /// Walls, teleporters, boxes, pyramids, bases, skipping what tanks drive through.
    const Obstacle* obstacleOverlappingTank(const Vec3& point, float azimuth, float halfLength,
                                            float halfWidth) const;
    /// The same order and skipping; boxes and bases test the whole move, the others the new pose.
    const Obstacle* obstacleOverlappingMove(const Vec3& oldPosition, float oldAzimuth,
                                            const Vec3& newPosition, float newAzimuth, float halfLength,
                                            float halfWidth) const;
    /// Boxes, pyramids, bases, teleporters, drive-through ones included; no walls.
    const Obstacle* obstacleOverlappingCircle(const Vec3& point, float radius) const;
    /// The teleporter whose frame the footprint is crossing, with the plane of its field.
    const Teleporter* crossingTeleporter(const Vec3& point, float azimuth, float halfLength, float halfWidth,
                                         Vec4* plane) const;
    /// The teleporter whose field a move crossed, with the face it came through.
    const Teleporter* teleporterCrossedBy(const Vec3& oldPosition, const Vec3& newPosition, int& face) const;
    /// The first teleporter whose field the ray passes after it starts.
    const Teleporter* teleporterHitByRay(const Ray& ray, int& face) const;
    /// The largest proximity of a tank of this radius to any teleporter's field; 0 without any.
    float teleporterProximity(const Vec3& point, float radius) const;
    /// The team (1 to 6) whose base the point stands on, in a capture-the-flag world; else no team.
    TeamId teamBaseAt(const Vec3& point) const;

    // Teleporter links.

    /// 2 x the teleporter's index + face, or -1 for a teleporter not in this world.
    int teleporterFaceIndex(const Teleporter* teleporter, int face) const;
    /// The teleporter of a face index and its face (0 or 1); null outside the list.
    const Teleporter* teleporterOfFace(int faceIndex, int& face) const;
    /// The face that a face links to. A face without a link, or linked to a face of no
    /// teleporter, leads to face 0.
    int linkTarget(int faceIndex) const;
    std::span<const std::int32_t> getLinks() const { return links_; }

    /// Writes the world as a text world file: bases, boxes, pyramids, teleporters, links and,
    /// when they differ from their defaults, the world size and flag height. False when the file
    /// cannot be written completely.
    bool writeTextFile(const std::filesystem::path& path) const;

private:
    friend class WorldDecoder;

    std::uint16_t gameStyle_ = 0;
    float linearAcceleration_ = 0.0f;
    float angularAcceleration_ = 0.0f;
    int maxPlayers_ = 0;
    int maxShots_ = 1;
    int maxFlags_ = 0;
    float flagDropTime_ = 0.0f;
    int flagDropWins_ = 0;
    std::uint32_t timeLimit_ = 0;
    std::array<std::vector<TeamBase>, kTeamCount> teamBases_;
    std::vector<BoxBuilding> boxes_;
    std::vector<PyramidBuilding> pyramids_;
    std::vector<BaseBuilding> bases_;
    std::vector<Teleporter> teleporters_;
    std::vector<WallObstacle> walls_;
    std::vector<std::int32_t> links_;
    std::array<TeamRecord, kTeamCount> teams_{};
    std::vector<FlagRecord> flags_;
};

} // namespace vorlak
