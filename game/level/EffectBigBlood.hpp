// The big blood of a dying boss (a one-off object made where the boss is hit for the last time): a string of
// blood bursts around that point, one every 0.2 s, each with a wet crunch; then it removes itself.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

class EffectBigBlood : public engine::Component {
public:
    engine::Vector2 vCurrentPos{};
    engine::Vector2 vTempPos{};
    int NumberOfBlood = 8;  // set in the template
    float _time = 0.2f;     // between two bursts
    engine::Ref<engine::GameObject> _blood;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Burst(int count);
};
