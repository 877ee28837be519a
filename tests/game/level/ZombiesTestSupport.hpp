// The zombies suite's fixture: the level suite's scene fixture, plus zombies started by hand where a test puts
// them, a spy on the impact events, and counts of the pooled effects in use.
#pragma once

#include <memory>
#include <vector>

#include "game/level/ItemsSystem.hpp"
#include "game/level/LevelTestSupport.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace zombies_testing {

// Hears what the shots and hits tell the rest of the game.
struct EventSpy {
    std::vector<float> attacks;  // OnZombieAttack damages
    std::vector<std::pair<TheEnumManager::ZOMBIE, engine::Vector2>> zombieBullets;
    std::vector<double> attackTimes;

    EventSpy() {
        TheEventManager::OnZombieAttack.Subscribe(this, &EventSpy::Attack);
        TheEventManager::OnZombieBulletCompleted.Subscribe(this, &EventSpy::ZombieBullet);
    }
    ~EventSpy() {
        TheEventManager::OnZombieAttack.Unsubscribe(this, &EventSpy::Attack);
        TheEventManager::OnZombieBulletCompleted.Unsubscribe(this, &EventSpy::ZombieBullet);
    }
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;
    void Attack(float d) {
        attacks.push_back(d);
        attackTimes.push_back(engine::Time::time());
    }
    void ZombieBullet(TheEnumManager::ZOMBIE z, engine::Vector2 p) { zombieBullets.emplace_back(z, p); }
};

class ZombiesTest : public level_testing::LevelTest {
protected:
    // A scene playing one kind (its pools filled), without starting any wave.
    void StartWith(TheEnumManager::ZOMBIE kind) {
        level = OneKind(1, kind);
        StartScene(&level);
        // Deaths count down the wave; a count that never reaches 0 keeps the level from sending a wave.
        TheZombieManager::Instance()->iTotalZombieInWave = 1000;
    }
    // A pooled zombie of a kind the level plays, started at `at` with the given items, as a wave spawns it.
    Zombie* Spawn(TheEnumManager::ZOMBIE kind, engine::Vector2 at,
                  TheEnumManager::HAT_OF_ZOMBIE hat = TheEnumManager::HAT_OF_ZOMBIE::NO_HAT,
                  TheEnumManager::SHIELD_OF_ZOMBIE shield = TheEnumManager::SHIELD_OF_ZOMBIE::NO_SHIELD,
                  TheEnumManager::WEAPON_OF_ZOMBIE weapon = TheEnumManager::WEAPON_OF_ZOMBIE::NO_WEAPON) {
        Zombie* z = TheZombieManager::Instance()->GetZombieInPool(kind);
        if (!z) return nullptr;
        Start(*z, at, hat, shield, weapon);
        return z;
    }
    // A boss made from its template, started at `at` as the last wave does.
    Zombie* SpawnBoss(TheEnumManager::ZOMBIE kind, engine::Vector2 at) {
        const engine::Prefab* p = engine::World::FindPrefab("Zombie_" + std::string(TheEnumManager::ToName(kind)));
        if (!p) return nullptr;
        engine::GameObject* obj = engine::Instantiate(*p, {at.x, at.y, 0});
        Zombie* z = obj ? obj->GetComponent<Zombie>() : nullptr;
        if (!z) return nullptr;
        z->Init(at, false);
        z->HEALTH = std::make_unique<ZombieHealth>(z);
        return z;
    }
    static void Start(Zombie& z, engine::Vector2 at, TheEnumManager::HAT_OF_ZOMBIE hat,
                      TheEnumManager::SHIELD_OF_ZOMBIE shield, TheEnumManager::WEAPON_OF_ZOMBIE weapon) {
        z.Init(at, false);
        z.ITEM_SYSTEM->SetItem(hat);
        z.ITEM_SYSTEM->SetItem(weapon);
        z.ITEM_SYSTEM->SetItem(shield);
        z.HEALTH = std::make_unique<ZombieHealth>(&z);
        z.gameObject().SetActive(true);
    }
    // Objects of a pooled kind in use now.
    static int InUse(TheEnumManager::POOLING_OBJECT kind) {
        TheObjectPoolingManager::PoolingObject* p = TheObjectPoolingManager::Instance()->GetObjectPooling(kind);
        if (!p) return -1;
        int n = 0;
        for (auto& slot : p->LIST_POOL)
            if (engine::GameObject* g = slot.get(); g && g->activeInHierarchy()) ++n;
        return n;
    }
    static std::vector<engine::GameObject*> ActiveOf(TheEnumManager::POOLING_OBJECT kind) {
        std::vector<engine::GameObject*> out;
        if (auto* p = TheObjectPoolingManager::Instance()->GetObjectPooling(kind))
            for (auto& slot : p->LIST_POOL)
                if (engine::GameObject* g = slot.get(); g && g->activeInHierarchy()) out.push_back(g);
        return out;
    }
    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    LevelData level;
};

}  // namespace zombies_testing
