/*
 * Evaluates a quadratic curve; at t = 0.5 the point lies half of `high` above the midpoint.
 */
#include "game/arsenal/Bezier.hpp"

engine::Vector2 Bezier::GetBezier(engine::Vector2 from, engine::Vector2 to, float high, float t) {
    const engine::Vector2 control{(from.x + to.x) / 2, (from.y + to.y) / 2 + high};
    const float u = 1 - t;
    return from * (u * u) + control * (2 * u * t) + to * (t * t);
}
