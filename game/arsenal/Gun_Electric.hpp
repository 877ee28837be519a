// The stun gun: no projectile; a lightning bolt from the muzzle and a hit in the same frame, reported as
// `stun_gun`.
#pragma once

#include "engine/core/World.hpp"
#include "game/arsenal/HandOfWeapon.hpp"

class ElectricLine;

class Gun_Electric : public HandOfWeapon {
public:
    const engine::Prefab* objElectricLine = nullptr;  // the bolt's template; its copy lives at the world root
    engine::Ref<engine::GameObject> _electricLineCopy;
    ElectricLine* line_renderer = nullptr;
    engine::Vector3 vPosStart;
    engine::Vector3 vTargetOfBullet;

    void Init() override;
    void Shot() override;
    void OnDestroy() override;
};
