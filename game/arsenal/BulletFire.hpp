// The look of a flame in flight: it grows and spins on every physics step while the game runs at full speed.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class BulletFire : public engine::Component {
public:
    engine::Transform* m_tranform = nullptr;
    engine::Vector3 _scale{1, 1, 1};
    float _angle = -8;
    engine::Vector3 _euler{0, 0, 0};

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
};
