// The gameplay scene's zombie catalogue and pools. It holds one record per kind, keeps a pool of zombie
// objects per kind used by the running level (ten each at start, growing by one whenever all are alive), and
// counts the living zombies of the current wave: when the count falls to zero the level's wave routine runs
// again (the next wave, or victory).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/TheEnumManager.hpp"

class Zombie;
class ZombieData;

class TheZombieManager : public engine::Component, public engine::Singleton<TheZombieManager> {
public:
    struct UnitZombie {
        TheEnumManager::ZOMBIE _zombie = TheEnumManager::ZOMBIE::zombie_1;
        std::string objPrefabZombie;
        std::vector<Zombie*> LIST;
        int CountZombie = 10;

        void Init(TheZombieManager& manager);
        Zombie* CreateOne() const;
    };
    struct SpriteBullet {
        TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::zombie_1;
        std::string sprBulletSprite;  // sprite resource path
    };

    int iTotalZombieinGame = 0;
    std::vector<ZombieData*> LIST_ZOMBIE_IN_GAME;  // set in the scene
    int iTotalZombieInWave = 0;
    std::vector<UnitZombie> LIST_POOL_OF_ZOMBIE;
    std::vector<SpriteBullet> LIST_SPRITE_BULLET;  // set in the scene

    ZombieData* GetZombie(TheEnumManager::ZOMBIE _zombie) const;
    void InitPool(const std::vector<ZombieData*>& _listOfLevel);
    Zombie* GetZombieInPool(TheEnumManager::ZOMBIE _zombie);
    const SpriteBullet* GetSpriteBullet(TheEnumManager::ZOMBIE _zombie) const;

    void HandleZombieBorn(Zombie* _zombie);
    void HandleZombieDie(Zombie* _zombie);
    // A zombie of the wave that could not be made (its template or record is missing or broken) counts as dead
    // for the wave, without the gems and effects of a real death, so broken data never hangs a level.
    void CountSkippedSpawn();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The whole catalogue, loaded from assets/Zombies (the kinds whose record is missing are left out).
    static std::vector<ZombieData*> LoadCatalogue();
};
