// The driver of one level. When created it loads the level's configuration; when the scene starts it builds
// every wave up front (wave i has i + 1 groups of 20 zombies of randomly drawn kinds) and fills the zombie
// pools. The wave routine then spawns one wave per run: the start target runs it first, the zombie manager
// again each time a wave is cleared, and the run after the last wave declares victory. Its object also
// carries the trigger area at the defense line, where walkers switch to attacking.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"
#include "game/level/LevelData.hpp"

namespace engine {
class SpriteRenderer;
}
class Zombie;
class ZombieData;

class TheLevel : public engine::Component, public engine::Singleton<TheLevel> {
public:
    struct UnitWave {
        LevelData::Zombie* _ZombieDataConfig = nullptr;
        ZombieData* _ZombieData = nullptr;
        int iNumber = 20;
    };
    struct Wave {
        std::vector<UnitWave> LIST_UNIT_WAVE;
        void Init(int _currentWave, int _maxWave);
        int GetTotalZombie() const;
        int GetTotalGroupZombie() const { return static_cast<int>(LIST_UNIT_WAVE.size()); }
    };

    LevelData* LEVEL_DATA = nullptr;
    engine::SpriteRenderer* BACKGROUND_FRAME = nullptr;  // set in the level template; may be absent
    engine::SpriteRenderer* BACKGROUND = nullptr;
    bool IsBossComming = false;
    int iCurrentWave = -1;
    std::vector<ZombieData*> LIST_ZOMBIE_IN_LEVEL;
    std::vector<Wave> LIST_WAVE;
    int iCountZombie = 0;
    int iTotalZombie = 0;
    float _wait = 0.1f;
    Zombie* _tempZombie = nullptr;

    void LoadWave();
    engine::Routine ieLoadWave();
    int GetTotalZombieInLevel() const;
    int GetTotalZombieHPInThisLevel() const;
    void GetTotalZombieInThisLevel() const;

    // The boss of the last wave, while it lives (tests, the auto-play bot).
    Zombie* boss() const { return _boss.get(); }

    // A configuration to play instead of the level's file (tests and the benchmark author their own levels).
    static inline LevelData* configOverride = nullptr;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Ref<Zombie> _boss;
};
