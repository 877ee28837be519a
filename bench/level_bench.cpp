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
#include "game/data/ThePlayerData.hpp"
#include "game/level/LevelEnvironment.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

// Every heap allocation of the process goes through here, so the frame can count what it allocates. (GCC
// sees the malloc-backed operators inlined into code that pairs new with delete and warns; the pairing is
// right, both sides are ours.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Scene {
    ThePlayerData record;
    std::unique_ptr<engine::World> world;

    explicit Scene(int level) {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Input::SetSource(std::make_unique<engine::ScriptedInput>());
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1);
        world = std::make_unique<engine::World>();
        content::RegisterGameplayContent();
        LevelEnvironment::Reset();
        record.iCurrentLevel = level - 1;
        record.CURRENT_DIFFICUFT = TheEnumManager::DIFFICUFT::normal;
        LevelEnvironment::record = [this] { return &record; };
        LevelEnvironment::support = [](TheEnumManager::SUPPORT) { return LevelEnvironment::SupportNumbers{2, 0, 3}; };
        world->LoadSceneNow("Gameplay");
        world->RunFrame(1.0f / 60);
    }
    ~Scene() {
        world.reset();
        engine::Input::SetSource(nullptr);
        LevelEnvironment::Reset();
    }
};

void BM_PeakFrame(benchmark::State& state) {
    Scene scene(45);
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
    for (int i = 0; i < 199; ++i) {
        Zombie* z = zm.GetZombieInPool(kinds[i % 7]);
        z->Init({engine::Random::Range(-1.0f, 9.5f), engine::Random::Range(-4.7f, 2.3f)}, false);
        z->HEALTH = std::make_unique<ZombieHealth>(z);
        z->HEALTH->iHP = 1e12f;  // they must live through the whole run
        z->gameObject().SetActive(true);
        alive.push_back(z);
    }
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
        // Walkers that reached the wall go back to the right so the field stays full.
        for (Zombie* z : alive)
            if (z->vCurrentPos.x < -1.5f && z != boss) {
                z->transform().SetPosition({9, z->vCurrentPos.y, 0});
                z->SetStatus(TheEnumManager::ZOMBIE_STATUS::moving);
            }
    };
    for (int i = 0; i < 120; ++i)
        frame();  // warm-up: pools of damage numbers and blood reach their working size
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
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
