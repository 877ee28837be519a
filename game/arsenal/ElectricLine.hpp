// The stun gun's lightning bolt: a two-point line shown for 0.05 s per shot, alternating two looks.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/LineRenderer.hpp"

class ElectricLine : public engine::Component {
public:
    engine::LineRenderer* line_renderer = nullptr;
    engine::LineMaterial maThunder1;
    engine::LineMaterial maThunder2;
    int iIndexOfMaterial = 1;

    static constexpr float kVisibleSeconds = 0.05f;

    void Shot(engine::Vector3 _start, engine::Vector3 _target);
    void ShowThunder();
    void HideThunder();

    void OnEnable() override;
};
