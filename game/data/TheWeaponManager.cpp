/*
 * Fills the three catalogue lists on waking, ties their assets to the player record in one pass,
 * and answers lookups by walking a list. Init works on what Awake loaded, so Awake has to run
 * first. The lists own the assets through shared pointers, while the lookups hand out raw pointers
 * that the caller must not delete.
 */
#include "game/data/TheWeaponManager.hpp"

#include "game/data/CatalogueLoader.hpp"
#include "game/data/TheDataManager.hpp"

using E = TheEnumManager;

void TheWeaponManager::Awake() {
    if (!RegisterInstance(this, true)) return;
    if (LIST_WEAPON.empty()) LIST_WEAPON = CatalogueLoader::LoadGuns();
    if (LIST_DEFENSE.empty()) LIST_DEFENSE = CatalogueLoader::LoadDefenses();
    if (LIST_SUPPORT.empty()) LIST_SUPPORT = CatalogueLoader::LoadSupports();
}

void TheWeaponManager::Init() {
    auto* data = TheDataManager::Instance();
    if (!data) return;
    ThePlayerData& record = data->thisPlayerData;
    // Each gun's Init receives this list, so it is emptied first; otherwise a second pass would
    // add to the entries of the one before.
    LIST_EQUIPED_WEAPON.clear();
    for (auto& gun : LIST_WEAPON)
        gun->Init(record, LIST_EQUIPED_WEAPON);
    for (auto& defense : LIST_DEFENSE)
        defense->Init(record);
    for (auto& support : LIST_SUPPORT)
        support->Init(record);
    // One save after all three loops covers everything the pass changed in the record.
    data->SaveDataPlayer();
}

GunData* TheWeaponManager::GetWeapon(E::WEAPON weapon) const {
    for (const auto& gun : LIST_WEAPON) {
        // An asset that has not been through Init may have no m_data yet, so its kind is then read
        // from ORIGINAL_DATA. The first match wins, and an unknown kind gives null.
        if ((gun->m_data ? gun->m_data->eWeapon : gun->ORIGINAL_DATA.eWeapon) == weapon) return gun.get();
    }
    return nullptr;
}

DefenseData* TheWeaponManager::GetDefense(E::DEFENSE defense) const {
    for (const auto& d : LIST_DEFENSE) {
        if ((d->m_Data ? d->m_Data->eDefense : d->ORIGINAL_DATA.eDefense) == defense) return d.get();
    }
    return nullptr;
}

SupportData* TheWeaponManager::GetSupport(E::SUPPORT support) const {
    for (const auto& s : LIST_SUPPORT) {
        if ((s->m_data ? s->m_data->_support : s->ORIGINAL_DATA._support) == support) return s.get();
    }
    return nullptr;
}
