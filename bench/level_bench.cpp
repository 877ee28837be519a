// Level play costs, headless with the null renderer:
//   BM_PeakFrame/N    one frame with 200 zombies alive (walkers, flyers, a boss) and N bullet impacts per frame
//                     broadcast to every zombie, with their damage numbers from the pool. N = 6 is the peak of
//                     play (60 projectiles in flight land over about ten frames; some 150-250 damage numbers
//                     alive); N = 60 is a stress case where every projectile lands in the same frame.
//                     Counters: allocations per frame after warm-up, damage numbers alive.
//   BM_TenWaveLevel   level 45 (ten waves, 1100 zombies and the boss) played by the harness to victory;
//                     counter: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "../tests/e2e/level/LevelHarness.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Random.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"
#include "support/AllocationCounter.hpp"
#include "support/PeakField.hpp"

namespace {

// The level alone: a record to play and the freeze's numbers; no popups, no sound.
struct LevelServices : QuietServices {
    ThePlayerData* record = nullptr;
    ThePlayerData* Record() override { return record; }
    SupportNumbers Support(TheEnumManager::SUPPORT) override { return {2, 0, 3}; }
};

struct Scene {
    ThePlayerData record;
    LevelServices services;
    std::unique_ptr<engine::World> world;

    explicit Scene(int level) {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Input::SetSource(std::make_unique<engine::ScriptedInput>());
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1);
        world = std::make_unique<engine::World>();
        content::RegisterGameplayContent();
        record.iCurrentLevel = level - 1;
        record.CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::normal;
        services.record = &record;
        InstallServices(&services);
        world->LoadSceneNow("Gameplay");
        world->RunFrame(1.0f / 60);
    }
    ~Scene() {
        world.reset();
        engine::Input::SetSource(nullptr);
        InstallServices(nullptr);
    }
};

void BM_PeakFrame(benchmark::State& state) {
    Scene scene(45);
    std::vector<Zombie*> alive = bench_support::FillPeakField(199);
    engine::GameObject* bossObj = engine::Instantiate(*engine::World::FindPrefab("Zombie_boss_frog"), {7, -1, 0});
    Zombie* boss = bossObj->GetComponent<Zombie>();
    boss->Init({7, -1}, false);
    boss->HEALTH = std::make_unique<ZombieHealth>(boss);
    boss->HEALTH->iHP = 1e12f;
    alive.push_back(boss);

    // Each impact lands on a zombie and hits it (and any other within its radius); all 200 test every one.
    const int impacts = static_cast<int>(state.range(0));
    auto frame = [&] {
        for (int i = 0; i < impacts; ++i) {
            Zombie* target = alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))];
            TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON::m16, target->CenterPosition(), 0.3f,
                                                         1);
        }
        scene.world->RunFrame(1.0f / 60);
        bench_support::KeepFieldFull(alive, boss);
    };
    for (int i = 0; i < 120; ++i)
        frame();  // warm-up: pools of damage numbers and blood reach their working size
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["zombies"] = static_cast<double>(alive.size());
    int numbers = 0;
    if (auto* pool = TheObjectPoolingManager::Instance()->GetObjectPooling(TheEnumManager::POOLING_OBJECT::text_blood))
        for (auto& r : pool->LIST_POOL)
            numbers += r && r->activeSelf();
    state.counters["damage_numbers"] = numbers;
}
BENCHMARK(BM_PeakFrame)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TenWaveLevel(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        Scene scene(45);
        scene.world->CreateObject("Harness")->AddComponent<level_testing::LevelHarness>();
        int frames = 0;
        const auto t0 = std::chrono::steady_clock::now();
        while (MainCode_Gameplay::Instance()->eGameStatus != MainCode_Gameplay::GAME_STATUS::victory &&
               frames < 60 * 60 * 60) {
            scene.world->RunFrame(1.0f / 60);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += frames / 60.0;
        if (MainCode_Gameplay::Instance()->eGameStatus != MainCode_Gameplay::GAME_STATUS::victory)
            state.SkipWithError("the level was not won");
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = simulated / wall;
}
BENCHMARK(BM_TenWaveLevel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
