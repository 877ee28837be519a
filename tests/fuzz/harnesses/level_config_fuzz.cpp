// Fuzzes the level files (assets/Levels/Configs/Level_<n>.json): JSON text → LevelData. Whatever comes in, the
// loader must not crash, and a level it accepts must keep the promises the wave routine builds on.
#include "engine/platform/Json.hpp"
#include "game/level/LevelData.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto json = engine::ParseJson(fuzz::Text(data, size), "fuzz/Level.json");
    if (!json) return 0;
    const auto level = LevelData::FromJson(*json, "fuzz/Level.json");
    if (!level) return 0;
    if (level->iTotalWave < 0 || level->iTotalWave > 100) fuzz::Broken("iTotalWave within 0..100");
    if (level->LIST_ZOMBIE_IN_LEVEL.empty() || level->LIST_ZOMBIE_IN_LEVEL.size() > engine::kMaxJsonListLength)
        fuzz::Broken("between one and 4096 kinds");
    for (LevelData::Zombie& z : level->LIST_ZOMBIE_IN_LEVEL) {
        for (float chance : {z.fPercent_HasHat, z.fPercent_HasWeapon, z.fPercent_HasShield})
            if (!(chance >= 0 && chance <= 1)) fuzz::Broken("item chances within 0..1");
        z.IsHat();
        z.IsWeapon();
        z.IsShield();
        if (!level->GetZombie(z.ZOMBIE)) fuzz::Broken("every listed kind is found");
    }
    return 0;
}
