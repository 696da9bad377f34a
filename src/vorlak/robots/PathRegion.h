#pragma once

/// One convex piece of the free ground on which a robot's centre can stand, and the queue of the
/// robots' path search.
///
/// The free-ground map is a set of such pieces that together cover the drivable floor. Each piece
/// knows, edge by edge, which piece lies on the other side, so a search can walk from piece to
/// piece. Everything here is flat: x and y only. Each piece also carries the fields of the last
/// search that reached it; only the search number tells whether they belong to the current one.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vorlak {

struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class PathRegion {
public:
    PathRegion() = default;
    /// The corners in order around the polygon, no neighbours.
    explicit PathRegion(std::span<const PathPoint> corners);
    /// Clears every neighbour's reference to this region, so none keeps a dangling one.
    ~PathRegion();
    PathRegion(const PathRegion&) = delete;
    PathRegion& operator=(const PathRegion&) = delete;

    int cornerCount() const { return static_cast<int>(corners_.size()); }
    const PathPoint& getCorner(int i) const { return corners_[static_cast<std::size_t>(i)]; }
    /// The region across the edge from corner i to the next corner; null at an obstacle or the
    /// world's edge.
    PathRegion* getNeighbour(int i) const { return neighbours_[static_cast<std::size_t>(i)]; }

    void addCorner(const PathPoint& point, PathRegion* neighbour);
    /// The first neighbour entry equal to `from` becomes `to`.
    void replaceNeighbour(const PathRegion* from, PathRegion* to);
    /// Every neighbour entry equal to `region` becomes null.
    void forgetNeighbour(const PathRegion* region);
    /// Splits the first edge that borders `from` at the point: the part before the point (when
    /// `before`) or after it now borders `to`.
    void insertCorner(const PathRegion* from, PathRegion* to, const PathPoint& point, bool before);
    /// Drops every corner that lies on the next one (within 1e-6 in x and y).
    void removeDuplicateCorners();

    bool contains(const PathPoint& point) const;
    /// The distance from the point to the nearest boundary point, which goes to `nearest`; 1e6
    /// and `nearest` untouched for a region without corners.
    float nearestPoint(const PathPoint& point, PathPoint& nearest) const;
    /// 1 when every corner is right of the directed line from a to b or on it; -1 when none is
    /// right of it; 0 when it straddles the line.
    int sideOfLine(const PathPoint& a, const PathPoint& b) const;
    /// Cuts the region along the line through a and b when the chord overlaps the segment from a
    /// to b: the part right of the line becomes a new region, which is returned; this one keeps
    /// the part left of it and on it. Null when nothing is cut.
    std::unique_ptr<PathRegion> split(const PathPoint& a, const PathPoint& b);

    // The last search that reached this region.
    void setSearchResult(float cost, PathRegion* previous, const PathPoint& crossing, int searchId);
    bool isNotInSearch(int searchId) const { return searchId_ != searchId; }
    float getCost() const { return cost_; }
    PathRegion* getPrevious() const { return previous_; }
    const PathPoint& getCrossingPoint() const { return crossing_; }

private:
    std::vector<PathPoint> corners_;
    std::vector<PathRegion*> neighbours_;
    int searchId_ = 0;
    PathRegion* previous_ = nullptr;
    float cost_ = 0.0f;
    PathPoint crossing_;
};

/// The regions still to be expanded, lowest priority first; among equal priorities the one
/// pushed first comes first. A region may be queued several times.
class PathQueue {
public:
    void push(PathRegion* region, float priority);
    /// The first region, which leaves the queue; null when it is empty.
    PathRegion* pop();
    bool isEmpty() const { return entries_.empty(); }
    void clear();

private:
    struct Entry {
        float priority;
        std::uint64_t order;
        PathRegion* region;
    };
    static bool later(const Entry& a, const Entry& b);

    std::vector<Entry> entries_;
    std::uint64_t pushed_ = 0;
};

} // namespace vorlak
