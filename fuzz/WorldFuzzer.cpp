// World data as a server sends it: decoded, then every use the game makes of the decoded world
// without a window: the obstacle and teleporter queries, each obstacle's faces, and the robots'
// free-ground map with its grid.
#include "config/GameVariables.h"
#include "vorlak/robots/RegionGrid.h"
#include "vorlak/robots/RobotRegions.h"
#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/ObstacleFace.h"
#include "world/PyramidBuilding.h"
#include "world/Teleporter.h"
#include "world/WallObstacle.h"
#include "world/WorldDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace vorlak {
namespace {

/// Reads every face an obstacle makes, with and without levels of detail.
void visitFaces(const Obstacle& obstacle) {
    // Each pass needs a generator of its own, because nextFace moves it forward and the first pass
    // runs it until it yields no more.
    for (const bool levels : {false, true}) {
        auto generator = obstacle.newFaceGenerator();
        // A generator yields a handful of faces; the bound only keeps a faulty one from spinning.
        for (int i = 0; i < 64 && generator->nextFace(2.0f, 2.0f, levels); ++i) {
        }
    }
}

// A template, so each call goes to the list's own element type. The results are thrown away: the
// calls are made for what they may trip over, such as a crash or a failed check inside them.
template <typename List>
void visitObstacles(const List& list, const Vec3& point) {
    for (const auto& obstacle : list) {
        visitFaces(obstacle);
        (void)obstacle.overlapsCircle(point, 4.0f);
        (void)obstacle.rayHitTime(Ray(point, Vec3(1.0f, 0.5f, -0.25f)));
        (void)obstacle.surfaceNormal(point);
    }
}

// Asks the world's queries over a grid of points, then visits the obstacles, the teleporter faces
// and the teams' bases. No answer is compared with anything; a run passes when every call returns.
void queryWorld(const WorldMap& world) {
    const float size = 800.0f;
    // Both axes run from -400 to 400 in steps of 100, which floats hold exactly, so the end value
    // is reached: 9 by 9, or 81 points.
    for (float x = -size / 2; x <= size / 2; x += size / 8) {
        for (float y = -size / 2; y <= size / 2; y += size / 8) {
            const Vec3 point(x, y, 0.0f);
            // The end of a short slanted move, so that the move queries get a start and an end
            // that differ on all three axes.
            const Vec3 next(x + 7.0f, y - 3.0f, 1.0f);
            (void)world.obstacleOverlappingTank(point, 0.3f, 4.0f, 2.8f);
            (void)world.obstacleOverlappingMove(point, 0.3f, next, 1.1f, 4.0f, 2.8f);
            (void)world.obstacleOverlappingCircle(point, 5.0f);
            Vec4 plane;
            (void)world.crossingTeleporter(point, 0.3f, 4.0f, 2.8f, &plane);
            int face = 0;
            (void)world.teleporterCrossedBy(point, next, face);
            (void)world.teleporterHitByRay(Ray(point, Vec3(0.6f, 0.8f, 0.0f)), face);
            (void)world.teleporterProximity(point, 4.0f);
            (void)world.teamBaseAt(point);
        }
    }
    const Vec3 centre(0.0f, 0.0f, 5.0f);
    visitObstacles(world.getWalls(), centre);
    visitObstacles(world.getBoxes(), centre);
    visitObstacles(world.getPyramids(), centre);
    visitObstacles(world.getBases(), centre);
    visitObstacles(world.getTeleporters(), centre);

    // Two face numbers for each teleporter, with the loop going past both ends. One teleporter
    // gives faces = 2 and the indices -1, 0, 1, 2 and 3; a world without any is still asked for
    // -1, 0 and 1.
    const int faces = 2 * static_cast<int>(world.getTeleporters().size());
    for (int index = -1; index <= faces + 1; ++index) {
        int face = 0;
        (void)world.teleporterOfFace(index, face);
        (void)world.linkTarget(index);
    }
    // The first base is asked for even when the team has none.
    for (int team = 0; team < kTeamCount; ++team) {
        (void)world.getTeamBases(static_cast<TeamId>(team));
        (void)world.getTeamBase(static_cast<TeamId>(team), 0);
    }
}

/// Every link between two pieces of the map runs both ways.
void checkLinks(const PathRegionList& regions) {
    for (const auto& region : regions) {
        for (int i = 0; i < region->cornerCount(); ++i) {
            const PathRegion* neighbour = region->getNeighbour(i);
            // A side without a neighbour has nothing to link back.
            if (neighbour == nullptr) continue;
            bool back = false;
            // The way back may be on any side of the neighbour, so all its corners are searched
            // until one points at this very region.
            for (int j = 0; j < neighbour->cornerCount() && !back; ++j)
                back = neighbour->getNeighbour(j) == region.get();
            if (!back) {
                std::fprintf(stderr, "a piece of the robots' map links to one that does not link back\n");
                // Aborting makes the fuzzer record the input as a failure.
                std::abort();
            }
        }
    }
}

// The links are checked before the grid is built, so a one-sided link is reported before any
// lookup uses the map. The lookups take the same list the grid was built from, so it is cleared
// last.
void buildRobotMap(const WorldMap& world) {
    PathRegionList regions;
    buildRegions(world, regions);
    checkLinks(regions);
    RegionGrid grid;
    grid.build(regions);
    // Fifteen points on a slanted line from (-420, 210) to (420, -210), reaching past the 400
    // where the queries above stop.
    for (float x = -420.0f; x <= 420.0f; x += 60.0f) {
        PathPoint nearest;
        (void)grid.find(regions, PathPoint{x, -x / 2}, nearest);
    }
    clearRegions(regions);
}

} // namespace
} // namespace vorlak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    // A static is set once per process, so the defaults are loaded before the first world is
    // decoded and not again for later inputs.
    static const bool ready = (loadGameVariableDefaults(), true);
    (void)ready;

    WorldDecoder decoder;
    // Refused data is a normal outcome, not a failure; the world is taken only after a successful
    // decode.
    if (!decoder.decode(std::span(data, size))) return 0;
    const auto world = decoder.takeWorld();
    queryWorld(*world);
    buildRobotMap(*world);
    return 0;
}
