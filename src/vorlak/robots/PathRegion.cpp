/*
 * Keeps regions as polygons linked across their edges, cuts them along lines and queues them for
 * the path search. neighbours_[i] lies across the edge from corner i to corner i + 1, so both
 * lists must change together and stay equally long. The links are raw pointers held on both sides:
 * split mends both when it cuts, and the destructor clears the ones its neighbours hold. Cutting
 * relies on convex regions that share one winding. The search stores its results in the regions,
 * while PathQueue decides which region is expanded next.
 */
#include "vorlak/robots/PathRegion.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

/// Corners closer than this in x and in y are one corner.
constexpr float kSameCorner = 1e-6f;
/// A corner this close to a line lies on it, for `sideOfLine`.
constexpr float kOnLine = 0.00001f;
/// Where `contains` places an edge against the test point, to keep shared edges from counting
/// twice.
constexpr float kEdgeNudge = 0.001f;
// Start value for the nearest distance; nothing farther away than this is found.
constexpr float kFarAway = 1e6f;

// Positive when b points to the left of a, zero when they are parallel.
float cross(const PathPoint& a, const PathPoint& b) { return a.x * b.y - a.y * b.x; }
PathPoint minus(const PathPoint& a, const PathPoint& b) { return {a.x - b.x, a.y - b.y}; }

/// s(c) of the split: where the corner lies against the directed line, positive to its left.
float sideValue(const PathPoint& a, const PathPoint& b, const PathPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// One change of side while walking the edges.
struct SideChange {
    // Index of the corner where the crossed edge starts.
    int edge;
    // Where the crossing lies on that edge, 0 at its start and 1 at its end.
    float t;
    // Where the crossing lies on the cutting line, 0 at a and 1 at b; outside that range it is
    // beyond the given segment.
    float u;
};

} // namespace

// Neighbours start as null, one for each edge, and have to be linked afterwards.
PathRegion::PathRegion(std::span<const PathPoint> corners)
    : corners_(corners.begin(), corners.end()), neighbours_(corners.size(), nullptr) {}

PathRegion::~PathRegion() {
    // Every entry, not only the first: a region may border this one along several edges.
    for (PathRegion* neighbour : neighbours_)
        if (neighbour != nullptr && neighbour != this)
            std::replace(neighbour->neighbours_.begin(), neighbour->neighbours_.end(),
                         static_cast<PathRegion*>(this), static_cast<PathRegion*>(nullptr));
}

// The neighbour belongs to the edge that starts at this corner. The other region is not told, so
// the caller has to link it back.
void PathRegion::addCorner(const PathPoint& point, PathRegion* neighbour) {
    corners_.push_back(point);
    neighbours_.push_back(neighbour);
}

// Changes the first matching entry only, so a region bordering along several edges needs one call
// per edge. Without a match nothing happens.
void PathRegion::replaceNeighbour(const PathRegion* from, PathRegion* to) {
    const auto found = std::find(neighbours_.begin(), neighbours_.end(), from);
    if (found != neighbours_.end()) *found = to;
}

void PathRegion::forgetNeighbour(const PathRegion* region) {
    std::replace(neighbours_.begin(), neighbours_.end(), const_cast<PathRegion*>(region),
                 static_cast<PathRegion*>(nullptr));
}

// Cuts the edge shared with `from` in two at the point. With `before` set, `to` gets the half that
// comes first in this region's corner order and `from` keeps the second; otherwise it is the other
// way round.
void PathRegion::insertCorner(const PathRegion* from, PathRegion* to, const PathPoint& point, bool before) {
    const auto found = std::find(neighbours_.begin(), neighbours_.end(), from);
    if (found == neighbours_.end()) return;
    const auto i = found - neighbours_.begin();
    corners_.insert(corners_.begin() + i + 1, point);
    neighbours_.insert(neighbours_.begin() + i + (before ? 0 : 1), to);
    // A point that falls on an end of the edge makes a half of no length, which is dropped here
    // with its neighbour entry.
    removeDuplicateCorners();
}

void PathRegion::removeDuplicateCorners() {
    std::size_t j = 0;
    while (j < corners_.size()) {
        const PathPoint& here = corners_[j];
        const PathPoint& next = corners_[(j + 1) % corners_.size()];
        if (std::fabs(here.x - next.x) < kSameCorner && std::fabs(here.y - next.y) < kSameCorner) {
            // Drops the earlier corner of the pair together with its edge of no length; the later
            // one keeps its own neighbour. j stays, because the next corner has moved into its
            // place. A last remaining corner is compared with itself and goes too, leaving the
            // region empty.
            corners_.erase(corners_.begin() + static_cast<std::ptrdiff_t>(j));
            neighbours_.erase(neighbours_.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
}

// Counts the edges that a ray from the point toward larger x crosses; an odd count means inside.
bool PathRegion::contains(const PathPoint& point) const {
    if (corners_.size() < 3) return false;
    bool inside = false;
    const float x = point.x;
    const float y = point.y;
    const PathPoint* p = &corners_.back();
    for (const PathPoint& q : corners_) {
        const bool pAbove = p->y >= y;
        const bool qAbove = q.y >= y;
        // A corner exactly at the point's height counts as above, so a ray through a corner is not
        // counted for both edges by accident. It also makes q.y - p->y nonzero for the division
        // below.
        if (pAbove != qAbove) {
            const bool pRight = p->x >= x;
            const bool qRight = q.x >= x;
            if (pRight && qRight) {
                inside = !inside;
            } else if (pRight || qRight) {
                const float edgeX = p->x + (y - p->y) * (q.x - p->x) / (q.y - p->y);
                // The limit depends on the direction in which the edge is walked. For x = 5 and an
                // edge passing at 5.0005, a rising edge counts (limit 4.999) and a falling one
                // does not (limit 5.001).
                const float limit = p->y >= q.y ? x + kEdgeNudge : x - kEdgeNudge;
                if (edgeX >= limit) inside = !inside;
            }
        }
        p = &q;
    }
    return inside;
}

// Projects the point onto each edge and keeps the closest result, the first one on a tie. For the
// edge (0,0) to (10,0) and the point (4,3), t is 0.4 and the candidate (4,0) at distance 3.
// `nearest` is left untouched when there are no corners.
float PathRegion::nearestPoint(const PathPoint& point, PathPoint& nearest) const {
    float best = kFarAway;
    const std::size_t n = corners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PathPoint& p = corners_[i];
        const PathPoint& q = corners_[(i + 1) % n];
        const PathPoint edge = minus(q, p);
        const PathPoint offset = minus(point, p);
        const float lengthSquared = edge.x * edge.x + edge.y * edge.y;
        // A zero-length edge has its one point as the candidate.
        const float t = lengthSquared > 0.0f ? (edge.x * offset.x + edge.y * offset.y) / lengthSquared : 0.0f;
        PathPoint candidate;
        if (t <= 0.0f)
            candidate = p;
        else if (t >= 1.0f)
            candidate = q;
        else
            candidate = {p.x + t * edge.x, p.y + t * edge.y};
        const float distance = std::hypot(point.x - candidate.x, point.y - candidate.y);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return best;
}

int PathRegion::sideOfLine(const PathPoint& a, const PathPoint& b) const {
    bool anyRight = false;
    bool allRightOrOn = true;
    for (const PathPoint& c : corners_) {
        const float e = sideValue(a, b, c);
        if (e < -kOnLine)
            anyRight = true;
        else if (e > kOnLine)
            allRightOrOn = false;
    }
    // 1 means no corner is left of the line, -1 none is right of it, 0 that the line runs through.
    // A region with its corners all on the line gives 1.
    if (allRightOrOn) return 1;
    return anyRight ? 0 : -1;
}

// Keeps the part left of a to b and returns the right one, or null with nothing changed. The
// caller must hold on to the result: this region and its neighbours point to it, and destroying it
// unlinks them. Cutting the square (0,0), (10,0), (10,10), (0,10) upward along x = 5 returns the
// half from x = 5 to 10.
std::unique_ptr<PathRegion> PathRegion::split(const PathPoint& a, const PathPoint& b) {
    const int n = cornerCount();
    if (n == 0) return nullptr;
    const auto corner = [&](int i) -> const PathPoint& { return corners_[static_cast<std::size_t>(i % n)]; };
    const PathPoint line = minus(b, a);

    SideChange changes[2];
    int changeCount = 0;
    for (int i = 0; i < n && changeCount < 2; ++i) {
        const float si = sideValue(a, b, corner(i));
        const float sj = sideValue(a, b, corner(i + 1));
        // A corner on the line counts as left. Past this test the two values differ in sign, so si
        // - sj is not zero; 3 and -1 give t = 0.75.
        if ((si >= 0.0f) == (sj >= 0.0f)) continue;
        const PathPoint edge = minus(corner(i + 1), corner(i));
        changes[changeCount++] = {i, si / (si - sj), cross(edge, minus(corner(i), a)) / cross(edge, line)};
    }
    if (changeCount != 2) return nullptr;
    // The segment from a to b must reach into the region: crossings at u = 1.2 and 1.8 lie beyond
    // b and are refused. At -0.5 and 0.3 the cut is made, right across the region.
    const bool overlaps =
        (changes[0].u > 0.0f || changes[1].u > 0.0f) && !(changes[0].u >= 1.0f && changes[1].u >= 1.0f);
    if (!overlaps) return nullptr;

    // h leaves the positive side, f comes back to it.
    SideChange h = changes[0];
    SideChange f = changes[1];
    // Starting from a corner on the left, the first change leaves that side; starting on the
    // right, it is the return.
    if (sideValue(a, b, corner(0)) < 0.0f) std::swap(h, f);
    const auto crossing = [&](const SideChange& change) {
        const PathPoint& p = corner(change.edge);
        const PathPoint& q = corner(change.edge + 1);
        return PathPoint{p.x + change.t * (q.x - p.x), p.y + change.t * (q.y - p.y)};
    };
    const PathPoint w = crossing(h);
    const PathPoint o = crossing(f);
    // A line that only touches a corner leaves a chord of no length: nothing to cut off.
    if (std::fabs(w.x - o.x) < kSameCorner && std::fabs(w.y - o.y) < kSameCorner) return nullptr;
    const auto neighbour = [&](int i) { return neighbours_[static_cast<std::size_t>(i % n)]; };
    PathRegion* const acrossH = neighbour(h.edge);
    PathRegion* const acrossF = neighbour(f.edge);

    // The right-hand part: w, the negative corners h+1 to f, then o.
    auto piece = std::make_unique<PathRegion>();
    piece->addCorner(w, acrossH);
    // Counts past the end when the right-hand corners wrap around: with 4 corners, h on edge 3 and
    // f on edge 1, i runs over 4 and 5, meaning corners 0 and 1.
    const int last = f.edge >= h.edge ? f.edge : f.edge + n;
    for (int i = h.edge + 1; i <= last; ++i) piece->addCorner(corner(i), neighbour(i));
    piece->addCorner(o, this);
    // Stops short of the last edge, which is cut; its neighbour gets an extra corner below instead
    // of a new link.
    for (int i = h.edge + 1; i < last; ++i)
        if (PathRegion* inner = neighbour(i)) inner->replaceNeighbour(this, piece.get());
    // A neighbour of the same winding walks the shared edge backwards, so across h it meets the
    // new piece first and across f it meets it second.
    if (acrossH != nullptr) acrossH->insertCorner(this, piece.get(), w, true);
    if (acrossF != nullptr) acrossF->insertCorner(this, piece.get(), o, false);

    // This region keeps o, the corners f+1 to h, then w.
    std::vector<PathPoint> keptCorners;
    std::vector<PathRegion*> keptNeighbours;
    keptCorners.push_back(o);
    keptNeighbours.push_back(acrossF);
    const int end = h.edge >= f.edge ? h.edge : h.edge + n;
    for (int i = f.edge + 1; i <= end; ++i) {
        keptCorners.push_back(corner(i));
        keptNeighbours.push_back(neighbour(i));
    }
    keptCorners.push_back(w);
    keptNeighbours.push_back(piece.get());
    // Replaced only now, because corner() and neighbour() read the old outline up to here.
    corners_ = std::move(keptCorners);
    neighbours_ = std::move(keptNeighbours);

    // A line through a corner puts w or o on top of it, which leaves a doubled corner in one of
    // the parts.
    removeDuplicateCorners();
    piece->removeDuplicateCorners();
    return piece;
}

// The fields count only together with their search number, so a new search need not reset the
// regions first.
void PathRegion::setSearchResult(float cost, PathRegion* previous, const PathPoint& crossing, int searchId) {
    cost_ = cost;
    previous_ = previous;
    crossing_ = crossing;
    searchId_ = searchId;
}

// The heap keeps its greatest entry on top, so the order is reversed to bring up the lowest
// priority. Equal priorities leave in the order they were pushed.
bool PathQueue::later(const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.order > b.order;
}

// A region may be queued several times; earlier entries are neither looked for nor changed.
void PathQueue::push(PathRegion* region, float priority) {
    entries_.push_back({priority, pushed_++, region});
    std::push_heap(entries_.begin(), entries_.end(), later);
}

PathRegion* PathQueue::pop() {
    if (entries_.empty()) return nullptr;
    std::pop_heap(entries_.begin(), entries_.end(), later);
    PathRegion* region = entries_.back().region;
    entries_.pop_back();
    return region;
}

void PathQueue::clear() {
    entries_.clear();
    pushed_ = 0;
}

} // namespace vorlak
