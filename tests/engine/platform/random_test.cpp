/*
 * Checks the process-wide Random source and the Pcg32 generator for repeatability, bounds and
 * spread. Random keeps one shared state, so the tests that draw from it seed it first; that makes
 * them independent of test order and lets the statistical checks give the same result on every
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/Random.hpp"

namespace engine {
namespace {

// Mixes the kinds of draw, so a change in how many numbers one of them consumes shifts everything
// after it. The result has 50 * 5 = 250 floats.
std::vector<float> Draws(std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Value());
        out.push_back(static_cast<float>(Random::Range(-5, 17)));
        out.push_back(Random::Range(2.0f, 3.0f));
        Vector2 c = Random::InsideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
    }
    return out;
}

TEST(PlatformRandom, SeededSequencesRepeatAndDifferBySeed) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));

    Random::InitState(7);
    // Moves on from the seed, so that the saved state is one from the middle of a sequence.
    Random::Value();
    Pcg32::State saved = Random::GetState();
    float next = Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), next);
}

TEST(PlatformRandom, GeneratorMatchesTheReferenceSequence) {
    // PCG32's published demo output for seed 42, stream 54: pins the algorithm, so a seed means the same
    // level on every platform and after every refactor.
    Pcg32 rng(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected)
        EXPECT_EQ(rng.Next(), e);
}

TEST(PlatformRandom, IntRangeIsHalfOpenAndCoversEveryValue) {
    Random::InitState(1);
    struct Case {
        int lo, hi;
    } cases[] = {{0, 1}, {0, 3}, {-4, 4}, {10, 15}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 2, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        // One counter for each possible value; {-4, 4} gives 8, since the upper end is excluded.
        // The subtraction is done in 64 bits so that it cannot overflow int.
        std::vector<int> hits(static_cast<size_t>(static_cast<std::int64_t>(c.hi) - c.lo), 0);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++hits[static_cast<size_t>(static_cast<std::int64_t>(v) - c.lo)];
        }
        for (int h : hits)
            EXPECT_GT(h, 0);
    }
    // The whole int range works too, without overflow.
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    // An empty or reversed range gives its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The minimum here is the first argument, not the smaller one: 5 comes back, not -3. The float
    // version below accepts its ends in either order.
    EXPECT_EQ(Random::Range(5, -3), 5);
}

TEST(PlatformRandom, FloatRangeIsInclusiveAndStaysInBounds) {
    Random::InitState(3);
    struct Case {
        float a, b;
    } cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {0.1f, 0.3f}, {1e6f, 1e6f + 0.5f}, {3.0f, -2.0f}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Both start at the opposite end, so the first draw replaces them.
        float seenMin = hi, seenMax = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // Spread over the range, not stuck near one end.
        EXPECT_LE(seenMin, lo + (hi - lo) * 0.01f);
        // Near 1e6 floats are 0.0625 apart, so for that case the 1% margin of 0.005 is less than
        // one step and both ends must be hit exactly.
        EXPECT_GE(seenMax, hi - (hi - lo) * 0.01f);
    }
    // The ends themselves can come out: 24-bit values over 2^24 - 1 hit 0 and 1 exactly.
    Pcg32 rng(5);
    bool zero = false, one = false;
    // Each end is expected about once in 2^24 (16.8 million) draws, so the cap allows roughly
    // twelve hits of each; the loop stops as soon as both were seen.
    for (int i = 0; i < 200'000'000 && !(zero && one); ++i) {
        float v = rng.Value01();
        zero = zero || v == 0.0f;
        one = one || v == 1.0f;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST(PlatformRandom, PointsLieInsideTheUnitCircleAndSphereAndFillThem) {
    Random::InitState(9);
    int quadrants[4] = {};
    float farthest = 0;
    for (int i = 0; i < 5000; ++i) {
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // The two sign tests form an index from 0 to 3; negative x with positive y gives 2. An
        // even spread puts about 1250 of the 5000 points in each quadrant, so the bound of 1000
        // leaves room for chance.
        ++quadrants[(p.x < 0) * 2 + (p.y < 0)];
        farthest = std::max(farthest, p.magnitude());
        Vector3 q = Random::InsideUnitSphere();
        ASSERT_LE(q.x * q.x + q.y * q.y + q.z * q.z, 1.0f);
    }
    for (int n : quadrants)
        EXPECT_GT(n, 1000);
    EXPECT_GT(farthest, 0.99f);
}

}  // namespace
}  // namespace engine
