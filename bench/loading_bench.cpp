// What a level start and a scene change cost as the number of objects grows, headless:
//   BM_FillAndClearPools/N   N zombies made by the zombie pools' own CreateOne from the game's real templates
//                            (the kinds in turn, each with its rig of parts and item slots), parked inactive,
//                            then all removed by a scene change.
//   BM_OneBuildOfN/N         the same N zombies made inside one open build, as a scene builder makes what it
//                            holds, so the build has every object of them to wake at its end.
//   BM_ReparentJustMade/N    N objects made as roots beside the scene's others and each put under one parent
//                            at once, as a template's root is put under the object that asked for it.
//   BM_ReparentLastFirst/N   all N children of one parent moved to another, the last child first.
//   BM_ReparentFirstFirst/N  the same, the first child first (the order a loop over the children takes).
// Complexity is fitted over N: building and removing must stay linear in the objects however many roots the
// scene already has (a level's pools are hundreds of roots, each zombie a dozen parts or more). A move finds the
// object from the nearer end of its sibling list; what stays quadratic in BM_ReparentFirstFirst is only the
// shift of the siblings after the one taken out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "game/content/gameplay/GameplayScene.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/ZombieData.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

namespace {

struct PoolScene {
    std::unique_ptr<engine::World> world;
    std::vector<TheZombieManager::UnitZombie> kinds;

    PoolScene() {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Input::SetSource(std::make_unique<engine::ScriptedInput>());
        world = std::make_unique<engine::World>();
        content::RegisterGameplayContent();
        engine::World::RegisterScene("BenchEmpty", [](engine::World&) {});
        for (ZombieData* d : TheZombieManager::LoadCatalogue()) {
            if (!engine::World::FindPrefab(d->objPrefab)) continue;
            TheZombieManager::UnitZombie unit;
            unit._zombie = d->eZombie;
            unit.objPrefabZombie = d->objPrefab;
            kinds.push_back(unit);
        }
    }
    ~PoolScene() {
        world.reset();
        engine::Input::SetSource(nullptr);
    }
    void Fill(int n) {
        for (int i = 0; i < n; ++i)
            kinds[static_cast<size_t>(i) % kinds.size()].CreateOne();
    }
};

void Run(benchmark::State& state, bool oneBuild) {
    PoolScene scene;
    if (scene.kinds.empty()) {
        state.SkipWithError("no zombie templates");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    size_t objects = 0;
    for ([[maybe_unused]] auto _ : state) {
        scene.world->LoadSceneNow("BenchEmpty");
        if (oneBuild) scene.world->BeginBuild();
        scene.Fill(n);
        if (oneBuild) scene.world->EndBuild();
        objects = scene.world->objectCount();
        scene.world->LoadSceneNow("BenchEmpty");  // removes every one of them
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetComplexityN(n);
}

void BM_FillAndClearPools(benchmark::State& state) {
    Run(state, false);
}
void BM_OneBuildOfN(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_FillAndClearPools)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OneBuildOfN)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();

// Plain objects: what is measured is the hierarchy, not what the objects hold.
struct PlainWorld {
    PlainWorld() {
        engine::Input::SetSource(std::make_unique<engine::ScriptedInput>());
        world = std::make_unique<engine::World>();
    }
    ~PlainWorld() {
        world.reset();
        engine::Input::SetSource(nullptr);
    }
    std::unique_ptr<engine::World> world;
};

void BM_ReparentJustMade(benchmark::State& state) {
    PlainWorld plain;
    engine::World& world = *plain.world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("root");  // the scene's other roots, all searched past by a scan from the front
    for ([[maybe_unused]] auto _ : state) {
        engine::GameObject* parent = world.CreateObject("parent");
        for (int i = 0; i < n; ++i)
            world.CreateObject("part")->transform().SetParent(&parent->transform(), false);
        benchmark::DoNotOptimize(parent->transform().childCount());
        state.PauseTiming();
        world.Destroy(parent);
        world.RunFrame(0);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void Move(benchmark::State& state, bool lastFirst) {
    PlainWorld plain;
    engine::World& world = *plain.world;
    const int n = static_cast<int>(state.range(0));
    engine::Transform* from = &world.CreateObject("from")->transform();
    engine::Transform* to = &world.CreateObject("to")->transform();
    for (int i = 0; i < n; ++i)
        world.CreateObject("child", &from->gameObject());
    std::vector<engine::Transform*> order;
    for ([[maybe_unused]] auto _ : state) {
        order = from->children();
        if (lastFirst) std::reverse(order.begin(), order.end());
        for (engine::Transform* t : order)
            t->SetParent(to, false);
        std::swap(from, to);  // the next round moves them back
    }
    if (from->childCount() != n) state.SkipWithError("children were lost");
    state.SetComplexityN(n);
}
void BM_ReparentLastFirst(benchmark::State& state) {
    Move(state, true);
}
void BM_ReparentFirstFirst(benchmark::State& state) {
    Move(state, false);
}
BENCHMARK(BM_ReparentJustMade)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReparentLastFirst)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReparentFirstFirst)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    engine::Log("Level").set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
