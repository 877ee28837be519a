/*
 * Turns a level's JSON into a LevelData and answers which items a zombie wears. LoadResource reads
 * the asset and hands it to FromJson, which fills the fields and gives back either the object or,
 * once the reader has noted a problem, null. IsHat, IsWeapon and IsShield go through Roll, which
 * can draw anew on each call, so a caller that needs one steady answer per zombie must keep it.
 */
#include "game/level/LevelData.hpp"

#include "engine/platform/Json.hpp"
#include "engine/platform/Random.hpp"

// With a chance of 0.3, a roll of 0.25 gives the item and 0.31 does not. The two early returns
// leave _randomValue as the previous roll set it.
bool LevelData::Zombie::Roll(bool hasItem, float chance) {
    if (!hasItem) return false;
    if (chance == 1.0f) return true;
    _randomValue = engine::Random::Range(0.0f, 1.0f);
    return _randomValue <= chance;
}

bool LevelData::Zombie::IsHat() {
    return Roll(eHat != TheEnumManager::HAT_OF_ZOMBIE::NO_HAT, fPercent_HasHat);
}
bool LevelData::Zombie::IsWeapon() {
    return Roll(eWeapon != TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON, fPercent_HasWeapon);
}
bool LevelData::Zombie::IsShield() {
    return Roll(eShield != TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD, fPercent_HasShield);
}

// The pointer leads into the vector itself, so adding or removing entries can leave it dangling.
LevelData::Zombie* LevelData::GetZombie(TheEnumManager::ZOMBIE _zombie) {
    for (Zombie& z : LIST_ZOMBIE_IN_LEVEL)
        if (z.ZOMBIE == _zombie) return &z;
    return nullptr;
}

std::string LevelData::ResourcePath(int levelNumber) {
    return "Levels/Configs/Level_" + std::to_string(levelNumber);
}

std::unique_ptr<LevelData> LevelData::LoadResource(std::string_view resourcePath) {
    std::optional<nlohmann::json> json = engine::LoadJsonAsset(resourcePath);
    if (!json) return nullptr;
    return FromJson(*json, std::string(resourcePath) + ".json");
}

std::unique_ptr<LevelData> LevelData::FromJson(const nlohmann::json& json, const std::string& file) {
    auto d = std::make_unique<LevelData>();
    engine::JsonReader r(json, file);
    r.Get("sprBackgroundFrame", d->sprBackgroundFrame, false);
    r.Get("sprBackground", d->sprBackground, false);
    r.GetInRange("iTotalWave", d->iTotalWave, 0, 100);
    r.Get("prefabBoss", d->prefabBoss, false);
    r.GetInRange("iConfigSpecialStatus", d->iConfigSpecialStatus, -1000.0f, 1000.0f);
    for (engine::JsonReader& z : r.Array("LIST_ZOMBIE_IN_LEVEL")) {
        Zombie e;
        z.GetEnum("ZOMBIE", e.ZOMBIE, TheEnumManager::Table<TheEnumManager::ZOMBIE>());
        z.GetEnum("eHat", e.eHat, TheEnumManager::Table<TheEnumManager::HAT_OF_ZOMBIE>(), false);
        z.GetInRange("fPercent_HasHat", e.fPercent_HasHat, 0.0f, 1.0f, false);
        z.GetEnum("eWeapon", e.eWeapon, TheEnumManager::Table<TheEnumManager::WEAPON_OF_ZOMBIE>(), false);
        z.GetInRange("fPercent_HasWeapon", e.fPercent_HasWeapon, 0.0f, 1.0f, false);
        z.GetEnum("eShield", e.eShield, TheEnumManager::Table<TheEnumManager::SHIELD_OF_ZOMBIE>(), false);
        z.GetInRange("fPercent_HasShield", e.fPercent_HasShield, 0.0f, 1.0f, false);
        d->LIST_ZOMBIE_IN_LEVEL.push_back(e);
    }
    if (d->LIST_ZOMBIE_IN_LEVEL.empty()) r.Fail("LIST_ZOMBIE_IN_LEVEL", "no zombie kind");
    // The verdict comes after every field has been read, so one load can report several problems
    // instead of stopping at the first.
    if (!r.ok()) return nullptr;
    return d;
}
