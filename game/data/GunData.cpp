/*
 * Links a catalogue gun to the player's entry, keeps the equipped list in step with it, and works
 * out damage, upgrade price and unlocking. Init points m_data at the record's own entry, and the
 * unlock calls do nothing before that. A level unlock runs through the bUNLOCKED setter, which
 * shows the reward before setting the flag, and is then saved.
 */
#include "game/data/GunData.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/data/UpgradeData.hpp"

using E = TheEnumManager;

void GunData::Init() {
    auto* record = TheDataManager::Record();
    auto* manager = TheWeaponManager::Instance();
    if (!record || !manager) return;
    Init(*record, manager->LIST_EQUIPED_WEAPON);
}

void GunData::Init(ThePlayerData& record, std::vector<GunData*>& equipped) {
    auto fresh = std::make_shared<WeData>(ORIGINAL_DATA);
    // These two resets matter only for a gun the record lacks: it starts with an empty magazine
    // and finite ammunition whatever the catalogue says. A saved entry replaces this copy below
    // and keeps its own values.
    fresh->iCurrentAmmoInMagazin = 0;
    fresh->bIsInfiniteAmmo = false;
    m_data = fresh;
    auto saved = std::find_if(record.LIST_WEAPON.begin(), record.LIST_WEAPON.end(),
                              [&](const std::shared_ptr<WeData>& e) { return e->eWeapon == fresh->eWeapon; });
    if (saved == record.LIST_WEAPON.end()) {
        record.LIST_WEAPON.push_back(fresh);
    } else {
        m_data = *saved;
    }

    // A listed gun that is locked leaves the list and loses its equipped flag. Otherwise an
    // equipped gun is added only when absent, so running Init again does not list it twice.
    const auto held = std::find(equipped.begin(), equipped.end(), this);
    if (held != equipped.end() && !m_data->bUnlocked) {
        equipped.erase(held);
        m_data->bEquiped = false;
        return;
    }
    if (m_data->bEquiped && held == equipped.end()) equipped.push_back(this);
}

int GunData::GetDamage(E::ITEM_LEVEL level) const {
    const auto i = static_cast<size_t>(level);
    // A level beyond the list gives 0, which the factors below leave at 0.
    int d = i < LIST_DAMAGE.size() ? LIST_DAMAGE[i] : 0;
    // Each factor in single precision, truncated at once: 100 → 115 → 138.
    if (UpgradeData::IsInForce(E::KIND_OF_UPGRADE::weapon_damage5)) d = static_cast<int>(static_cast<float>(d) * 1.15f);
    if (UpgradeData::IsInForce(E::KIND_OF_UPGRADE::weapon_damage_10))
        d = static_cast<int>(static_cast<float>(d) * 1.2f);
    engine::Log("Data").debug("DAMAGE: {}", d);
    return d;
}

int GunData::GetPriceToUpgrade(E::ITEM_LEVEL level) const {
    if (level == E::ITEM_LEVEL::level_7) return 0;
    const auto i = static_cast<size_t>(level);
    // Indexed by the current level: the first price takes the gun from level_1 to level_2. A
    // missing price reads as 0.
    return i < LIST_UPGRADE_PRICE.size() ? LIST_UPGRADE_PRICE[i] : 0;
}

void GunData::CheckUnlockWithLevel() {
    auto* record = TheDataManager::Record();
    if (!m_data || !record || m_data->bUnlocked || bIsOnlyCoinUnlock || bIsOnlyNftUnlock) return;
    if (iLevelToUnlock > record->GetTotalPlayerLevel()) return;
    bUNLOCKED(true);
    if (auto* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

void GunData::bUNLOCKED(bool value) {
    if (!m_data) return;
    if (value && !m_data->bUnlocked) {
        if (const auto kind = UnlockReward(m_data->eWeapon)) {
            auto* data = TheDataManager::Instance();
            if (RewardData* reward = data ? data->GetReward(*kind) : nullptr) Services().ShowReward(*reward);
        }
    }
    // Set last, so during ShowReward the gun still counts as locked. Setting false shows nothing.
    m_data->bUnlocked = value;
}

std::optional<E::REWARD> GunData::UnlockReward(E::WEAPON weapon) {
    switch (weapon) {
        case E::WEAPON::colt_python:
            return E::REWARD::unlock_gun_glock;
        case E::WEAPON::shotgun:
            return E::REWARD::unlock_gun_shotgun;
        case E::WEAPON::shotgun2barrel:
            return E::REWARD::unlock_gun_double_shotgun;
        case E::WEAPON::fn_p90:
            return E::REWARD::unlock_gun_ar15;
        case E::WEAPON::ak47:
            return E::REWARD::unlock_gun_ak47;
        case E::WEAPON::m16:
            return E::REWARD::unlock_gun_m16;
        default:
            return std::nullopt;  // m134, firegun, bazoka, stun_gun show nothing
    }
}
