// How crowded each point of a field is: for every point, how many points (itself among them) lie within a
// radius of it. Comparing every pair costs the square of the crowd; the grid sorts the points into square cells
// a little wider than the radius, so that each point needs only the points of its own cell and the eight around
// it. The counts are exactly those of comparing every pair. The buffers are kept from call to call, so a frame
// that counts allocates nothing once the crowd has been this large before.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"

class NeighbourGrid {
public:
    // counts()[i] after the call: how many of `points` are closer than `radius` to points[i].
    const std::vector<int>& Count(const std::vector<engine::Vector2>& points, float radius);
    const std::vector<int>& counts() const { return _counts; }

private:
    std::vector<int> _counts, _cellStart, _cellFill, _cellPoints;
};
