/*
 * Steers a robot tank after one target along a planned path and fires when the aim is good enough.
 * setTarget searches the regions from the target back to the robot and stores the crossings as
 * waypoints; stepMotion then drives along them while stepFrame decides about shots. The path is
 * planned once per setTarget call, so a target that moves on needs another call. The region list,
 * its grid, the memo and the search counter are shared between robots, and a search writes its
 * results into the regions themselves, so searches must run one after another.
 */
#include "vorlak/robots/BotPlayer.h"

#include "base/Angles.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "vorlak/robots/RegionGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace vorlak {

namespace {

/// Seconds a robot waits after a shot before it may fire again.
constexpr float kFireWait = 0.4f;
/// The heading error below which a robot drives instead of turning on the spot.
constexpr float kAimedHeading = 0.01f;
// Bound on the cross product of two directions, which grows with both lengths, so it is not an
// angle.
constexpr float kParallel = 1e-6f;
constexpr float kFarAway = 1e6f;

// Not owned: the list must stay alive for as long as robots plan on it.
const PathRegionList* regionList = nullptr;
/// The grid over the list, and what it was built from.
RegionGrid regionGrid;
// The pointer alone cannot tell a list that was rebuilt in place, so findRegion compares the
// version and the size too.
const PathRegionList* gridList = nullptr;
std::uint64_t gridVersion = 0;
std::size_t gridSize = 0;
/// Whether a point stands inside a region, by its bits: every robot asks this of every candidate
/// once a second, and the answer changes only with the map.
std::unordered_map<std::uint64_t, bool> onRegionMemo;
const PathRegionList* memoList = nullptr;
std::uint64_t memoVersion = 0;
// Moving tanks keep bringing new points; at this size the memo is emptied whole and fills again.
constexpr std::size_t kMemoLimit = 4096;
/// One number per path search, so that a region's search fields tell whose they are.
int searchCounter = 0;

float gameVariable(std::string_view name) { return VariableDatabase::instance().eval(name); }

PathPoint flat(const Vec3& v) { return {v.x, v.y}; }

// The raw bits make a key that equals itself even for a position that is not a number, which
// comparing floats would not. 0.0 and -0.0 get separate keys, at the cost of a second entry.
std::uint64_t pointKey(const PathPoint& p) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

float distance(const PathPoint& a, const PathPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

/// An angle difference brought into [-pi, pi] by one turn at most.
float wrapOnce(float angle) {
    // One turn is enough for anything within 3 pi of zero. A bearing of 6.2 against a heading of
    // 0.1 gives 6.1, which becomes about -0.18: a short turn the other way.
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

} // namespace

BotPlayer::BotPlayer(std::uint8_t id, std::string_view callsign, ServerLink* link, std::string_view email)
    : UserPlayer(id, callsign, email) {
    setPlaysSounds(false);
    setLink(link);
}

// The caches are left alone here; findRegion and standsOnRegion notice the new pointer at their
// next call.
void BotPlayer::setRegionList(const PathRegionList* list) { regionList = list; }

const PathRegionList* BotPlayer::getRegionList() { return regionList; }

PathRegion* BotPlayer::findRegion(const PathPoint& point, PathPoint& nearest) {
    if (regionList == nullptr) return nullptr;
    if (gridList != regionList || gridVersion != regionListVersion() || gridSize != regionList->size()) {
        regionGrid.build(*regionList);
        gridList = regionList;
        gridVersion = regionListVersion();
        gridSize = regionList->size();
    }
    return regionGrid.find(*regionList, point, nearest);
}

// Solves edgeStart + b * edge = from + s * line for b by taking the cross product of both sides
// with the line. For the edge (0,0) to (0,10) and the way (-5,5) to (5,5), b is -50 / -100 = 0.5,
// so the crossing is (0,5), the result 5 and the length 10.
float BotPlayer::getEdgeCrossing(const PathPoint& edgeStart, const PathPoint& edgeEnd, const PathPoint& from,
                                 const PathPoint& to, PathPoint& crossing, float& length) {
    const PathPoint edge{edgeEnd.x - edgeStart.x, edgeEnd.y - edgeStart.y};
    const PathPoint line{to.x - from.x, to.y - from.y};
    const float denominator = edge.x * line.y - edge.y * line.x;
    float b = 0.0f;
    if (std::fabs(denominator) >= kParallel) {
        const PathPoint offset{from.x - edgeStart.x, from.y - edgeStart.y};
        b = (offset.x * line.y - offset.y * line.x) / denominator;
        // A way that passes beside the edge is bent to one of its ends: b = 1.5 becomes 1, which
        // is edgeEnd. A parallel way keeps b = 0, which is edgeStart.
        b = std::clamp(b, 0.0f, 1.0f);
    }
    crossing = {edgeStart.x + b * edge.x, edgeStart.y + b * edge.y};
    const float d = distance(from, crossing);
    length = d + distance(crossing, to);
    return d;
}

void BotPlayer::expandRegion(PathQueue& queue, PathRegion& region, const PathRegion* goal,
                             const PathPoint& goalPoint, int searchId) {
    const int n = region.cornerCount();
    // Where the search entered this region; for the region it began in, the target's point.
    const PathPoint& start = region.getCrossingPoint();
    for (int i = 0; i < n; ++i) {
        PathRegion* neighbour = region.getNeighbour(i);
        if (neighbour == nullptr) continue;
        PathPoint crossing;
        float length = 0.0f;
        const float d = getEdgeCrossing(region.getCorner(i), region.getCorner((i + 1) % n), start, goalPoint,
                                        crossing, length);
        // The cost is the way really covered so far, while the priority adds the straight rest to
        // the goal. With a region cost of 10, 5 to the crossing and 7 beyond it, the cost is 15
        // and the priority 22.
        float cost = region.getCost() + d;
        if (neighbour == goal) cost += distance(crossing, goalPoint);
        const float priority = region.getCost() + length;
        // The new cost must be strictly lower, or neighbours could go on queueing each other. An
        // older queue entry of the same region stays and, when popped, expands it again with its
        // current cost.
        if (neighbour->isNotInSearch(searchId) || neighbour->getCost() > cost) {
            neighbour->setSearchResult(cost, &region, crossing, searchId);
            queue.push(neighbour, priority);
        }
    }
}

// The old path goes first, so an early return leaves a target without waypoints, and then the
// robot neither steers toward it nor fires.
void BotPlayer::setTarget(Player* target) {
    waypoints_.clear();
    waypointIndex_ = 0;
    target_ = target;
    if (target == nullptr) return;

    PathPoint targetPoint;
    PathPoint ownPoint;
    // A tank standing off the regions is planned for from the nearest boundary point.
    PathRegion* targetRegion = findRegion(flat(target->getPosition()), targetPoint);
    PathRegion* ownRegion = findRegion(flat(getPosition()), ownPoint);
    if (targetRegion == nullptr || ownRegion == nullptr) return;

    // The search runs from the target toward the robot.
    const int searchId = ++searchCounter;
    PathQueue queue;
    targetRegion->setSearchResult(0.0f, nullptr, targetPoint, searchId);
    queue.push(targetRegion, 0.0f);
    while (!queue.isEmpty()) {
        PathRegion* region = queue.pop();
        // Stops when the robot's region comes to the front, not when it is first reached, because
        // a cheaper way into it may still be queued.
        if (region == ownRegion) break;
        expandRegion(queue, *region, ownRegion, ownPoint, searchId);
    }
    // A search that never reached the robot leaves no path, whatever earlier searches left.
    if (ownRegion->isNotInSearch(searchId)) return;

    // The walk back is bounded by the number of regions: each is on the way at most once.
    const std::size_t bound = regionList != nullptr ? regionList->size() : 0;
    const PathRegion* region = ownRegion;
    for (std::size_t steps = 0; region != nullptr && steps <= bound; ++steps) {
        // Since the search began at the target, the previous links already run in driving order.
        // For a robot in O, a region M between and a target in T, the waypoints are the O-M
        // crossing, the M-T crossing and the target's point.
        waypoints_.push_back(region->getCrossingPoint());
        region = region->getPrevious();
        if (region == targetRegion) break;
    }
    // With both tanks in one region the loop has pushed the target's point and run on to null, so
    // the second test keeps that path.
    if (region == targetRegion || ownRegion == targetRegion)
        waypoints_.push_back(targetPoint);
    else
        waypoints_.clear();
}

bool BotPlayer::standsOnRegion(const PathPoint& point) {
    if (memoList != regionList || memoVersion != regionListVersion() || onRegionMemo.size() >= kMemoLimit) {
        onRegionMemo.clear();
        memoList = regionList;
        memoVersion = regionListVersion();
    }
    // The false is a placeholder for a new point, overwritten below. The entry stays valid
    // meanwhile because findRegion does not touch the memo.
    const auto [entry, added] = onRegionMemo.try_emplace(pointKey(point), false);
    if (added) {
        PathPoint nearest;
        // No region (none at all, or a position that is not a number) is no reachable ground.
        const PathRegion* region = findRegion(point, nearest);
        entry->second = region != nullptr && region->contains(point);
    }
    return entry->second;
}

// An enemy scores 3, or 1 when paused, plus 1 on a region. Distance takes off half a point per
// WorldSize, so an active enemy on a region half a WorldSize away gets 4 - 0.25 = 3.75.
float BotPlayer::getTargetPriority(const Player& candidate) const {
    if (!isEnemy(candidate)) return 0.0f;
    float score = candidate.isPaused() ? 1.0f : 3.0f;
    const PathPoint at = flat(candidate.getPosition());
    if (regionList != nullptr && standsOnRegion(at)) score += 1.0f;
    return score - distance(flat(getPosition()), at) * 0.5f / gameVariable(GameVariables::WorldSize);
}

// waypointIndex_ may keep its old value: an empty path fails the size test in stepMotion, and
// setTarget starts it at 0 again.
void BotPlayer::blowUp() {
    UserPlayer::blowUp();
    target_ = nullptr;
    waypoints_.clear();
}

void BotPlayer::restart(const Vec3& position, float azimuth) {
    UserPlayer::restart(position, azimuth);
    waypoints_.clear();
    target_ = nullptr;
    waypointIndex_ = 0;
}

void BotPlayer::stepFrame(float dt) {
    UserPlayer::stepFrame(dt);
    fireWait_ = std::max(fireWait_ - dt, 0.0f);
    if (waypoints_.empty() || fireWait_ > 0.0f || target_ == nullptr) return;

    const Vec3& own = getPosition();
    const Vec3& aim = target_->getPosition();
    const float dx = aim.x - own.x;
    const float dy = aim.y - own.y;
    const float d = std::hypot(dx, dy);
    float bearing = std::atan2(dy, dx);
    if (bearing < 0.0f) bearing += kTwoPi;
    const float angle = wrapOnce(bearing - getAzimuth());
    const float radius = VariableCache::tankRadius;
    // The radius test comes first, so a distance of zero does not reach the division. radius / d
    // is roughly the half angle the target fills: at ten radii the heading may be off by 0.1.
    const bool inReach =
        d < radius || (d <= gameVariable(GameVariables::ShotRange) && std::fabs(angle) < radius / d);
    // The wait starts after a shot that fire() reports as made, so a refused one is tried again
    // next frame.
    if (inReach && fire()) fireWait_ = kFireWait;
}

void BotPlayer::stepMotion(float dt) {
    // The requests below divide by dt, so a frame without time must not get there.
    if (isAlive() && dt > 0.0f && waypointIndex_ < static_cast<int>(waypoints_.size())) {
        const PathPoint& w = waypoints_[static_cast<std::size_t>(waypointIndex_)];
        const Vec3& own = getPosition();
        const float u = std::hypot(w.x - own.x, w.y - own.y);
        // Reached, but this frame still steers to it.
        if (u <= VariableCache::tankRadius) ++waypointIndex_;
        const float angle = wrapOnce(std::atan2(w.y - own.y, w.x - own.x) - getAzimuth());
        const float angularVelocity = gameVariable(GameVariables::TankAngVel);
        const float turnStep = dt * angularVelocity;
        if (std::fabs(angle) > kAimedHeading) {
            // Turn on the spot, without overshooting.
            requestSpeed(0.0f);
            // A full-rate turn covers turnStep in this frame; a smaller error gets the rate that
            // just closes it. With a step of 0.08 and 0.04 to go, the rate is 0.5.
            if (angle >= turnStep)
                requestTurnRate(1.0f);
            else if (angle <= -turnStep)
                requestTurnRate(-1.0f);
            else
                requestTurnRate(angle / dt / angularVelocity);
        } else {
            requestTurnRate(0.0f);
            const float speed = gameVariable(GameVariables::TankSpeed);
            if (u <= dt * speed) {
                ++waypointIndex_;
                // Slows down to end the frame on the waypoint: with dt 0.1 and a speed of 25, one
                // that is 0.5 away asks for 0.2.
                requestSpeed(u / dt / speed);
            } else {
                requestSpeed(1.0f);
            }
        }
    }
    // Runs in every case, so a dead robot or one with no waypoints left still gets the base
    // motion.
    UserPlayer::stepMotion(dt);
}

} // namespace vorlak
