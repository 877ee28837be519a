/*
 * Ties a support item to its entry in the player's record and works out its time, range and damage
 * with the upgrades in force. Init makes m_data share the record's entry, so a change through
 * either is seen by both. The getters start from the base values on each call, so bonuses never
 * pile up.
 */
#include "game/data/SupportData.hpp"

#include <algorithm>

#include "game/data/TheDataManager.hpp"
#include "game/data/UpgradeData.hpp"

using E = TheEnumManager;
using K = E::KIND_OF_UPGRADE;

void SupportData::Init() {
    if (auto* record = TheDataManager::Record()) Init(*record);
}

void SupportData::Init(ThePlayerData& record) {
    // Copied so that later changes to the entry leave ORIGINAL_DATA as it was.
    auto fresh = std::make_shared<SuData>(ORIGINAL_DATA);
    m_data = fresh;
    auto saved = std::find_if(record.LIST_SUPPORT.begin(), record.LIST_SUPPORT.end(),
                              [&](const std::shared_ptr<SuData>& e) { return e->_support == fresh->_support; });
    if (saved == record.LIST_SUPPORT.end()) {
        record.LIST_SUPPORT.push_back(fresh);
    } else {
        m_data = *saved;
    }
}

namespace {
// Before Init has set m_data, the kind comes from ORIGINAL_DATA.
E::SUPPORT KindOf(const SupportData& s) {
    return s.m_data ? s.m_data->_support : s.ORIGINAL_DATA._support;
}
}  // namespace

float SupportData::GetTime() const {
    const auto kind = KindOf(*this);
    if (kind == E::SUPPORT::poison && UpgradeData::IsInForce(K::poision_time25)) return fEffectTime * 1.25f;
    if (kind == E::SUPPORT::freeze && UpgradeData::IsInForce(K::freeze_time50)) return fEffectTime * 1.5f;
    return fEffectTime;
}

float SupportData::GetRange() const {
    const auto kind = KindOf(*this);
    if ((kind == E::SUPPORT::poison && UpgradeData::IsInForce(K::posion_range25)) ||
        (kind == E::SUPPORT::freeze && UpgradeData::IsInForce(K::freeze_range25)) ||
        (kind == E::SUPPORT::grenade && UpgradeData::IsInForce(K::grenade_range25))) {
        return fRange * 1.25f;
    }
    return fRange;
}

int SupportData::GetDamage() const {
    const auto kind = KindOf(*this);
    if (kind == E::SUPPORT::poison && UpgradeData::IsInForce(K::posion_damage50)) {
        // The cast drops the fraction: 25 damage becomes 37.5, then 37.
        return static_cast<int>(static_cast<float>(iDamage) * 1.5f);
    }
    if (kind == E::SUPPORT::grenade && UpgradeData::IsInForce(K::grenade_damage25)) {
        return static_cast<int>(static_cast<float>(iDamage) * 1.25f);
    }
    return iDamage;
}
