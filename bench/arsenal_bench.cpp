// The arsenal at peak load, gun by gun, headless with the null renderer: the level's busiest frame (the real
// gameplay scene with its Graphics installed, 200 zombies and the boss, a rocket with its smoke and a thrown
// grenade in the air; see support/PeakScene.hpp) with the soldier holding fire with one gun of the ten.
//   BM_ArsenalPeakFrame/<gun>   one frame. Counters: allocations per frame after warm-up, projectiles, damage
//                               numbers and effects alive at the end.
// The share of a 60 Hz frame is the median divided by 16.7 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "support/AllocationCounter.hpp"
#include "support/PeakScene.hpp"

namespace {

using W = TheEnumManager::WEAPON;

void BM_ArsenalPeakFrame(benchmark::State& state) {
    const W gun = static_cast<W>(state.range(0));
    state.SetLabel(std::string(TheEnumManager::ToName(gun)));
    bench_support::PeakScene scene({.gun = gun});
    scene.WarmUp();
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["projectiles"] = scene.Projectiles();
    state.counters["damage_numbers"] = scene.DamageNumbers();
    state.counters["effects"] = scene.Effects();
    if (!scene.playing()) state.SkipWithError("the level stopped playing");
}

}  // namespace

BENCHMARK(BM_ArsenalPeakFrame)
    ->DenseRange(0, TheEnumManager::Count<W>() - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
