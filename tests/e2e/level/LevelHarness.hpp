// A stand-in for the player while the guns do not exist: it strikes the start target, then, every frame, posts
// one bullet impact at each zombie that has walked past x = 2 (once per zombie life, strong enough to kill an
// ordinary zombie; a boss is struck again every half second until it falls), and throws a freeze now and then,
// all through the event bus as the guns and supports will. Used by the end-to-end tests and the benchmark.
#pragma once

#include <unordered_set>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"

namespace level_testing {

class LevelHarness : public engine::Component {
public:
    int bulletDamage = 100000;
    float bossDamage = 250;
    float hitLine = 2.0f;
    float freezeEvery = 7.0f;  // seconds between freezes thrown at the lane; 0 = none
    int shots = 0, freezes = 0;

    void OnEnable() override { TheEventManager::OnZombieBorn.Subscribe(this, &LevelHarness::Born); }
    void OnDisable() override { TheEventManager::OnZombieBorn.Unsubscribe(this, &LevelHarness::Born); }

    void Update() override {
        if (engine::Time::deltaTime() <= 0) return;
        TheLevel* level = TheLevel::Instance();
        TheZombieManager* zm = TheZombieManager::Instance();
        if (!level || !zm) return;
        if (!_started) {
            _started = true;
            Shoot(TheEnumManager::WEAPON::colt_python,
                  {content::kStartTargetPosition.x, content::kStartTargetPosition.y}, 0.5f, 20);
        }
        _clock += engine::Time::deltaTime();
        _alive.clear();
        for (auto& unit : zm->LIST_POOL_OF_ZOMBIE)
            for (Zombie* z : unit.LIST)
                if (z->ALIVE) _alive.push_back(z);
        for (Zombie* z : _alive) {
            // Flyers shoot from wherever they hover, so they are struck as soon as they are on the field.
            if (z->IsFlying() ? !z->CheckZombieOnGameplay() : z->vCurrentPos.x > hitLine) continue;
            // One strike per life: a zombie struck stays in the set until it is born again (a pooled zombie keeps
            // its object and its HP record from life to life).
            if (!_struck.insert(z).second) continue;
            Shoot(TheEnumManager::WEAPON::m16, z->CenterPosition(), 0.05f, bulletDamage);
        }
        if (Zombie* boss = level->boss();
            boss && boss->ALIVE && boss->CheckZombieOnGameplay() && _clock - _lastBossShot >= 0.5f) {
            _lastBossShot = _clock;
            Shoot(TheEnumManager::WEAPON::m16, boss->CenterPosition(), 0.05f, static_cast<int>(bossDamage));
        }
        if (freezeEvery > 0 && _clock - _lastFreeze >= freezeEvery && !_alive.empty()) {
            _lastFreeze = _clock;
            ++freezes;
            TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT::freeze,
                                                          _alive.front()->CenterPosition());
        }
    }

private:
    void Born(Zombie* z) { _struck.erase(z); }
    void Shoot(TheEnumManager::WEAPON w, engine::Vector2 at, float range, int damage) {
        ++shots;
        TheEventManager::PostEvent_OnBulletCompleted(w, at, range, damage);
    }
    bool _started = false;
    float _clock = 0, _lastBossShot = -1, _lastFreeze = 0;
    std::vector<Zombie*> _alive;
    std::unordered_set<Zombie*> _struck;
};

}  // namespace level_testing
