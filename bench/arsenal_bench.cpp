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
#include "game/content/startup/LiveServices.hpp"
#include "game/data/GunData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"
#include "support/PeakField.hpp"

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
    content::ScopedLiveServices live;  // the real managers answer, as in the game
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
    std::vector<Zombie*> alive = bench_support::FillPeakField(200);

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
        bench_support::KeepFieldFull(alive);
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
}
BENCHMARK(BM_ArsenalPeakFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
