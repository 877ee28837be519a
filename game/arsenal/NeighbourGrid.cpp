#include "game/arsenal/NeighbourGrid.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

using engine::Vector2;

const std::vector<int>& NeighbourGrid::Count(const std::vector<Vector2>& points, float radius) {
    const size_t n = points.size();
    _counts.assign(n, 0);
    if (n == 0 || !(radius > 0)) return _counts;
    // A point that is not a finite place is near nothing, not even itself (as a distance with it compares), and
    // stays out of the grid.
    auto placed = [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector2& p : points) {
        if (!placed(p)) continue;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (x0 > x1) return _counts;  // nothing placed
    // A field spread far wider than the radius would ask for a huge grid; the columns and rows are capped, which
    // only makes cells wider (and the counts stay exact: a wider cell still holds every near neighbour).
    // Cells a little wider than the radius: two points two cells apart or more are farther than it in x or y.
    // In double, so that no spread of finite points overflows.
    constexpr double kMaxSide = 256;
    const double cell = radius * 1.1, spanX = double{x1} - x0, spanY = double{y1} - y0;
    const double cellX = std::max(cell, spanX / kMaxSide), cellY = std::max(cell, spanY / kMaxSide);
    const int cols = static_cast<int>(spanX / cellX) + 1, rows = static_cast<int>(spanY / cellY) + 1;
    auto cellOf = [&](Vector2 p) {
        const int cx = std::min(cols - 1, static_cast<int>((double{p.x} - x0) / cellX));
        const int cy = std::min(rows - 1, static_cast<int>((double{p.y} - y0) / cellY));
        return std::pair{cx, cy};
    };
    auto indexOf = [cols](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x);
    };
    // A counting sort of the points by cell: _cellPoints lists each cell's, from _cellStart[cell].
    _cellStart.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows) + 1, 0);
    for (const Vector2& p : points) {
        if (!placed(p)) continue;
        const auto [cx, cy] = cellOf(p);
        ++_cellStart[indexOf(cx, cy) + 1];
    }
    for (size_t c = 1; c < _cellStart.size(); ++c)
        _cellStart[c] += _cellStart[c - 1];
    _cellPoints.resize(static_cast<size_t>(_cellStart.back()));
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (!placed(points[i])) continue;
        const auto [cx, cy] = cellOf(points[i]);
        _cellPoints[static_cast<size_t>(_cellFill[indexOf(cx, cy)]++)] = static_cast<int>(i);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!placed(points[i])) continue;
        const auto [cx, cy] = cellOf(points[i]);
        int count = 0;
        for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(cols - 1, cx + 1); ++x) {
                const size_t c = indexOf(x, y);
                for (int k = _cellStart[c]; k < _cellStart[c + 1]; ++k) {
                    const Vector2 other = points[static_cast<size_t>(_cellPoints[static_cast<size_t>(k)])];
                    count += Vector2::Distance(points[i], other) < radius;
                }
            }
        _counts[i] = count;
    }
    return _counts;
}
