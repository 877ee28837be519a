// The arsenal at peak load, headless with the null renderer:
//   BM_ArsenalPeakFrame   one frame of the gameplay scene with 200 zombies alive (as the level's peak frame)
//                         and the soldier holding fire with the machine gun through the pointer, a rocket on
//                         its waypoints with its smoke, and a thrown support in flight, each sent again when
//                         it lands. Counters: bullets alive, smoke puffs alive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/ItemOfSupport.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/content/GameplayScene.hpp"
#include "game/content/PresentationContent.hpp"
#include "game/data/GunData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/LevelEnvironment.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace {

using PO = TheEnumManager::POOLING_OBJECT;
using W = TheEnumManager::WEAPON;

int CountActive(PO kind) {
    int n = 0;
    if (auto* pool = TheObjectPoolingManager::Instance()->GetObjectPooling(kind))
        for (auto& r : pool->LIST_POOL)
            n += r && r->activeSelf();
    return n;
}

void BM_ArsenalPeakFrame(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "lastline_arsenal_bench").string();
    std::filesystem::create_directories(dir);
    engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
    engine::Paths::SetDataDir(dir);
    engine::Prefs::Open(dir + "/prefs.json");
    auto input = std::make_unique<engine::ScriptedInput>();
    engine::ScriptedInput* pointer = input.get();
    engine::Input::SetSource(std::move(input));
    engine::Input::SetScreenSize(1920, 1080);
    engine::Random::InitState(7);
    engine::Time::SetTimeScale(1);
    auto world = std::make_unique<engine::World>();
    content::RegisterPresentationContent();
    content::RegisterGameplayContent();
    world->BeginBuild();
    content::BuildPersistentManagers(*world);
    world->EndBuild();
    world->RunFrame(1.0f / 60);

    // The machine gun alone in the bar, never running dry.
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    GunData* minigun = weapons->GetWeapon(W::m134);
    minigun->m_data->bIsInfiniteAmmo = true;
    weapons->LIST_EQUIPED_WEAPON = {minigun};
    TheDataManager::Instance()->thisPlayerData.iCurrentLevel = 44;
    world->LoadSceneNow("Gameplay");
    for (int i = 0; i < 30; ++i)
        world->RunFrame(1.0f / 60);

    // 200 zombies that live through the run, as in the level's peak frame.
    TheZombieManager& zm = *TheZombieManager::Instance();
    const TheEnumManager::ZOMBIE kinds[] = {TheEnumManager::ZOMBIE::zombie_1,      TheEnumManager::ZOMBIE::zombie_3,
                                            TheEnumManager::ZOMBIE::zombie_5,      TheEnumManager::ZOMBIE::dog,
                                            TheEnumManager::ZOMBIE::spider_yellow, TheEnumManager::ZOMBIE::ruoi,
                                            TheEnumManager::ZOMBIE::muoi};
    std::vector<ZombieData*> used;
    for (auto k : kinds)
        if (!zm.GetZombieInPool(k)) used.push_back(zm.GetZombie(k));
    zm.InitPool(used);
    zm.iTotalZombieInWave = 1 << 20;
    TheLevel::Instance()->iCurrentWave = 9;
    std::vector<Zombie*> alive;
    for (int i = 0; i < 200; ++i) {
        Zombie* z = zm.GetZombieInPool(kinds[i % 7]);
        z->Init({engine::Random::Range(-1.0f, 9.5f), engine::Random::Range(-4.7f, 2.3f)}, false);
        z->HEALTH = std::make_unique<ZombieHealth>(z);
        z->HEALTH->iHP = 1e12f;
        z->gameObject().SetActive(true);
        alive.push_back(z);
    }

    // The flyers' shots hit the home all run long: the line must outlast them.
    DefenseSystems& defense = Soldier::Instance()->DEFENSE_MANAGER;
    for (auto& unit : defense.LIST_DEFENSE)
        unit.fDefenseValue = 1e12f;
    defense.fTotalDefense = defense.GetCurrentDefense();

    // The level counts as started (its waves must not run out during the run): the start target goes.
    if (engine::GameObject* start = engine::FindObject("StartLevel")) start->SetActive(false);

    // Hold fire on the middle of the field through the pointer.
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 aim = cam->WorldToScreenPoint({4, -1, 0});
    pointer->Press({aim.x, aim.y});

    auto launchRocket = [] {
        engine::GameObject* r =
            TheObjectPoolingManager::Instance()->GetObjectPooling(PO::bullet_of_bazoka)->GetObject();
        r->GetComponent<BulletBazoka>()->Setup({{-4.8f, 1.9f}, {-2.6f, 3.1f}, {0.5f, 3.2f}, {6, -1}}, 2, 1);
        r->SetActive(true);
        return r;
    };
    auto throwItem = [] {
        engine::GameObject* it =
            TheObjectPoolingManager::Instance()->GetObjectPooling(PO::support_grenade)->GetObject();
        it->transform().SetPosition({-4.91f, 2.54f, 0});
        it->GetComponent<ItemOfSupport>()->SetMove({-4.91f, 2.54f}, {5, -2});
        it->SetActive(true);
        return it;
    };
    engine::GameObject* rocket = launchRocket();
    engine::GameObject* item = throwItem();
    auto frame = [&] {
        world->RunFrame(1.0f / 60);
        if (!rocket->activeSelf()) rocket = launchRocket();
        if (!item->activeSelf()) item = throwItem();
        for (Zombie* z : alive)
            if (z->vCurrentPos.x < -1.5f) {
                z->transform().SetPosition({9, z->vCurrentPos.y, 0});
                z->SetStatus(TheEnumManager::ZOMBIE_STATUS::moving);
            }
    };
    for (int i = 0; i < 120; ++i)
        frame();  // warm-up: the pools reach their working size
    for (auto _ : state)
        frame();
    state.counters["bullets"] = CountActive(PO::bullet);
    state.counters["smoke"] = CountActive(PO::smock_of_bazoka);
    state.counters["zombies"] = static_cast<double>(alive.size());
    state.counters["playing"] = MainCode_Gameplay::Instance()->eGameStatus == MainCode_Gameplay::GAME_STATUS::playing;

    pointer->Release();
    world.reset();
    engine::Input::SetSource(nullptr);
    LevelEnvironment::Reset();
}
BENCHMARK(BM_ArsenalPeakFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
