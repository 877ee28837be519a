// One support of the catalogue (grenade, freeze, poison, big bomb) and, after the start-up pass, the
// player's count of it, shared with the record.
#pragma once

#include <memory>
#include <string>

#include "game/data/ItemEntries.hpp"

class ThePlayerData;

class SupportData {
public:
    using SuData = ::SuData;

    SuData ORIGINAL_DATA;
    std::shared_ptr<SuData> m_data;

    std::string strName;
    std::string strContent;
    int iPrice = 0;  // gems per unit
    std::string sprIcon;
    int iMaxValue = 0;  // the armory sells no more once the player holds this many
    float fEffectTime = 0;
    float fRange = 0;
    int iDamage = 0;

    SuData& DATA() const { return *m_data; }

    void Init();
    void Init(ThePlayerData& record);

    // The values with the support's upgrades in force.
    float GetTime() const;
    float GetRange() const;
    int GetDamage() const;
};
