// The single-bullet guns (pistol, rifles, machine guns): one bullet from the `bullet` pool per shot, reporting
// the gun's own kind on impact.
#pragma once

#include "game/arsenal/HandOfWeapon.hpp"

class Gun_Normal : public HandOfWeapon {
public:
    engine::Ref<engine::GameObject> _bullet;
    engine::Vector2 vTargetOfBullet;
    float fAngelZ = 0;

    void Shot() override;
};
