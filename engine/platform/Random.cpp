#include "engine/platform/Random.hpp"

#include <algorithm>

namespace engine {

std::uint32_t Pcg32::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: one multiplication in the common case, and exactly uniform.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32u);
}

float Pcg32::Value01() {
    // 24 random bits over 2^24 - 1 steps: every result is an exact float and both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8u) * (1.0f / 16777215.0f);
}

namespace Random {

namespace {
// The main thread owns the game's sequence (everything runs there); no lock, so a draw is a few instructions.
Pcg32 g_rng;
}  // namespace

void InitState(std::uint64_t seed) {
    g_rng.Seed(seed);
}

float Range(float minInclusive, float maxInclusive) {
    float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    float v = minInclusive + (maxInclusive - minInclusive) * g_rng.Value01();
    // Rounding in the multiply-add may step one ulp past an end; the contract is the closed range.
    return std::clamp(v, lo, hi);
}

int Range(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) return minInclusive;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + g_rng.Below(span));
}

float Value() {
    return g_rng.Value01();
}

Vector2 InsideUnitCircle() {
    // Rejection from the square keeps the distribution uniform and the draw count reproducible.
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vector3 InsideUnitSphere() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

Pcg32::State GetState() {
    return g_rng.GetState();
}
void SetState(Pcg32::State state) {
    g_rng.SetState(state);
}

}  // namespace Random

}  // namespace engine
