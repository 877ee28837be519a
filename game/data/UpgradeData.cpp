/*
 * Ties an upgrade asset to its entry in the player record and reads or switches the equipped flag
 * there. The flag queries look the entry up by kind on each call, so they follow the live record
 * rather than the asset's copy.
 */
#include "game/data/UpgradeData.hpp"

#include "game/data/TheDataManager.hpp"

void UpgradeData::Init() {
    if (auto* record = TheDataManager::Record()) Init(*record);
}

void UpgradeData::Init(ThePlayerData& record) {
    // A fresh copy keeps ORIGINAL_DATA untouched, and running Init again replaces the earlier
    // copy.
    m_Data = std::make_shared<Updata>(ORIGINAL_DATA);
    if (const Updata* saved = record.GetUpgarde(m_Data->eUpgrade)) {
        // The record's entry stays the authority; this copy only mirrors whether it is in force.
        m_Data->bEquiped = saved->bEquiped;
    } else {
        // The record now shares this very object with the asset, so here a later change to the
        // entry also shows in m_Data.
        record.LIST_UPGRADE.push_back(m_Data);
    }
}

bool UpgradeData::bEQUIPED() const {
    const auto* record = TheDataManager::Record();
    const Updata* entry = record ? record->GetUpgarde(kind()) : nullptr;
    return entry && entry->bEquiped;
}

void UpgradeData::bEQUIPED(bool value) {
    auto* record = TheDataManager::Record();
    // Without a record or an entry the write is dropped silently; no entry is created here.
    if (Updata* entry = record ? record->GetUpgarde(kind()) : nullptr) entry->bEquiped = value;
}

bool UpgradeData::IsInForce(TheEnumManager::KIND_OF_UPGRADE kind) {
    const auto* record = TheDataManager::Record();
    const Updata* entry = record ? record->GetUpgarde(kind) : nullptr;
    return entry && entry->bEquiped;
}
