/*
 * Holds the numbers of a zombie kind and turns them into the values used in play. HP, speed and
 * damage start from the loaded base values and are adjusted for difficulty, level and wave, or
 * equipped upgrades. The short overloads fetch the player's current record or upgrades and pass
 * them to the explicit ones, which do the arithmetic. Loading yields either a complete object or
 * null.
 */
#include "game/level/ZombieData.hpp"

#include "engine/platform/Json.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"

using DIFFICUFT = TheEnumManager::DIFFICUFT;
using KIND = TheEnumManager::KIND_OF_UPGRADE;

// Asks the services on each call, so a change of upgrades counts from the next value computed; a
// zombie already started keeps its speed.
ZombieData::Upgrades ZombieData::Upgrades::Live() {
    Upgrades u;
    u.allSpeed10 = Services().IsUpgradeEquipped(KIND::zombie_all_speed10);
    u.infantrySpeed20 = Services().IsUpgradeEquipped(KIND::zombie_infantry_speed20);
    u.airforceSpeed20 = Services().IsUpgradeEquipped(KIND::zombie_airforce_speed20);
    u.damage20 = Services().IsUpgradeEquipped(KIND::zombie_damage20);
    return u;
}

int ZombieData::GetHp(int _currenLevel, int _currentWave) {
    return GetHp(_currenLevel, _currentWave, ThePlayerData::DifficultyOf(Services().Record()));
}

int ZombieData::GetHp(int _currenLevel, int _currentWave, DIFFICUFT difficulty) {
    // A boss ignores level and wave: a base of 1000 gives 1000, 1500 or 2000 by difficulty.
    if (bIsBoss) {
        switch (difficulty) {
            case DIFFICUFT::easy:
                return iHpBase;
            case DIFFICUFT::normal:
                return static_cast<int>(static_cast<float>(iHpBase) * 1.5f);
            case DIFFICUFT::nightmare:
                return iHpBase * 2;
        }
    }
    // The chosen factors are stored in members, which is why this method is not const.
    switch (difficulty) {
        case DIFFICUFT::easy:
            fBienThien = BienThien_EASY;
            fDistanceBaseHp = fDistanceBaseHp_Easy;
            break;
        case DIFFICUFT::normal:
            fBienThien = BienThien_NORMAL;
            fDistanceBaseHp = fDistanceBaseHp_Normal;
            break;
        case DIFFICUFT::nightmare:
            fBienThien = BienThien_HARD;
            fDistanceBaseHp = fDistanceBaseHp_Nightmare;
            break;
    }
    // Every step in single precision, as the numbers were balanced that way; 8 × level is an integer first.
    const float waveGain = fBienThien * static_cast<float>(_currentWave);
    // With a wave factor of 2, wave 3, level 5, a base factor of 1.5 and base HP 20, the sum is 6
    // + 40 + 30 = 76. The final cast drops any fraction.
    const float levelGain = static_cast<float>(8 * _currenLevel);
    const float base = fDistanceBaseHp * static_cast<float>(iHpBase);
    const float hp = (waveGain + levelGain) + base;
    return static_cast<int>(hp);
}

float ZombieData::GetSpeed() const {
    return GetSpeed(ThePlayerData::DifficultyOf(Services().Record()), Upgrades::Live());
}

// The factors multiply: a walker of speed 2 on normal with both slowing upgrades gets 2 x 1.05 x
// 0.9 x 0.8 = 1.512.
float ZombieData::GetSpeed(DIFFICUFT difficulty, const Upgrades& upgrades) const {
    float s = fSpeed;
    switch (difficulty) {
        case DIFFICUFT::easy:
            s *= 0.9f;
            break;
        case DIFFICUFT::normal:
            s *= 1.05f;
            break;
        case DIFFICUFT::nightmare:
            s *= 1.1f;
            break;
    }
    if (upgrades.allSpeed10) s *= 0.9f;
    // Only the upgrade for the zombie's own branch counts, so a flyer is not slowed by the
    // infantry one.
    if (bIsFlying ? upgrades.airforceSpeed20 : upgrades.infantrySpeed20) s *= 0.8f;
    return s;
}

float ZombieData::GetDamage() const {
    return GetDamage(Upgrades::Live());
}

float ZombieData::GetDamage(const Upgrades& upgrades) const {
    return upgrades.damage20 ? fDamage * 0.8f : fDamage;
}

std::string ZombieData::ResourcePath(TheEnumManager::ZOMBIE kind) {
    // Carries no extension; LoadResource adds .json only to the name it hands to FromJson.
    return "Zombies/" + std::string(TheEnumManager::ToName(kind));
}

std::unique_ptr<ZombieData> ZombieData::LoadResource(std::string_view resourcePath) {
    std::optional<nlohmann::json> json = engine::LoadJsonAsset(resourcePath);
    if (!json) return nullptr;
    return FromJson(*json, std::string(resourcePath) + ".json");
}

// Reads all fields before checking the reader, then gives up the whole object if it is not ok, so
// no half-filled data gets out.
std::unique_ptr<ZombieData> ZombieData::FromJson(const nlohmann::json& json, const std::string& file) {
    auto d = std::make_unique<ZombieData>();
    engine::JsonReader r(json, file);
    r.Get("strName", d->strName, false);
    r.GetEnum("eZombie", d->eZombie, TheEnumManager::Table<TheEnumManager::ZOMBIE>());
    r.Get("bIsFlying", d->bIsFlying);
    r.Get("objPrefab", d->objPrefab);
    r.Get("bIsBoss", d->bIsBoss);
    r.Get("bCanShot", d->bCanShot, false);
    r.GetInRange("iHpBase", d->iHpBase, 1, 1000000);
    r.GetInRange("fSpeed", d->fSpeed, 0.0f, 50.0f);
    r.GetInRange("fDamage", d->fDamage, 0.0f, 100000.0f);
    // The lower bound keeps the interval of the zombie's repeating attack timer above zero.
    r.GetInRange("fReloadAttackTime", d->fReloadAttackTime, 0.05f, 60.0f);
    if (d->objPrefab.empty()) r.Fail("objPrefab", "empty");
    if (!r.ok()) return nullptr;
    return d;
}
