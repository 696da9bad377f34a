#pragma once

/// The free-ground map of the robots: the world's floor square, shrunk by a tank's radius, with
/// the footprint of every obstacle a tank cannot drive under, grown by that radius, cut out.
///
/// What remains is a list of convex regions that know their neighbours across every edge. The map
/// is built once a game, after the robots have joined, and lives until the next join or leave.

#include "vorlak/robots/PathRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlak {

class Obstacle;
class WorldMap;

using PathRegionList = std::vector<std::unique_ptr<PathRegion>>;

/// The regions of the joined world that every robot plans on.
PathRegionList& robotRegions();

/// Rebuilds the shared list for the joined world; empties it without one.
void buildRobotRegions();
/// Builds the regions of a world into the list, deleting what it held.
void buildRegions(const WorldMap& world, PathRegionList& list);
/// Deletes every region of the shared list.
void clearRobotRegions();

/// Deletes every region of a list, dropping all their links first, so that no region's
/// destructor follows a link to one already deleted.
void clearRegions(PathRegionList& list);

/// Counts every change made here to a region list, so that what indexes one can tell when it is
/// out of date.
std::uint64_t regionListVersion();

/// Cuts the obstacle's footprint, grown by the tank radius, out of the regions of the list; an
/// obstacle whose bottom is above a tank's height cuts nothing. Afterwards every link between two
/// regions of the list runs both ways.
void cutRegionsByObstacle(PathRegionList& list, const Obstacle& obstacle);

} // namespace vorlak
