// One defense line of the catalogue (home, metal, thorn) and, after the start-up pass, the player's entry
// for it, shared with the record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/data/ItemEntries.hpp"

class ThePlayerData;

class DefenseData {
public:
    using DeData = ::DeData;

    DeData ORIGINAL_DATA;
    std::shared_ptr<DeData> m_Data;

    std::string strName;
    std::string objDefense;  // template name of the defense's scene object
    std::string sprIcon;
    int iBaseDefense = 0;  // strength at level_1
    bool bIsOnlyCoinUnlock = false;
    int iLevelToUnlock = 0;
    int iPriteToUnlock = 0;  // gem price of unlocking

    DeData& DATA() const { return *m_Data; }

    void Init();
    void Init(ThePlayerData& record);

    // Strength at a level: base + 20 per level, times the defense's upgrades in force, truncated once.
    int GetDefense(TheEnumManager::ITEM_LEVEL level) const;
    int GetPriceToUpgrade(TheEnumManager::ITEM_LEVEL level) const;
    void CheckUnlockWithLevel();

    bool bUNLOCKED() const { return m_Data && m_Data->bUnlocked; }
    void bUNLOCKED(bool value);

    static std::optional<TheEnumManager::REWARD> UnlockReward(TheEnumManager::DEFENSE defense);
};
