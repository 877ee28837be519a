// The arsenal at peak load, gun by gun, headless with the null renderer: the level's busiest frame (the real
// gameplay scene with its Graphics installed, 200 zombies and the boss, a rocket with its smoke and a thrown
// support in the air; see support/PeakScene.hpp) with the soldier holding fire with one gun of the ten.
//   BM_ArsenalPeakFrame/<gun>   one frame. Counters as the level's peak frame (see PeakScene::Measure).
// The share of a 60 Hz frame is the median divided by 16.7 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "support/PeakScene.hpp"

namespace {

using W = TheEnumManager::WEAPON;

void Frame(bench_support::PeakScene& scene) {
    scene.Frame();
}

void BM_ArsenalPeakFrame(benchmark::State& state) {
    const W gun = static_cast<W>(state.range(0));
    state.SetLabel(std::string(TheEnumManager::ToName(gun)));
    bench_support::PeakScene scene({.gun = gun});
    scene.Measure(state, Frame);
}

}  // namespace

BENCHMARK(BM_ArsenalPeakFrame)
    ->DenseRange(0, TheEnumManager::Count<W>() - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
