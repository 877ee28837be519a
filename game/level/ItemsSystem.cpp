#include "game/level/ItemsSystem.hpp"

#include "game/level/Zombie.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using HAT = TheEnumManager::HAT_OF_ZOMBIE;
using WEAPON = TheEnumManager::WEAPON_OF_ZOMBIE;
using SHIELD = TheEnumManager::SHIELD_OF_ZOMBIE;

ItemsSystem::ItemsSystem(Zombie* _zombie)
    : ZOMBIE(_zombie),
      sprItem_Hat(_zombie ? _zombie->sprItem_Hat : nullptr),
      sprItem_Shield(_zombie ? _zombie->sprItem_Shield : nullptr),
      sprItem_Weapon(_zombie ? _zombie->sprItem_Weapon : nullptr) {}

namespace {
template <class E>
void PutOn(engine::GameObject* slot, E& field, E item, E none) {
    if (!slot) {
        field = none;
        return;
    }
    field = item;
    slot->SetActive(item != none);
}
}  // namespace

void ItemsSystem::SetItem(HAT _item) {
    PutOn(sprItem_Hat, eHat, _item, HAT::NO_HAT);
}
void ItemsSystem::SetItem(WEAPON _item) {
    PutOn(sprItem_Weapon, eWeapon, _item, WEAPON::NO_WEAPON);
}
void ItemsSystem::SetItem(SHIELD _item) {
    PutOn(sprItem_Shield, eShield, _item, SHIELD::NO_SHIELD);
}

void ItemsSystem::RemoveHat() {
    if (eHat == HAT::NO_HAT) return;
    eHat = HAT::NO_HAT;
    DropItem(sprItem_Hat);
}

void ItemsSystem::RemoveShield() {
    if (eShield == SHIELD::NO_SHIELD) return;
    eShield = SHIELD::NO_SHIELD;
    DropItem(sprItem_Shield);
}

void ItemsSystem::DropItem(engine::GameObject* slot) {
    if (!slot) return;
    slot->SetActive(false);
    engine::GameObject* fx = Zombie::TakeFromPool(TheEnumManager::POOLING_OBJECT::remove_item);
    if (!fx) return;
    fx->transform().SetPosition(slot->transform().position());
    fx->SetActive(true);
    _effect = fx;
}
