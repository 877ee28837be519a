// The shotguns: one wide pellet from the `bullet_of_shotgun` pool, reported as `shotgun`. A shotgun that is the
// default gun never pays from the reserve; a dry shotgun only asks for a switch at the next pull of the trigger.
#pragma once

#include "game/arsenal/HandOfWeapon.hpp"

class Gun_Shotgun : public HandOfWeapon {
public:
    engine::Ref<engine::GameObject> _bullet;
    engine::Vector2 vTargetOfBullet;
    float fAngelZ = 0;

    void Shot() override;
};
