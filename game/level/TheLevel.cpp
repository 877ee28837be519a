/*
 * Builds a level's waves from its configuration and spawns them over time. Awake picks the
 * configuration, Start turns it into zombie kinds, pools and waves, and each LoadWave call then
 * starts one run of ieLoadWave, which advances iCurrentWave while the game is being played and
 * spawns that wave or declares victory. The run shares iTotalZombieInWave with TheZombieManager:
 * it sets the count here, deaths lower it there, and reaching zero leads back to LoadWave. Start
 * relies on the instance and the configuration set in Awake.
 */
#include "game/level/TheLevel.hpp"

#include "engine/core/Resources.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/ItemsSystem.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"

using HAT = TheEnumManager::HAT_OF_ZOMBIE;
using WEAPON = TheEnumManager::WEAPON_OF_ZOMBIE;
using SHIELD = TheEnumManager::SHIELD_OF_ZOMBIE;

namespace {
// Zombies enter at this x, with a y drawn between the two lane limits below.
constexpr float kSpawnX = 10.0f;
constexpr float kLaneBottom = -4.7f;
constexpr float kLaneTop = 2.3f;
}  // namespace

void TheLevel::Awake() {
    TheEventManager::PostEvent_OnStartLevel();
    // Wave::Init finds the level through Instance(), so this has to happen before Start builds the
    // waves.
    RegisterInstanceIfNone(this);
    const std::string path = LevelData::ResourcePath(ThePlayerData::LevelNumberOf(Services().Record()));
    LEVEL_DATA = configOverride ? configOverride : engine::Resources::Load<LevelData>(path);
    if (!LEVEL_DATA) {
        engine::Log("Level").info("{} not found, playing {}", path, LevelData::kDefaultPath);
        LEVEL_DATA = engine::Resources::Load<LevelData>(LevelData::kDefaultPath);
    }
    if (!LEVEL_DATA) {
        // Without even the default there is nothing to play; an empty level is won as soon as it starts.
        engine::Log("Level").error("{} is missing", LevelData::kDefaultPath);
        // Static, because LEVEL_DATA is a plain pointer that is still used after Awake returns.
        static LevelData empty;
        LEVEL_DATA = &empty;
    }
    if (BACKGROUND_FRAME && !LEVEL_DATA->sprBackgroundFrame.empty())
        BACKGROUND_FRAME->SetSprite(LEVEL_DATA->sprBackgroundFrame);
    if (BACKGROUND && !LEVEL_DATA->sprBackground.empty()) BACKGROUND->SetSprite(LEVEL_DATA->sprBackground);
}

void TheLevel::Start() {
    TheZombieManager* zm = TheZombieManager::Instance();
    for (const LevelData::Zombie& entry : LEVEL_DATA->LIST_ZOMBIE_IN_LEVEL) {
        ZombieData* d = zm ? zm->GetZombie(entry.ZOMBIE) : nullptr;
        // Bosses stay out of the draw, since the boss comes separately from prefabBoss. A kind
        // listed twice is kept twice, which makes it twice as likely to be drawn as a kind listed
        // once.
        if (d && !d->bIsBoss) LIST_ZOMBIE_IN_LEVEL.push_back(d);
        if (zm && !d)
            engine::Log("Level").error("the level's kind {} has no zombie record; it is left out",
                                       TheEnumManager::ToName(entry.ZOMBIE));
    }
    if (zm) zm->InitPool(LIST_ZOMBIE_IN_LEVEL);
    for (int i = 0; i < LEVEL_DATA->iTotalWave; ++i) {
        Wave w;
        w.Init(i, LEVEL_DATA->iTotalWave);
        LIST_WAVE.push_back(std::move(w));
    }
    // The divisor of the progress bar: with 3 waves and a usable kind it is 20 + 40 + 60 = 120.
    // The boss is not part of it.
    iTotalZombie = GetTotalZombieInLevel();
    GetTotalZombieHPInThisLevel();
}

void TheLevel::OnDisable() {
    UnregisterInstance(this);
}

void TheLevel::Wave::Init(int _currentWave, int /*_maxWave*/) {
    TheLevel* level = TheLevel::Instance();
    if (!level || level->LIST_ZOMBIE_IN_LEVEL.empty()) return;  // no kind to draw from: authored data forbids it
    // Wave index 2 gets 3 groups, so 60 zombies. The kind is drawn once per group, and two groups
    // may share a kind.
    for (int g = 0; g < _currentWave + 1; ++g) {
        UnitWave unit;
        const int pick = engine::Random::Range(0, static_cast<int>(level->LIST_ZOMBIE_IN_LEVEL.size()));
        unit._ZombieData = level->LIST_ZOMBIE_IN_LEVEL[static_cast<size_t>(pick)];
        unit._ZombieDataConfig = level->LEVEL_DATA->GetZombie(unit._ZombieData->eZombie);
        unit.iNumber = 20;
        LIST_UNIT_WAVE.push_back(unit);
    }
}

int TheLevel::Wave::GetTotalZombie() const {
    int n = 0;
    for (const UnitWave& u : LIST_UNIT_WAVE)
        n += u.iNumber;
    return n;
}

int TheLevel::GetTotalZombieInLevel() const {
    int n = 0;
    for (const Wave& w : LIST_WAVE)
        n += w.GetTotalZombie();
    return n;
}

int TheLevel::GetTotalZombieHPInThisLevel() const {
    TheZombieManager* zm = TheZombieManager::Instance();
    const int level = ThePlayerData::LevelNumberOf(Services().Record());
    int total = 0;
    for (size_t w = 0; w < LIST_WAVE.size(); ++w) {
        for (const UnitWave& u : LIST_WAVE[w].LIST_UNIT_WAVE) {
            ZombieData* d = zm ? zm->GetZombie(u._ZombieData->eZombie) : u._ZombieData;
            // Wave numbers are one-based for GetHp, hence index 0 is passed as 1.
            if (d) total += u.iNumber * d->GetHp(level, static_cast<int>(w) + 1);
        }
    }
    engine::Log("Level").info("TOTAL ZOMBIE' HP IN THIS LEVEL: {}", total);
    return total;
}

void TheLevel::GetTotalZombieInThisLevel() const {
    engine::Log("Level").info("TOTAL ZOMBIE IN THIS LEVEL: {}", GetTotalZombieInLevel());
}

void TheLevel::LoadWave() {
    StartRoutine(ieLoadWave());
}

engine::Routine TheLevel::ieLoadWave() {
    co_await engine::Wait{2.0f};
    MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance();
    // Checked after the pause, because the game may have stopped being played during those two
    // seconds; the wave index then stays as it was.
    if (!gameplay || gameplay->eGameStatus != MainCode_Gameplay::GAME_STATUS::playing) co_return;
    iCurrentWave += 1;
    // The index starts at -1, so with 3 waves the first three runs play 0, 1 and 2, and the fourth
    // reaches 3 and wins without posting a new wave.
    if (iCurrentWave == LEVEL_DATA->iTotalWave) {
        gameplay->SetGameStartus(MainCode_Gameplay::GAME_STATUS::victory);
        co_return;
    }
    TheEventManager::PostEvent_OnStartNewWave();
    if (iCurrentWave < 0 || iCurrentWave >= static_cast<int>(LIST_WAVE.size())) co_return;
    const size_t waveIndex = static_cast<size_t>(iCurrentWave);
    TheZombieManager* zm = TheZombieManager::Instance();
    if (!zm) co_return;
    // The full wave is counted before its first spawn. Counting zombies as they appear would let a
    // quick kill bring the number to zero and start the next wave while this one is still
    // spawning.
    zm->iTotalZombieInWave = LIST_WAVE[waveIndex].GetTotalZombie();
    if (zm->iTotalZombieInWave <= 0) {
        // No kind of the level could be drawn (every record missing or a boss): the wave is empty, and only a
        // death would start the next one. It counts as cleared, so broken data never hangs the level.
        engine::Log("Level").error("wave {} has no zombie to spawn (no usable kind in the level); it counts as cleared",
                                   iCurrentWave + 1);
        LoadWave();
        co_return;
    }
    const bool lastWave = waveIndex + 1 == LIST_WAVE.size();
    // Indexing each time rather than holding references: nothing may resize the lists while the routine waits,
    // but an index keeps that from mattering.
    for (size_t g = 0; g < LIST_WAVE[waveIndex].LIST_UNIT_WAVE.size(); ++g) {
        co_await engine::Wait{_wait};
        // A copy, so the group stays valid across the waits in the loop below.
        const UnitWave unit = LIST_WAVE[waveIndex].LIST_UNIT_WAVE[g];
        for (int j = 0; j < unit.iNumber; ++j) {
            const float y = engine::Random::Range(kLaneBottom, kLaneTop);
            // The boss joins at the third zombie of a group in the last wave, and the flag keeps
            // later groups from bringing another.
            if (j == 2 && !LEVEL_DATA->prefabBoss.empty() && !IsBossComming && lastWave) {
                IsBossComming = true;
                // Raised before the boss is made, so that a failure can take it back through
                // CountSkippedSpawn: 60 becomes 61, then 60 again.
                zm->iTotalZombieInWave += 1;
                Zombie* boss = nullptr;
                if (const engine::Prefab* prefab = engine::World::FindPrefab(LEVEL_DATA->prefabBoss)) {
                    engine::GameObject* obj = engine::Instantiate(*prefab, {kSpawnX, y, 0});
                    boss = obj ? obj->GetComponent<Zombie>() : nullptr;
                    if (obj && !boss) engine::Destroy(obj);
                }
                if (boss) {
                    boss->Init({kSpawnX, y}, false);
                    ZombieHealth::Renew(boss->HEALTH, boss);
                    _boss = boss;
                } else {
                    engine::Log("Level").error(
                        "boss template '{}' is not registered or makes no zombie; the boss "
                        "counts as beaten",
                        LEVEL_DATA->prefabBoss);
                    zm->CountSkippedSpawn();
                }
            }
            _tempZombie = zm->GetZombieInPool(unit._ZombieData->eZombie);
            if (!_tempZombie) {
                // A kind without a working template: the spawn is skipped and counts as that zombie's death, or
                // the wave would wait for it for ever.
                zm->CountSkippedSpawn();
                continue;
            }
            const int r = engine::Random::Range(0, 100);
            _tempZombie->Init({kSpawnX, y}, static_cast<float>(r) <= LEVEL_DATA->iConfigSpecialStatus);
            LevelData::Zombie* cfg = unit._ZombieDataConfig;
            // The empty kinds are set as well, because a zombie reused from the pool may still
            // carry the items of its previous life.
            _tempZombie->ITEM_SYSTEM->SetItem(cfg && cfg->IsHat() ? cfg->eHat : HAT::NO_HAT);
            _tempZombie->ITEM_SYSTEM->SetItem(cfg && cfg->IsWeapon() ? cfg->eWeapon : WEAPON::NO_WEAPON);
            _tempZombie->ITEM_SYSTEM->SetItem(cfg && cfg->IsShield() ? cfg->eShield : SHIELD::NO_SHIELD);
            ZombieHealth::Renew(_tempZombie->HEALTH, _tempZombie);
            // Counts ordinary spawns that succeeded; 30 of 120 sets the bar to 0.25.
            iCountZombie += 1;
            if (MainCode_Gameplay* g = MainCode_Gameplay::Instance())
                g->m_ZombieWaveBar.UpdateBar(static_cast<float>(iCountZombie) / static_cast<float>(iTotalZombie));
            // Activated last, when position, items and health are already set for this life.
            _tempZombie->gameObject().SetActive(true);
            co_await engine::Wait{_wait};
        }
    }
}

// Other colliders carry no Zombie and pass without effect.
void TheLevel::OnTriggerEnter2D(engine::Collider2D& other) {
    if (Zombie* z = other.gameObject().GetComponent<Zombie>()) z->SetStatus(TheEnumManager::ZOMBIE_STATUS::attack);
}
