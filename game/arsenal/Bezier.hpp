// The quadratic arc of a thrown support (and of the arcing zombie shots): from `from` to `to` through a control
// point raised `high` above their midpoint. A plain value type; the flying object owns one.
#pragma once

#include "engine/core/Math.hpp"

class Bezier {
public:
    static engine::Vector2 GetBezier(engine::Vector2 from, engine::Vector2 to, float high, float t);
};
