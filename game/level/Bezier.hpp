// The quadratic arc shared by the arcing zombie shots and the thrown supports: from `from` to `to` through a
// control point raised `high` above their midpoint. A plain value that the flying object owns; it keeps the last
// control point, 1 - t and result, which is handy when looking at a shot in the debugger.
#pragma once

#include "engine/core/Math.hpp"

class Bezier {
public:
    engine::Vector2 vBezier{};  // last result
    engine::Vector2 vTemp{};    // last control point
    float _detal = 0;           // last 1 - t

    // The point at t (0 at `_from`, 1 at `_to`). t is not clamped: shots stop short of 1 on their own.
    engine::Vector2 GetBezier(engine::Vector2 _from, engine::Vector2 _to, float _high, float _time);

    // The same point without keeping anything, for callers that hold no arc of their own.
    static engine::Vector2 Point(engine::Vector2 _from, engine::Vector2 _to, float _high, float _time);
};
