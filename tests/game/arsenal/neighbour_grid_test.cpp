// The bot's crowd count: the grid must give exactly the counts of comparing every pair, whatever the field's
// shape (a crowd, points on the radius, a field far wider than the grid's cap, points that are not places).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/arsenal/NeighbourGrid.hpp"

using engine::Vector2;

namespace {

std::vector<int> EveryPair(const std::vector<Vector2>& points, float radius) {
    std::vector<int> out;
    for (Vector2 a : points) {
        int n = 0;
        for (Vector2 b : points)
            n += Vector2::Distance(a, b) < radius;
        out.push_back(n);
    }
    return out;
}

std::vector<Vector2> Crowd(int count, float width, float height, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-width / 2, width / 2), y(-height / 2, height / 2);
    std::vector<Vector2> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({x(rng), y(rng)});
    return out;
}

struct Field {
    std::string name;
    std::vector<Vector2> points;
    float radius;
};

TEST(NeighbourGrid, CountsAsEveryPairDoes) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Field> fields = {
        {"the level's crowd", Crowd(300, 12, 6, 1), 1.5f},
        {"a thin crowd", Crowd(40, 12, 6, 2), 1.5f},
        {"one point", {{3, 4}}, 1.5f},
        {"on the radius and just inside", {{0, 0}, {1.5f, 0}, {0, 1.4999f}, {-1.5f, 0}, {0, -3}}, 1.5f},
        {"the same place thrice", {{2, 2}, {2, 2}, {2, 2}, {5, 2}}, 1.5f},
        {"wider than the grid's cap", {{-1e30f, 0}, {0, 0}, {1, 0}, {1e30f, 5}, {1e30f, 5.5f}}, 1.5f},
        {"one far row", [] {
             std::vector<Vector2> row;
             row.reserve(2000);
             for (int i = 0; i < 2000; ++i)
                 row.push_back({static_cast<float>(i) * 0.9f, 0});
             return row;
         }(), 1.0f},
        {"points that are not places", {{nan, 0}, {0, 0}, {inf, 1}, {0.5f, 0}, {-inf, nan}}, 1.5f},
        {"nothing placed", {{nan, nan}, {inf, 0}}, 1.5f},
    };
    NeighbourGrid grid;  // one grid for all: what one field leaves in its buffers must not reach the next
    for (const Field& f : fields)
        EXPECT_EQ(grid.Count(f.points, f.radius), EveryPair(f.points, f.radius)) << f.name;
    EXPECT_TRUE(grid.Count({}, 1.5f).empty());
}

TEST(NeighbourGrid, TheCrowdItCountsIsTheOneAskedAbout) {
    // Three close together and one apart: the count says which is in the thick of it.
    NeighbourGrid grid;
    const std::vector<int>& counts = grid.Count({{0, 0}, {0.5f, 0}, {0.2f, 0.4f}, {6, 0}}, 1.5f);
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 3, 1}));
}

}  // namespace
