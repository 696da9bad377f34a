#pragma once

/// A grid over the free-ground map that lists, cell by cell, the regions whose bounds reach into
/// the cell, so that finding the region under a point looks at a handful of regions instead of
/// every one. It answers exactly as a walk over the whole list in order would.

#include "vorlak/robots/RobotRegions.h"

#include <vector>

namespace vorlak {

class RegionGrid {
public:
    /// Indexes the list as it is now.
    void build(const PathRegionList& list);
    /// The first region of the list that contains the point (`nearest` = the point); otherwise
    /// the first of those whose boundary comes nearest, with that boundary point. Null for an
    /// empty list.
    PathRegion* find(const PathRegionList& list, const PathPoint& point, PathPoint& nearest) const;

private:
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    /// The cell of a coordinate, or -1 outside the grid.
    int column(float x) const;
    int row(float y) const;

    std::vector<Bounds> bounds_;
    std::vector<std::vector<int>> cells_;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    float cellSize_ = 1.0f;
    int columns_ = 0;
    int rows_ = 0;
};

} // namespace vorlak
