/*
 * Fills a running level with a set number of zombies and, when called again during a benchmark,
 * brings back those that died or went too far left. FillPeakField has to run first: it prepares
 * the pool and fixes in g_mortal how Spawn treats health for later respawns too. The zombie
 * manager and the level must already have their instances.
 */
#include "PeakField.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"

namespace bench_support {

namespace {
// Whether the field's zombies die; fixed by FillPeakField for KeepFieldFull.
bool g_mortal = false;

// The health override follows Renew so that it has the last word on iHP before the zombie becomes
// active.
void Spawn(Zombie& z, engine::Vector2 at) {
    z.Init(at, false);
    ZombieHealth::Renew(z.HEALTH, &z);     // as the level does
    if (!g_mortal) z.HEALTH->iHP = 1e12f;  // they must live through the whole run
    z.gameObject().SetActive(true);
}
}  // namespace

std::vector<Zombie*> FillPeakField(int count, bool mortal) {
    g_mortal = mortal;
    TheZombieManager& zm = *TheZombieManager::Instance();
    const TheEnumManager::ZOMBIE kinds[] = {TheEnumManager::ZOMBIE::zombie_1,      TheEnumManager::ZOMBIE::zombie_3,
                                            TheEnumManager::ZOMBIE::zombie_5,      TheEnumManager::ZOMBIE::dog,
                                            TheEnumManager::ZOMBIE::spider_yellow, TheEnumManager::ZOMBIE::ruoi,
                                            TheEnumManager::ZOMBIE::muoi};
    std::vector<ZombieData*> used;
    // Only kinds the pool cannot supply yet are passed to InitPool.
    for (auto k : kinds)
        if (!zm.GetZombieInPool(k)) used.push_back(zm.GetZombie(k));
    zm.InitPool(used);
    zm.iTotalZombieInWave = 1 << 20;  // the wave never counts as cleared
    TheLevel::Instance()->iCurrentWave = 9;
    std::vector<Zombie*> alive;
    for (int i = 0; i < count; ++i) {
        // The kinds take turns: a count of 10 gives the first three kinds two zombies each and the
        // other four one.
        Zombie* z = zm.GetZombieInPool(kinds[i % 7]);
        Spawn(*z, {engine::Random::Range(-1.0f, 9.5f), engine::Random::Range(-4.7f, 2.3f)});
        alive.push_back(z);
    }
    return alive;
}

void KeepFieldFull(const std::vector<Zombie*>& alive, const Zombie* except) {
    for (Zombie* z : alive) {
        if (z == except) continue;
        if (!z->ALIVE || !z->gameObject().activeSelf()) {
            Spawn(*z, {9.3f, engine::Random::Range(-4.7f, 2.3f)});
            continue;
        }
        // A living zombie is only moved, keeping its height and its health.
        if (z->vCurrentPos.x < -1.5f) {
            z->transform().SetPosition({9, z->vCurrentPos.y, 0});
            z->SetStatus(TheEnumManager::ZOMBIE_STATUS::moving);
        }
    }
}

}  // namespace bench_support
