// The items one zombie wears: a hat, a weapon and a shield, each shown on its slot of the zombie's object.
// Plain class, one per zombie, made with the zombie object. A kind whose template has no slot for an item
// never wears it (and so never gets its HP). Taking a hat or shield off drops a falling copy of it.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"

class Zombie;

class ItemsSystem {
public:
    explicit ItemsSystem(Zombie* _zombie);

    Zombie* ZOMBIE;
    TheEnumManager::HAT_OF_ZOMBIE eHat = TheEnumManager::HAT_OF_ZOMBIE::NO_HAT;
    TheEnumManager::WEAPON_OF_ZOMBIE eWeapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON;
    TheEnumManager::SHIELD_OF_ZOMBIE eShield = TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD;
    // The slot objects of the zombie's template (null: the kind has no such slot). Each slot object carries the
    // item's picture; which picture an item kind shows is looked up by kind when it is put on.
    engine::GameObject* sprItem_Hat = nullptr;
    engine::GameObject* sprItem_Shield = nullptr;
    engine::GameObject* sprItem_Weapon = nullptr;
    engine::Ref<engine::GameObject> _effect;  // the last falling item

    void SetItem(TheEnumManager::HAT_OF_ZOMBIE _item);
    void SetItem(TheEnumManager::WEAPON_OF_ZOMBIE _item);
    void SetItem(TheEnumManager::SHIELD_OF_ZOMBIE _item);
    void RemoveHat();
    void RemoveShield();

private:
    void DropItem(engine::GameObject* slot);
};
