#include "game/level/ItemsSystem.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "game/level/RemoveItem.hpp"
#include "game/level/TheSpriteManager.hpp"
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

// The renderer that shows a slot's item; a slot made without one gets one the first time it is dressed.
engine::SpriteRenderer* SlotRenderer(engine::GameObject* slot) {
    auto* r = slot->GetComponent<engine::SpriteRenderer>();
    return r ? r : slot->AddComponent<engine::SpriteRenderer>();
}

const TheSpriteManager::ItemsForZombie* Tables() {
    TheSpriteManager* m = TheSpriteManager::Instance();
    return m ? &m->ITEM_FOR_ZOMBIE : nullptr;
}

// `lookup` finds the kind's picture in the tables (none: the slot shows whatever it showed, as an item without
// a table entry is an authoring fault the asset test catches).
template <class E, class Lookup>
void PutOn(engine::GameObject* slot, E& field, E item, E none, Lookup lookup) {
    if (!slot) {
        field = none;
        return;
    }
    field = item;
    if (item == none) {
        slot->SetActive(false);
        return;
    }
    if (const auto* tables = Tables())
        if (const auto* entry = lookup(*tables, item)) SlotRenderer(slot)->SetSprite(entry->sprSprite);
    slot->SetActive(true);
}

}  // namespace

void ItemsSystem::SetItem(HAT _item) {
    PutOn(sprItem_Hat, eHat, _item, HAT::NO_HAT, [](const auto& t, HAT k) { return t.GetHat(k); });
}
void ItemsSystem::SetItem(WEAPON _item) {
    PutOn(sprItem_Weapon, eWeapon, _item, WEAPON::NO_WEAPON, [](const auto& t, WEAPON k) { return t.GetWeapon(k); });
}
void ItemsSystem::SetItem(SHIELD _item) {
    PutOn(sprItem_Shield, eShield, _item, SHIELD::NO_SHIELD, [](const auto& t, SHIELD k) { return t.GetShield(k); });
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
    // The falling copy keeps the size the item had on its wearer (a special zombie's hat falls large).
    fx->transform().SetLocalScale(slot->transform().lossyScale());
    if (auto* remove = fx->GetComponent<RemoveItem>()) {
        auto* r = slot->GetComponent<engine::SpriteRenderer>();
        remove->SetItem(r ? r->sprite : nullptr);
    }
    fx->SetActive(true);
    _effect = fx;
}
