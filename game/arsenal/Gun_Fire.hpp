// The flame thrower: a growing flame from the `bullet_fire` pool, reported as `firegun` (the zombies burn).
#pragma once

#include "game/arsenal/HandOfWeapon.hpp"

class Gun_Fire : public HandOfWeapon {
public:
    engine::Ref<engine::GameObject> _bullet;
    engine::Vector2 vTargetOfBullet;

    void Shot() override;
};
