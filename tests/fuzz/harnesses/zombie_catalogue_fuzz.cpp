// Fuzzes the zombie catalogue records (assets/Zombies/<kind>.json): JSON text → ZombieData. A record the loader
// accepts must give every level, wave and difficulty a sane HP, speed and damage (no overflow into a negative or
// infinite number, which the float and integer sanitizers of this build also watch).
#include <cmath>

#include "engine/platform/Json.hpp"
#include "game/level/ZombieData.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto json = engine::ParseJson(fuzz::Text(data, size), "fuzz/zombie.json");
    if (!json) return 0;
    const auto zombie = ZombieData::FromJson(*json, "fuzz/zombie.json");
    if (!zombie) return 0;
    using D = TheEnumManager::DIFFICUFT;
    for (D difficulty : {D::easy, D::normal, D::nightmare}) {
        for (int level : {1, 15, 45})
            for (int wave : {0, 1, 10})
                if (zombie->GetHp(level, wave, difficulty) <= 0) fuzz::Broken("HP above 0");
        for (bool slowed : {false, true}) {
            ZombieData::Upgrades upgrades;
            upgrades.allSpeed10 = upgrades.infantrySpeed20 = upgrades.airforceSpeed20 = upgrades.damage20 = slowed;
            const float speed = zombie->GetSpeed(difficulty, upgrades);
            const float damage = zombie->GetDamage(upgrades);
            if (!std::isfinite(speed) || speed < 0) fuzz::Broken("a finite speed, 0 or more");
            if (!std::isfinite(damage) || damage < 0) fuzz::Broken("a finite damage, 0 or more");
        }
    }
    if (zombie->objPrefab.empty()) fuzz::Broken("a template name");
    return 0;
}
