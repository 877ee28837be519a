/*
 * Ties one slot of the weapon bar to the equipped gun at iIndexOfWeapon and keeps its ammo text
 * and size current. Start picks the gun, Choose hands its kind to the soldier's weapon manager,
 * and the two event handlers refresh the slot. Events that arrive before Start has set GUN_DATA
 * are ignored.
 */
#include "game/arsenal/ButtonChooseWeapon.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/GunData.hpp"
#include "game/data/TheWeaponManager.hpp"

void ButtonChooseWeapon::Start() {
    m_tranform = &transform();
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    const int count = weapons ? static_cast<int>(weapons->LIST_EQUIPED_WEAPON.size()) : 0;
    // With three guns equipped, slots 0 to 2 stay and slot 3 switches itself off.
    if (!weapons || iIndexOfWeapon < 0 || iIndexOfWeapon >= count) {
        gameObject().SetActive(false);
        return;
    }
    GUN_DATA = weapons->LIST_EQUIPED_WEAPON[static_cast<size_t>(iIndexOfWeapon)];
    if (!buChoose) buChoose = &gameObject();
    imaIcon = GUN_DATA ? GUN_DATA->sprIcon : std::string{};
    WriteAmmo();
    // The first slot chooses itself after a delay, so a gun gets selected without a click.
    if (iIndexOfWeapon == 0) Invoke(&ButtonChooseWeapon::Choose, kFirstChoiceDelay);
}

void ButtonChooseWeapon::OnEnable() {
    TheEventManager::OnWeaponShot.Subscribe(this, &ButtonChooseWeapon::HandleWeaponShot);
    TheEventManager::OnChangedWeapon.Subscribe(this, &ButtonChooseWeapon::HandleChangedWeapon);
}

void ButtonChooseWeapon::OnDisable() {
    TheEventManager::OnWeaponShot.Unsubscribe(this, &ButtonChooseWeapon::HandleWeaponShot);
    TheEventManager::OnChangedWeapon.Unsubscribe(this, &ButtonChooseWeapon::HandleChangedWeapon);
}

void ButtonChooseWeapon::WriteAmmo() {
    if (!GUN_DATA || !GUN_DATA->m_data) return;
    const WeData& d = *GUN_DATA->m_data;
    // Infinite ammo is tested before the default gun, so a default gun with infinite ammo shows
    // the sign and not a blank.
    if (d.bIsInfiniteAmmo) {
        txtAmmo.text = "\u221E";
        txtAmmo.bold = true;
        txtAmmo.fontSize = 83;
    } else if (d.bIsDefaultGun) {
        txtAmmo.text.clear();
    } else {
        txtAmmo.text = std::to_string(d.iCurrentAmmo);
        txtAmmo.bold = false;
        txtAmmo.fontSize = 43;
    }
    if (onChanged) onChanged(*this);
}

void ButtonChooseWeapon::Choose() {
    if (!GUN_DATA || !GUN_DATA->m_data) return;
    Services().PlaySound("ui_click_next");
    if (Soldier* s = Soldier::Instance()) s->WEAPON_MANAGER.ChooseWeapon(GUN_DATA->m_data->eWeapon);
}

// Each shot reaches every subscribed slot, so the gun's kind decides whose text is rewritten.
void ButtonChooseWeapon::HandleWeaponShot(GunData* _gundata) {
    if (!_gundata || !GUN_DATA || _gundata->m_data->eWeapon != GUN_DATA->m_data->eWeapon) return;
    WriteAmmo();
}

void ButtonChooseWeapon::HandleChangedWeapon(GunData* _gundata) {
    if (!_gundata || !GUN_DATA || !m_tranform) return;
    // The slot of the gun now in use is drawn at full size, the others at 0.9.
    const float s = _gundata->m_data->eWeapon == GUN_DATA->m_data->eWeapon ? 1.0f : 0.9f;
    m_tranform->SetLocalScale(engine::Vector3(s, s, s));
}
