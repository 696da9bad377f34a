#include "vorlak/robots/RobotRegions.h"

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "vorlak/play/GameWorld.h"
#include "world/WorldMap.h"

#include <array>
#include <cmath>

namespace vorlak {

namespace {

/// Deletes a region, first clearing every reference to it and from it in the list. A region's
/// own destructor only tells the neighbours it lists; cuts along edges that coincide with earlier
/// ones (two obstacles with one footprint) can leave a region pointing at one that no longer
/// lists it back, and that pointer must not outlive the region it names.
void discard(PathRegionList& list, std::unique_ptr<PathRegion> region) {
    for (const auto& other : list)
        if (other) other->forgetNeighbour(region.get());
    for (int i = 0; i < region->cornerCount(); ++i)
        if (PathRegion* neighbour = region->getNeighbour(i)) region->forgetNeighbour(neighbour);
}

/// Removes the region in slot i of the visited range [0, n): the range's last entry takes its
/// slot and the list's last entry takes that one, so that the slot is visited again next.
void removeVisited(PathRegionList& list, std::size_t i, std::size_t& n) {
    std::unique_ptr<PathRegion> removed = std::move(list[i]);
    const std::size_t lastVisited = n - 1;
    const std::size_t last = list.size() - 1;
    if (i != lastVisited) list[i] = std::move(list[lastVisited]);
    if (lastVisited != last) list[lastVisited] = std::move(list[last]);
    list.pop_back();
    --n;
    discard(list, std::move(removed));
}

bool linksTo(const PathRegion& region, const PathRegion* other) {
    for (int i = 0; i < region.cornerCount(); ++i)
        if (region.getNeighbour(i) == other) return true;
    return false;
}

/// Drops every link to a piece that does not link back. Cuts a hair beside earlier edges leave
/// slivers whose edges, a few millionths of a unit long, can keep a link inherited from the edge
/// they were split from, to a piece that no longer borders them there and does not list them. No
/// tank passes through such an edge, and a search must not step along a link without a way back:
/// after this every link runs both ways.
void dropOneWayLinks(PathRegionList& list) {
    for (const auto& region : list)
        for (int i = 0; i < region->cornerCount(); ++i)
            if (PathRegion* neighbour = region->getNeighbour(i);
                neighbour != nullptr && !linksTo(*neighbour, region.get()))
                region->forgetNeighbour(neighbour);
}

std::uint64_t listVersion = 0;

} // namespace

std::uint64_t regionListVersion() { return listVersion; }

PathRegionList& robotRegions() {
    static PathRegionList regions;
    return regions;
}

void clearRegions(PathRegionList& list) {
    for (const auto& region : list)
        for (int i = 0; i < region->cornerCount(); ++i)
            if (PathRegion* neighbour = region->getNeighbour(i)) region->forgetNeighbour(neighbour);
    list.clear();
}

void clearRobotRegions() {
    ++listVersion;
    clearRegions(robotRegions());
}

void buildRegions(const WorldMap& world, PathRegionList& list) {
    ++listVersion;
    clearRegions(list);
    const float r = VariableCache::tankRadius;
    const float size = VariableDatabase::instance().eval(GameVariables::WorldSize);
    const float lo = -size / 2.0f + r;
    const float hi = size / 2.0f - r;
    const std::array<PathPoint, 4> square{{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}};
    list.push_back(std::make_unique<PathRegion>(square));

    // Walls are not cut: the square already keeps tanks a radius from the world's edge.
    for (const auto& box : world.getBoxes()) cutRegionsByObstacle(list, box);
    for (const auto& pyramid : world.getPyramids()) cutRegionsByObstacle(list, pyramid);
    for (const auto& teleporter : world.getTeleporters()) cutRegionsByObstacle(list, teleporter);
    // Bases flat on the ground stay drivable, and only capture-the-flag worlds guard theirs.
    if (world.hasTeamFlags())
        for (const auto& base : world.getBases())
            if (base.getHeight() != 0.0f || base.getPosition().z != 0.0f) cutRegionsByObstacle(list, base);
}

void buildRobotRegions() {
    // The server may have changed the tank's size since the last frame.
    refreshVariableCache();
    const GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) {
        clearRobotRegions();
        return;
    }
    buildRegions(*world, robotRegions());
}

void cutRegionsByObstacle(PathRegionList& list, const Obstacle& obstacle) {
    ++listVersion;
    if (obstacle.getPosition().z > VariableCache::tankHeight) return;
    const float r = VariableCache::tankRadius;
    const float hw = obstacle.getWidth() + r;
    const float hb = obstacle.getBreadth() + r;
    const float a = obstacle.getRotation();
    const PathPoint ex{std::cos(a) * hw, std::sin(a) * hw};
    const PathPoint ey{-std::sin(a) * hb, std::cos(a) * hb};
    const PathPoint p{obstacle.getPosition().x, obstacle.getPosition().y};
    const std::array<PathPoint, 5> c{{
        {p.x - ex.x - ey.x, p.y - ex.y - ey.y},
        {p.x + ex.x - ey.x, p.y + ex.y - ey.y},
        {p.x + ex.x + ey.x, p.y + ex.y + ey.y},
        {p.x - ex.x + ey.x, p.y - ex.y + ey.y},
        {p.x - ex.x - ey.x, p.y - ex.y - ey.y},
    }};

    // Pieces appended during this cut are not cut again by it.
    std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        PathRegion* const region = list[i].get();
        std::array<int, 4> side{};
        bool outside = false;
        for (std::size_t edge = 0; edge < 4 && !outside; ++edge) {
            side[edge] = region->sideOfLine(c[edge], c[edge + 1]);
            outside = side[edge] == 1;
        }
        if (outside) {
            ++i;
            continue;
        }
        if (side == std::array<int, 4>{-1, -1, -1, -1}) {
            removeVisited(list, i, n);
            continue;
        }
        // Each straddled edge cuts off the part outside it; what is left at the end is inside.
        std::unique_ptr<PathRegion> inner;
        PathRegion* current = region;
        for (std::size_t edge = 0; edge < 4; ++edge) {
            if (side[edge] != 0) continue;
            std::unique_ptr<PathRegion> piece = current->split(c[edge + 1], c[edge]);
            if (!piece) continue;
            if (inner) list.push_back(std::move(inner));
            inner = std::move(piece);
            current = inner.get();
        }
        // The part inside the footprint is no ground.
        if (inner) discard(list, std::move(inner));
        ++i;
    }
    dropOneWayLinks(list);
}

} // namespace vorlak
