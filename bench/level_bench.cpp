// The busiest frame of level play, headless with the null renderer: the real gameplay scene with its Graphics
// installed (animators, sprite, line and text preparation and UI submission all run; only the pixels are left
// out), 200 zombies alive (walkers, flyers, the frog boss), the soldier holding fire with the machine gun, a
// rocket with its smoke and a thrown grenade in the air, and the damage numbers, blood and explosions their hits
// make (see support/PeakScene.hpp).
//   BM_PeakFrame   one frame. Counters: allocations per frame after warm-up (every heap allocation of the
//                  process, counted by a replaced operator new), and what is alive at the end: projectiles,
//                  damage numbers, effects, zombies, draw-list items submitted.
// Whole levels played by the bot are timed by bench/level_run_bench, on the real executable.
//
// Run:  build/default/bench/level_bench
// For instruction counts (steadier than time on a shared machine), fix the iterations and read PeakFrameOnce's
// inclusive cost from callgrind, divided by the iterations:
//   LASTLINE_BENCH_ITERATIONS=300 valgrind --tool=callgrind --callgrind-out-file=cg.out
//       build/default/bench/level_bench --benchmark_repetitions=1   (one command line)
//   callgrind_annotate --inclusive=yes cg.out | grep PeakFrameOnce
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/AllocationCounter.hpp"
#include "support/PeakScene.hpp"

namespace {

[[gnu::noinline]] void PeakFrameOnce(bench_support::PeakScene& scene) {
    scene.Frame();
}

void BM_PeakFrame(benchmark::State& state) {
    bench_support::PeakScene scene({});
    scene.WarmUp();
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        PeakFrameOnce(scene);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["projectiles"] = scene.Projectiles();
    state.counters["damage_numbers"] = scene.DamageNumbers();
    state.counters["effects"] = scene.Effects();
    state.counters["zombies"] = scene.zombies();
    state.counters["submitted"] = scene.Submitted();
    if (!scene.playing()) state.SkipWithError("the level stopped playing");
}

// A fixed count (LASTLINE_BENCH_ITERATIONS) for callgrind; otherwise enough frames for a steady median.
long long Iterations() {
    const char* fixed = std::getenv("LASTLINE_BENCH_ITERATIONS");
    return fixed ? std::atoll(fixed) : 1200;
}

}  // namespace

BENCHMARK(BM_PeakFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(Iterations())
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
