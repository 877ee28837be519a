// The busiest frame of level play, headless with the null renderer: the real gameplay scene with its Graphics
// installed (animators, sprite, line and text preparation and UI submission all run; only the pixels are left
// out), 200 zombies alive (walkers, flyers, the frog boss), the soldier holding fire with the machine gun, a
// rocket with its smoke and a thrown grenade in the air, and the damage numbers, blood and explosions their hits
// make (see support/PeakScene.hpp).
//   BM_PeakFrame   one frame. Counters: allocations per frame after warm-up (every heap allocation of the
//                  process, counted by a replaced operator new; LASTLINE_ALLOC_TRACE=N prints where the first N
//                  come from), the means over the run (sampled every 30 frames) of projectiles in flight and of
//                  damage numbers and effects alive, and at the end the damage numbers, the zombies and the
//                  draw-list items submitted.
// Whole levels played by the bot are timed by bench/level_run_bench, on the real executable.
//
// Run:  build/default/bench/level_bench
// For instruction counts (steadier than time on a shared machine), fix the iterations and read PeakFrameOnce's
// inclusive cost from callgrind, divided by the iterations:
//   LASTLINE_BENCH_ITERATIONS=300 valgrind --tool=callgrind --callgrind-out-file=cg.out
//       build/default/bench/level_bench   (one command line; the fixed count also makes it one run)
//   callgrind_annotate --inclusive=yes cg.out | grep PeakFrameOnce
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/PeakScene.hpp"

namespace {

[[gnu::noinline]] void PeakFrameOnce(bench_support::PeakScene& scene) {
    scene.Frame();
}

void BM_PeakFrame(benchmark::State& state) {
    bench_support::PeakScene scene({});
    scene.Measure(state, PeakFrameOnce);
    state.counters["zombies"] = scene.zombies();
    state.counters["submitted"] = scene.Submitted();
}

// A fixed count (LASTLINE_BENCH_ITERATIONS) and one run for callgrind; otherwise enough frames and runs for a
// steady median.
const char* FixedIterations() {
    return std::getenv("LASTLINE_BENCH_ITERATIONS");
}

}  // namespace

BENCHMARK(BM_PeakFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FixedIterations() ? std::atoll(FixedIterations()) : 1200)
    ->Repetitions(FixedIterations() ? 1 : 5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
