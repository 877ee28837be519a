// The configuration of one level: its battlefield, wave count, boss, the zombie kinds that may appear with
// their equipment chances, and the threshold for special zombies. Loaded from "Levels/Configs/Level_<n>"
// (assets/Levels/Configs/Level_<n>.json) or "Levels/Configs/Level_default".
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TheEnumManager.hpp"

class LevelData {
public:
    // One kind of the level with the items it may wear.
    struct Zombie {
        TheEnumManager::ZOMBIE ZOMBIE = TheEnumManager::ZOMBIE::zombie_1;
        TheEnumManager::HAT_OF_ZOMBIE eHat = TheEnumManager::HAT_OF_ZOMBIE::NO_HAT;
        float fPercent_HasHat = 0;
        TheEnumManager::WEAPON_OF_ZOMBIE eWeapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON;
        float fPercent_HasWeapon = 0;
        TheEnumManager::SHIELD_OF_ZOMBIE eShield = TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD;
        float fPercent_HasShield = 0;
        float _randomValue = 0;  // the last roll of the three tests
        char bSpace = ' ';       // authoring only

        // No item: false. A chance of exactly 1: true without a roll. Otherwise a roll r in [0, 1], r <= chance.
        bool IsHat();
        bool IsWeapon();
        bool IsShield();

    private:
        bool Roll(bool hasItem, float chance);
    };

    std::string sprBackgroundFrame;  // sprite resource paths
    std::string sprBackground;
    int iTotalWave = 0;
    std::string prefabBoss;  // template name; empty for a level without a boss
    std::vector<Zombie> LIST_ZOMBIE_IN_LEVEL;
    float iConfigSpecialStatus = 0;

    // The first entry of that kind, or none.
    Zombie* GetZombie(TheEnumManager::ZOMBIE _zombie);

    static std::string ResourcePath(int levelNumber);  // "Levels/Configs/Level_7"
    static constexpr std::string_view kDefaultPath = "Levels/Configs/Level_default";
    static std::unique_ptr<LevelData> LoadResource(std::string_view resourcePath);
    // The checks of LoadResource on JSON already parsed; none (and a log line per problem) when malformed.
    static std::unique_ptr<LevelData> FromJson(const nlohmann::json& json, const std::string& file);
};
