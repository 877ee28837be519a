/*
 * Computes points on a quadratic curve, either keeping the intermediate values or as a pure
 * function; both use the same formula and must stay in step.
 */
#include "game/level/Bezier.hpp"

engine::Vector2 Bezier::Point(engine::Vector2 _from, engine::Vector2 _to, float _high, float _time) {
    const engine::Vector2 control{(_from.x + _to.x) / 2, (_from.y + _to.y) / 2 + _high};
    const float u = 1 - _time;
    // At _time 0.5 the weights are 0.25, 0.5 and 0.25, so with _high 5 the point lies 2.5 above
    // the midpoint of the two ends.
    return _from * (u * u) + control * (2 * u * _time) + _to * (_time * _time);
}

engine::Vector2 Bezier::GetBezier(engine::Vector2 _from, engine::Vector2 _to, float _high, float _time) {
    vTemp = {(_from.x + _to.x) / 2, (_from.y + _to.y) / 2 + _high};
    _detal = 1 - _time;
    vBezier = _from * (_detal * _detal) + vTemp * (2 * _detal * _time) + _to * (_time * _time);
    return vBezier;
}
