#pragma once

/// A robot tank that this program drives: a user's tank on a connection of its own, whose input
/// comes from a small driver instead of the keyboard.
///
/// The driver hunts one target. It plans a way to it with an A* search over the free-ground
/// regions, from the target back to the robot, follows the waypoints by turning on the spot and
/// driving straight, and fires when the target is close or nearly dead ahead. Its shots, kills and
/// shot ends go on its own link; its states go on the user's.

#include "vorlak/robots/PathRegion.h"
#include "vorlak/robots/RobotRegions.h"
#include "vorlak/tanks/UserPlayer.h"

#include <string_view>
#include <vector>

namespace vorlak {

class ServerLink;

class BotPlayer : public UserPlayer {
public:
    /// The robot plays no sounds of its own and moves no listener.
    BotPlayer(std::uint8_t id, std::string_view callsign, ServerLink* link, std::string_view email);

    /// The regions every robot plans on; null until set, and then no robot finds a region.
    static void setRegionList(const PathRegionList* list);
    static const PathRegionList* getRegionList();

    /// The tank being hunted, or null.
    Player* getTarget() const { return target_; }
    /// Hunts the tank (or none) and plans the way to it.
    void setTarget(Player* target);
    /// How much the candidate is worth hunting: 0 for a friend; more for a tank that is not paused
    /// and one on reachable ground, less the farther it is.
    float getTargetPriority(const Player& candidate) const;

    /// The first region that contains the point (`nearest` = the point); otherwise the one whose
    /// boundary comes nearest, with that boundary point. Null without regions.
    static PathRegion* findRegion(const PathPoint& point, PathPoint& nearest);
    /// Whether the point stands inside a region: on ground a robot can reach.
    static bool standsOnRegion(const PathPoint& point);
    /// Where the line from `from` to `to` crosses the edge, as a point of the edge; returns the
    /// distance from `from` to it, and `length` receives the way from `from` through it to `to`.
    static float getEdgeCrossing(const PathPoint& edgeStart, const PathPoint& edgeEnd, const PathPoint& from,
                                 const PathPoint& to, PathPoint& crossing, float& length);
    /// One step of the search: every neighbour of the region gets a better way through it.
    static void expandRegion(PathQueue& queue, PathRegion& region, const PathRegion* goal,
                             const PathPoint& goalPoint, int searchId);

    void blowUp() override;
    /// The spawn the server ordered: no target, no path.
    void restart(const Vec3& position, float azimuth);
    /// The shots and flags, then fires at the target when it is in reach.
    void stepFrame(float dt) override;
    /// Steers along the waypoints, then moves.
    void stepMotion(float dt) override;

    const std::vector<PathPoint>& getWaypoints() const { return waypoints_; }
    int getWaypointIndex() const { return waypointIndex_; }
    float getFireWait() const { return fireWait_; }

private:
    Player* target_ = nullptr;
    std::vector<PathPoint> waypoints_;
    int waypointIndex_ = 0;
    float fireWait_ = 0.0f;
};

} // namespace vorlak
