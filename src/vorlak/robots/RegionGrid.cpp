#include "vorlak/robots/RegionGrid.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

constexpr int kCellsAcross = 64;
/// Bounds grow by this much: the inside test counts points a hair beyond an edge as inside.
constexpr float kMargin = 0.01f;
constexpr float kFarAway = 1e6f;

/// The distance from the point to the box; 0 inside it. The grown bounds keep it below the
/// distance to any boundary point of the region, rounding and all.
float distanceToBounds(float minX, float minY, float maxX, float maxY, const PathPoint& p) {
    const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
    const float dy = std::max({minY - p.y, 0.0f, p.y - maxY});
    return std::hypot(dx, dy);
}

} // namespace

int RegionGrid::column(float x) const {
    const float cell = (x - originX_) / cellSize_;
    if (!(cell >= 0.0f && cell < static_cast<float>(columns_))) return -1;
    return static_cast<int>(cell);
}

int RegionGrid::row(float y) const {
    const float cell = (y - originY_) / cellSize_;
    if (!(cell >= 0.0f && cell < static_cast<float>(rows_))) return -1;
    return static_cast<int>(cell);
}

void RegionGrid::build(const PathRegionList& list) {
    bounds_.clear();
    cells_.clear();
    columns_ = rows_ = 0;
    Bounds all{kFarAway, kFarAway, -kFarAway, -kFarAway};
    for (const auto& region : list) {
        Bounds b{kFarAway, kFarAway, -kFarAway, -kFarAway};
        for (int i = 0; i < region->cornerCount(); ++i) {
            const PathPoint& c = region->getCorner(i);
            b = {std::min(b.minX, c.x), std::min(b.minY, c.y), std::max(b.maxX, c.x), std::max(b.maxY, c.y)};
        }
        b = {b.minX - kMargin, b.minY - kMargin, b.maxX + kMargin, b.maxY + kMargin};
        bounds_.push_back(b);
        if (region->cornerCount() == 0) continue;
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
    }
    const float width = all.maxX - all.minX;
    const float height = all.maxY - all.minY;
    if (!(width > 0.0f && height > 0.0f && std::isfinite(width) && std::isfinite(height))) return;
    originX_ = all.minX;
    originY_ = all.minY;
    cellSize_ = std::max(width, height) / static_cast<float>(kCellsAcross);
    columns_ = std::min(kCellsAcross, static_cast<int>(std::ceil(width / cellSize_)));
    rows_ = std::min(kCellsAcross, static_cast<int>(std::ceil(height / cellSize_)));
    columns_ = std::max(columns_, 1);
    rows_ = std::max(rows_, 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->cornerCount() == 0) continue;
        const Bounds& b = bounds_[i];
        const auto clampColumn = [&](float x) {
            return std::clamp(static_cast<int>((x - originX_) / cellSize_), 0, columns_ - 1);
        };
        const auto clampRow = [&](float y) {
            return std::clamp(static_cast<int>((y - originY_) / cellSize_), 0, rows_ - 1);
        };
        for (int r = clampRow(b.minY); r <= clampRow(b.maxY); ++r)
            for (int c = clampColumn(b.minX); c <= clampColumn(b.maxX); ++c)
                cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(static_cast<int>(i));
    }
}

PathRegion* RegionGrid::find(const PathRegionList& list, const PathPoint& point, PathPoint& nearest) const {
    if (list.empty() || bounds_.size() != list.size()) return nullptr;
    // Any region that contains the point reaches into its cell; the cell lists keep list order.
    const int c = column(point.x);
    const int r = row(point.y);
    if (c >= 0 && r >= 0) {
        for (const int i : cells_[static_cast<std::size_t>(r * columns_ + c)]) {
            if (list[static_cast<std::size_t>(i)]->contains(point)) {
                nearest = point;
                return list[static_cast<std::size_t>(i)].get();
            }
        }
    }
    // In list order, so that the first of equally near regions wins; a region whose bounds lie
    // farther than the best so far cannot come nearer.
    PathRegion* best = nullptr;
    float bestDistance = kFarAway;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Bounds& b = bounds_[i];
        if (distanceToBounds(b.minX, b.minY, b.maxX, b.maxY, point) > bestDistance + kMargin) continue;
        PathPoint candidate;
        const float d = list[i]->nearestPoint(point, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = list[i].get();
            nearest = candidate;
        }
    }
    return best;
}

} // namespace vorlak
