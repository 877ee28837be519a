/*
 * Ties a catalogue defense to the player's entry for it and derives strength, upgrade price and
 * unlocking from the two. Init comes first: while m_Data is null, GetDefense falls back to the
 * catalogue's kind and both unlock calls do nothing. CheckUnlockWithLevel goes through the
 * bUNLOCKED setter, which shows the reward and sets the flag, and then saves.
 */
#include "game/data/DefenseData.hpp"

#include <algorithm>

#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/UpgradeData.hpp"

using E = TheEnumManager;
using K = E::KIND_OF_UPGRADE;

void DefenseData::Init() {
    if (auto* record = TheDataManager::Record()) Init(*record);
}

void DefenseData::Init(ThePlayerData& record) {
    auto fresh = std::make_shared<DeData>(ORIGINAL_DATA);
    m_Data = fresh;
    // Matched by kind, not by position. Either way m_Data ends up as the object the record's list
    // holds, so a later change to it is part of the next save without copying back.
    auto saved = std::find_if(record.LIST_DEFENSE.begin(), record.LIST_DEFENSE.end(),
                              [&](const std::shared_ptr<DeData>& e) { return e->eDefense == fresh->eDefense; });
    if (saved == record.LIST_DEFENSE.end()) {
        record.LIST_DEFENSE.push_back(fresh);
    } else {
        m_Data = *saved;
    }
}

int DefenseData::GetDefense(E::ITEM_LEVEL level) const {
    const E::DEFENSE kind = m_Data ? m_Data->eDefense : ORIGINAL_DATA.eDefense;
    K up15, up25;
    switch (kind) {
        case E::DEFENSE::home:
            up15 = K::home_defense15, up25 = K::home_defense25;
            break;
        case E::DEFENSE::metal:
            up15 = K::metal_defense15, up25 = K::metal_defense25;
            break;
        case E::DEFENSE::thorn:
            up15 = K::thorn_defense15, up25 = K::thorn_defense25;
            break;
        default:
            return 0;
    }
    // One truncation at the end: 100 at level_1 with both upgrades is 143.75 → 143.
    float v = static_cast<float>(iBaseDefense + 20 * static_cast<int>(level));
    if (UpgradeData::IsInForce(up15)) v *= 1.15f;
    if (UpgradeData::IsInForce(up25)) v *= 1.25f;
    return static_cast<int>(v);
}

// The price follows the strength, so upgrades in force raise it too: strength 143 at 0.5 gems a
// unit is 71.5, truncated to 71. Without a data manager the unit is 0 and so is the price.
int DefenseData::GetPriceToUpgrade(E::ITEM_LEVEL level) const {
    if (level == E::ITEM_LEVEL::level_7) return 0;
    const auto* data = TheDataManager::Instance();
    const float unit = data ? data->PRICE_CONFIG.fUnitPriceGem_Defense : 0.0f;
    return static_cast<int>(unit * static_cast<float>(GetDefense(level)));
}

void DefenseData::CheckUnlockWithLevel() {
    auto* record = TheDataManager::Record();
    if (!m_Data || !record || m_Data->bUnlocked || bIsOnlyCoinUnlock) return;
    // Reaching the level exactly is enough: 5 needed with 5 won unlocks.
    if (iLevelToUnlock > record->GetTotalPlayerLevel()) return;
    bUNLOCKED(true);
    if (auto* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

void DefenseData::bUNLOCKED(bool value) {
    if (!m_Data) return;
    // home has nothing new to show, so unlocking it opens no popup.
    if (value && !m_Data->bUnlocked) {
        if (const auto kind = UnlockReward(m_Data->eDefense)) {
            auto* data = TheDataManager::Instance();
            if (RewardData* reward = data ? data->GetReward(*kind) : nullptr) Services().ShowReward(*reward);
        }
    }
    // Written after ShowReward, so code run by that call still reads the defense as locked.
    m_Data->bUnlocked = value;
}

std::optional<E::REWARD> DefenseData::UnlockReward(E::DEFENSE defense) {
    switch (defense) {
        case E::DEFENSE::metal:
            return E::REWARD::unlock_defense_metal;
        case E::DEFENSE::thorn:
            return E::REWARD::unlock_defense_thorn;
        default:
            return std::nullopt;
    }
}
