// The movement step flyers, bosses and zombie shots share: toward a point by at most a step, never past it.
#pragma once

#include "engine/core/Math.hpp"

namespace zombie_motion {

// A target counts as reached within 1e-5 units (squared distance below 1e-10).
inline constexpr float kReachedSqr = 1e-10f;

inline engine::Vector2 MoveTowards(engine::Vector2 from, engine::Vector2 to, float step) {
    const engine::Vector2 d = to - from;
    const float dist = d.magnitude();
    if (dist <= step || dist == 0) return to;
    return from + d * (step / dist);
}

inline bool Reached(engine::Vector2 at, engine::Vector2 target) {
    return (target - at).sqrMagnitude() < kReachedSqr;
}

}  // namespace zombie_motion
