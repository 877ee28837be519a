// The catalogue record of one zombie kind: its authored base numbers, and the numbers a zombie of the kind
// really has in a level (HP from level, wave and difficulty; speed and damage from difficulty and the
// player's upgrades). Loaded from "Zombies/<kind>" (assets/Zombies/<kind>.json); the object template is named
// by `objPrefab` and found among the registered templates.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.hpp"
#include "game/core/TheEnumManager.hpp"

class ZombieData {
public:
    static constexpr float BienThien_EASY = 2.0f;
    static constexpr float BienThien_NORMAL = 3.0f;
    static constexpr float BienThien_HARD = 5.0f;
    static constexpr float fDistanceBaseHp_Easy = 1.0f;
    static constexpr float fDistanceBaseHp_Normal = 1.5f;
    static constexpr float fDistanceBaseHp_Nightmare = 2.0f;

    std::string strName;
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::zombie_1;
    bool bIsFlying = false;
    std::string objPrefab;  // name of the registered object template
    bool bIsBoss = false;
    bool bCanShot = false;
    int iHpBase = 10;
    float fSpeed = 1.0f;
    float fDamage = 1.0f;
    float fReloadAttackTime = 1.0f;
    float fBienThien = BienThien_EASY;
    float fDistanceBaseHp = fDistanceBaseHp_Easy;

    // The upgrades that change zombie numbers, as the live catalogue reports them.
    struct Upgrades {
        bool allSpeed10 = false;
        bool infantrySpeed20 = false;
        bool airforceSpeed20 = false;
        bool damage20 = false;
        static Upgrades Live();
    };

    // `_currenLevel` is the 1-based level number; `_currentWave` is whatever the caller counts (see TheLevel).
    int GetHp(int _currenLevel, int _currentWave);  // difficulty of the live record
    int GetHp(int _currenLevel, int _currentWave, TheEnumManager::DIFFICUFT difficulty);
    float GetSpeed() const;
    float GetSpeed(TheEnumManager::DIFFICUFT difficulty, const Upgrades& upgrades) const;
    float GetDamage() const;
    float GetDamage(const Upgrades& upgrades) const;

    // The registered template, or none.
    const engine::Prefab* Prefab() const { return engine::World::FindPrefab(objPrefab); }

    // Resource path of a kind's record: "Zombies/zombie_1".
    static std::string ResourcePath(TheEnumManager::ZOMBIE kind);
    static std::unique_ptr<ZombieData> LoadResource(std::string_view resourcePath);
    // The checks of LoadResource on JSON already parsed; none (and a log line per problem) when malformed.
    static std::unique_ptr<ZombieData> FromJson(const nlohmann::json& json, const std::string& file);
};
