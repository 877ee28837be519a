// The soldier's guns of one level: one hand-weapon object per equipped gun, made at level start and hung on the
// soldier's body, and the switch between them. A plain object owned by the Soldier.
#pragma once

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"

class GunData;
class HandOfWeapon;
class Soldier;

class WeaponSystems {
public:
    struct Weapon {
        GunData* GUN_DATA = nullptr;
        engine::Ref<engine::GameObject> objHandWeapon;
    };

    GunData* CURRENT_GUN_DATA = nullptr;
    HandOfWeapon* CURRENT_WEAPON = nullptr;
    std::vector<Weapon> LIST_WEAPON;

    // Makes the gun objects (inactive) for the equipped guns, in list order. A gun whose hand template is not
    // registered is left out, with a log line.
    void Init(const std::vector<GunData*>& _guns, Soldier& _soldier);
    void ChooseWeapon(TheEnumManager::WEAPON _weapon);
    // The hand weapon of a gun kind, or none.
    HandOfWeapon* GetHandWeapon(TheEnumManager::WEAPON _weapon) const;
};
