/*
 * Fills and empties the slots of the defense bar. Adding takes the first slot whose _data is null;
 * removing starts from the slot's own button and is announced through an event. _data alone
 * decides whether a slot counts as free.
 */
#include "game/screens/MainEquipedDefense.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DefenseData.hpp"
#include "game/screens/ArmoryLook.hpp"

using namespace armory_look;

engine::Image* MainEquipedDefense::SubDefense::Image() const {
    return ImageOf(_button);
}

engine::Image* MainEquipedDefense::SubDefense::Child(const char* name) const {
    if (!_button) return nullptr;
    engine::Transform* t = _button->transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

void MainEquipedDefense::SubDefense::Init(DefenseData* def) {
    _data = def;
    if (def) SetSprite(Image(), def->sprIcon);
    const bool fixed = !def || (def->m_Data && def->DATA().bDefault);
    SetColor(Child("Close"), fixed ? kClear : kWhite);
    // Bound even when def is null or the default, so tapping such a slot reaches Remove and gets
    // the refusal sound.
    Rebind(_button, [this] { Remove(); });
}

void MainEquipedDefense::SubDefense::Remove() {
    if (!_data || (_data->m_Data && _data->DATA().bDefault)) {
        Services().PlaySound("ui_cannot");
        return;
    }
    if (_bar) SetSprite(Image(), _bar->sprEmpty);
    DefenseData* def = _data;
    // Posted while _data is still set, so a listener that calls GetSubWeapon still finds this
    // slot.
    TheEventManager::Defense_OnRemoveToEquipedDefenseList(def);
    _data = nullptr;
    SetColor(Child("Icon"), kClear);
    SetColor(Child("Close"), kClear);
    Services().PlaySound("ui_cannot");
}

// A defense already in the bar is ignored, and so is one that finds no free slot.
void MainEquipedDefense::AddEquipedDefense(DefenseData* def) {
    if (!def || GetSubWeapon(def)) return;
    for (auto& slot : LIST_BUTTON_DEFENSE_EQUITPED) {
        if (slot->_data) continue;
        slot->Init(def);
        return;
    }
}

MainEquipedDefense::SubDefense* MainEquipedDefense::GetSubWeapon(const DefenseData* def) const {
    if (!def) return nullptr;
    for (const auto& slot : LIST_BUTTON_DEFENSE_EQUITPED)
        if (slot->_data == def) return slot.get();
    return nullptr;
}
