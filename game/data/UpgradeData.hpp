// One upgrade of the catalogue: its star cost and texts. Whether it is in force is the record's entry; the
// asset's own m_Data is only a copy once the record has an entry (see Init).
#pragma once

#include <memory>
#include <string>

#include "game/data/ItemEntries.hpp"

class ThePlayerData;

class UpgradeData {
public:
    using Updata = ::Updata;

    Updata ORIGINAL_DATA;
    std::shared_ptr<Updata> m_Data;

    int iStar = 0;  // stars it ties up while in force
    std::string strName;
    std::string strContent;
    std::string sprIcon;
    std::string sprIcon_gray;

    Updata& DATA() const { return *m_Data; }
    TheEnumManager::KIND_OF_UPGRADE kind() const { return m_Data ? m_Data->eUpgrade : ORIGINAL_DATA.eUpgrade; }

    void Init();
    void Init(ThePlayerData& record);

    // In force: reads and writes the live record's entry. None of these saves; the upgrade screen does.
    bool bEQUIPED() const;
    void bEQUIPED(bool value);
    void Upgrade() { bEQUIPED(true); }
    void Remove() { bEQUIPED(false); }

    // Whether an upgrade is in force in the live record (false without one). Gameplay and the zombie
    // catalogue ask this for the upgrades they apply.
    static bool IsInForce(TheEnumManager::KIND_OF_UPGRADE kind);
};
