/*
 * Keeps the bar of equipped guns and tells the rest of the game about changes to it.
 * AddEquipedWeapon puts a gun into the first free slot and then posts the add event; a tap on the
 * slot runs Remove, which posts the remove event and then empties the slot. A null _gundata marks
 * a slot as free, and the look of the slot is redrawn from the gun's data.
 */
#include "game/screens/MainEquipedWeapon.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/screens/ArmoryLook.hpp"

using namespace armory_look;

namespace {
// Returns null when the button, the child or its image is absent.
engine::Image* ChildImage(engine::Button* button, const char* name) {
    if (!button) return nullptr;
    engine::Transform* t = button->transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}
}  // namespace

engine::Image* MainEquipedWeapon::SubWeapon::Icon() const {
    return ChildImage(_button, "Icon");
}

engine::Image* MainEquipedWeapon::SubWeapon::Close() const {
    return ChildImage(_button, "Close");
}

void MainEquipedWeapon::SubWeapon::ShowEmpty() {
    SetColor(Icon(), kClear);
    SetColor(Close(), kClear);
    if (txtAmmo) txtAmmo->text.clear();
}

// Font style, size and alignment are set together with the text because a slot is reused: after a
// gun with the large bold infinity sign (size 84), a counted gun must go back to size 44 in the
// upper left.
void MainEquipedWeapon::SubWeapon::ShowAmmo() {
    if (!txtAmmo || !_gundata || !_gundata->m_data) return;
    const WeData& data = _gundata->DATA();
    if (data.bIsDefaultGun) {
        txtAmmo->text.clear();
    } else if (data.bIsInfiniteAmmo) {
        txtAmmo->text = "\u221E";
        txtAmmo->fontStyle = engine::FontFace::Bold;
        txtAmmo->fontSize = 84;
        txtAmmo->alignment = engine::TextAnchor::MiddleLeft;
    } else {
        txtAmmo->text = std::to_string(data.iCurrentAmmo);
        txtAmmo->fontStyle = engine::FontFace::Regular;
        txtAmmo->fontSize = 44;
        txtAmmo->alignment = engine::TextAnchor::UpperLeft;
    }
}

void MainEquipedWeapon::SubWeapon::Init(GunData* gun) {
    _gundata = gun;
    if (!gun || !gun->m_data) {
        ShowEmpty();
        return;
    }
    engine::Image* icon = Icon();
    SetSprite(icon, gun->sprIcon);
    SetColor(icon, kWhite);
    // The default gun cannot be taken off: no close mark, and it needs no spare ammunition.
    SetColor(Close(), gun->DATA().bIsDefaultGun ? kClear : kWhite);
    ShowAmmo();
    Rebind(_button, [this] { Remove(); });
}

void MainEquipedWeapon::SubWeapon::Remove() {
    if (!Services().IsCheckRightInput()) return;
    if (!_gundata) {
        Services().PlaySound("ui_cannot");  // an empty slot has nothing to take off
        return;
    }
    // The default gun stays without a sound, unlike the empty slot above.
    if (_gundata->m_data && _gundata->DATA().bIsDefaultGun) return;
    GunData* gun = _gundata;
    // The event goes out before the slot is cleared, so listeners can still find the gun with
    // GetSubWeapon. The local copy keeps the pointer independent of _gundata.
    TheEventManager::Weapon_OnRemoveFromEquipedWeaponList(gun);
    _gundata = nullptr;
    ShowEmpty();
    Services().PlaySound("ui_cannot");
}

// A gun already in the bar is ignored, so it can't take two slots. SetupEquipList also comes
// through here when the armory opens, so the add event is posted for guns that were equipped
// before as well.
void MainEquipedWeapon::AddEquipedWeapon(GunData* gun) {
    if (!gun || GetSubWeapon(gun)) return;
    Services().PlaySound("ui_equiped");
    for (auto& slot : LIST_BUTTON_WEAPON_EQUITPED) {
        if (slot->_gundata) continue;
        slot->Init(gun);
        // Posted after Init, so listeners already find the gun in its slot.
        TheEventManager::Weapon_OnAddToEquipedWeaponList(gun);
        return;
    }
}

MainEquipedWeapon::SubWeapon* MainEquipedWeapon::GetSubWeapon(const GunData* gun) const {
    if (!gun) return nullptr;
    for (const auto& slot : LIST_BUTTON_WEAPON_EQUITPED)
        if (slot->_gundata == gun) return slot.get();
    return nullptr;
}

// One free slot is enough for false; a bar without slots counts as full.
bool MainEquipedWeapon::IsFull() const {
    for (const auto& slot : LIST_BUTTON_WEAPON_EQUITPED)
        if (!slot->_gundata) return false;
    return true;
}
