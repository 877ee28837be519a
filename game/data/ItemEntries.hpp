// The item entries of the player's record: one per gun, defense, upgrade and support the player has met.
// They are saved inside the record's lists, so the fields, their order and their names are the save
// file's format. The catalogue classes expose them under their own names (GunData::WeData, …).
#pragma once

#include "game/core/TheEnumManager.hpp"

// One gun.
struct WeData {
    TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::colt_python;
    TheEnumManager::ITEM_LEVEL eLevel = TheEnumManager::ITEM_LEVEL::level_1;
    bool bUnlocked = false;
    bool bEquiped = false;  // in the set taken into a level
    int iCurrentAmmo = 0;   // spare ammunition
    int iCurrentAmmoInMagazin = 0;
    bool bIsDefaultGun = false;    // fires without spending spare ammunition
    bool bIsInfiniteAmmo = false;  // only the online account's weapons set it
    bool operator==(const WeData&) const = default;
};

// One defense line.
struct DeData {
    TheEnumManager::DEFENSE eDefense = TheEnumManager::DEFENSE::home;
    TheEnumManager::ITEM_LEVEL eLevel = TheEnumManager::ITEM_LEVEL::level_1;
    bool bDefault = false;
    bool bUnlocked = false;
    bool bEquiped = false;
    bool operator==(const DeData&) const = default;
};

// One upgrade; bought and in force while bEquiped.
struct Updata {
    TheEnumManager::KIND_OF_UPGRADE eUpgrade = TheEnumManager::KIND_OF_UPGRADE::freeze_time50;
    bool bEquiped = false;
    bool operator==(const Updata&) const = default;
};

// One support and how many of it the player holds.
struct SuData {
    TheEnumManager::SUPPORT _support = TheEnumManager::SUPPORT::grenade;
    int iCurrentValue = 0;
    bool operator==(const SuData&) const = default;
};
