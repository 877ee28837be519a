/*
 * Stores the animation state and parameters the game writes, then passes each write to its
 * callback if one is set, so a callback that reads back sees the new value.
 */
#include "game/arsenal/ArsenalAnimator.hpp"

#include "engine/core/Time.hpp"

void ArsenalAnimator::Play(const std::string& state, float normalizedTime) {
    _state = state;
    _time = normalizedTime;
    // Counts a replay of the current state too; a state's first play starts its counter from 0.
    ++_plays[state];
    if (onPlay) onPlay(state, normalizedTime);
}

void ArsenalAnimator::SetInteger(const std::string& name, int value) {
    _ints[name] = value;
    if (onParameter) onParameter(name, value);
}

void ArsenalAnimator::SetBool(const std::string& name, bool value) {
    _bools[name] = value;
    if (onParameter) onParameter(name, value ? 1 : 0);
}

int ArsenalAnimator::GetInteger(const std::string& name) const {
    // Looked up with find, so asking for an unknown name adds no entry.
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

bool ArsenalAnimator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

int ArsenalAnimator::PlayCount(const std::string& state) const {
    auto it = _plays.find(state);
    return it == _plays.end() ? 0 : it->second;
}

void ArsenalAnimator::Update() {
    _time += engine::Time::deltaTime();
}
