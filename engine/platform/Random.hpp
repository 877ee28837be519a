// The game's one uniform random source, seedable (--seed N) so runs, replays and tests are reproducible.
// A PCG32 generator written here, so a seed gives the same sequence on every platform and compiler (the
// standard library's distributions are not portable).
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

// PCG-XSH-RR with 64-bit state: small, fast, statistically sound. Also usable on its own for a private
// stream (a sound generator's noise) that must not disturb the game's sequence.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }
    void Seed(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
        _state = 0;
        _inc = (stream << 1u) | 1u;
        Next();
        _state += seed;
        Next();
    }
    std::uint32_t Next() {
        std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);
    // Uniform in [0, 1], both ends included (24 bits, exactly representable).
    float Value01();

    struct State {
        std::uint64_t state, inc;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return {_state, _inc}; }
    void SetState(State s) {
        _state = s.state;
        _inc = s.inc | 1u;
    }

private:
    std::uint64_t _state = 0, _inc = 1;
};

namespace Random {

// Restarts the sequence. Before the first call the source runs from a fixed seed, so an unseeded test is still
// reproducible; the app seeds it from --seed or the clock.
void InitState(std::uint64_t seed);

// Uniform in [min(a, b), max(a, b)], both ends included.
float Range(float minInclusive, float maxInclusive);
// Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty (min >= max).
int Range(int minInclusive, int maxExclusive);
// Uniform in [0, 1], both ends included.
float Value();
// Uniform over the disc / ball of radius 1 (boundary included).
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();

// The generator's position, for replays that snapshot and restore it.
Pcg32::State GetState();
void SetState(Pcg32::State state);

}  // namespace Random

}  // namespace engine
