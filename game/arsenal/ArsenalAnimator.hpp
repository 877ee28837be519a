// The animator the arsenal's objects talk to: named states, integer and bool parameters, and a play counter per
// state so that "play the shake clip from its start" can be seen restarting. The figure's parts are posed by the
// character rig; this component keeps the parameters the game writes and hands them to the rig's player when the
// scene gives it one (`onPlay`, `onParameter`).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.hpp"

class ArsenalAnimator : public engine::Component {
public:
    // Plays `state` from the normalised time given (0 = its start).
    void Play(const std::string& state, float normalizedTime = 0);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    const std::string& currentState() const { return _state; }
    int PlayCount(const std::string& state) const;
    float stateTime() const { return _time; }

    // Filled by the scene builder to drive the rig.
    std::function<void(const std::string& state, float normalizedTime)> onPlay;
    std::function<void(const std::string& name, int value)> onParameter;

    void Update() override;

private:
    std::string _state;
    float _time = 0;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _plays;
};
