// One gun of the catalogue: its fixed numbers (firing, damage per level, prices, unlock rules) and, after the
// start-up pass, the player's entry for it, shared with the record (a change through either is one change).
// TheWeaponManager holds every GunData for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/data/ItemEntries.hpp"

class ThePlayerData;

class GunData {
public:
    using WeData = ::WeData;

    WeData ORIGINAL_DATA;            // the entry a new player starts with
    std::shared_ptr<WeData> m_data;  // the live entry: the record's own after Init

    std::string strNAME;  // also matched, ignoring case, against the online account's weapons
    std::string objHand;  // template name of the gun's hand object
    std::string sprIcon;  // resource paths of the pictures
    std::string sprIcon_gray;
    std::string spriteOfWeaponShell;
    std::string sprBullet;
    engine::Vector3 vScaleOfBullet{1, 1, 1};
    float fRangeOfBullet = 0;
    float fTimeloadOrBullet = 0;  // seconds between shots
    int iBulletInEachGroup = 1;
    int iAmmoInMagazine = 0;
    std::vector<int> LIST_DAMAGE;  // per ITEM_LEVEL, seven entries
    int iMaxAmmo = 0;
    int iAmmoToBuy = 0;
    int iPriceToBuyAmmo = 0;
    bool bIsOnlyCoinUnlock = false;  // unlocked only with gems
    bool bIsOnlyNftUnlock = false;   // unlocked only through the online account
    int iLevelToUnlock = 0;          // levels won that unlock it for free
    int iPriceToUnlock = 0;
    std::vector<int> LIST_UPGRADE_PRICE;  // gems from each level to the next, level_1 … level_6

    WeData& DATA() const { return *m_data; }

    // Ties the asset to the live record's entry (creating it) and keeps the weapon manager's equipped list.
    void Init();
    // The same against a given record and equipped list.
    void Init(ThePlayerData& record, std::vector<GunData*>& equipped);

    // Bullet damage at a level, with the gun damage upgrades in force.
    int GetDamage(TheEnumManager::ITEM_LEVEL level) const;
    // Gems that raise the gun from `level` to the next; 0 at the top level.
    int GetPriceToUpgrade(TheEnumManager::ITEM_LEVEL level) const;
    // Unlocks the gun for free once enough levels are won (not for gem-only or online-only guns), and saves.
    void CheckUnlockWithLevel();

    bool bUNLOCKED() const { return m_data && m_data->bUnlocked; }
    // Setting an item that is locked to unlocked first shows its unlock reward, if it has one.
    void bUNLOCKED(bool value);

    // The reward shown when this gun is unlocked; none for guns without one.
    static std::optional<TheEnumManager::REWARD> UnlockReward(TheEnumManager::WEAPON weapon);
};
