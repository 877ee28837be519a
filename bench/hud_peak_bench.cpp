// The busiest frame of level play as a player reads it: the real peak scene of bench/level_bench (200 zombies,
// the machine gun holding fire, a rocket and a thrown support in the air, headless with the null renderer), with
// everything the HUD and the field add in a big wave on top: every zombie hurt, so every small HP bar shows;
// the damage numbers adding up under the hail; the reticle at the pointer; and a wave banner on screen.
//   BM_PeakFrameReadable   one frame. Counters as level_bench's, plus the bars and banners shown.
//
// Run:  build/default/bench/hud_peak_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "game/content/gameplay/FieldHints.hpp"
#include "game/level/Zombie.hpp"
#include "support/AllocationCounter.hpp"
#include "support/PeakScene.hpp"

namespace {

// Every zombie object of the scene (pooled, so the set is fixed once the field has been full for a while).
std::vector<Zombie*> AllZombies(engine::World& world) {
    std::vector<Zombie*> out;
    std::vector<engine::Transform*> stack(world.RootTransforms().begin(), world.RootTransforms().end());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (Zombie* z = t->gameObject().GetComponent<Zombie>()) out.push_back(z);
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return out;
}

engine::GameObject* Find(engine::World& world, const char* name) {
    std::vector<engine::Transform*> stack(world.RootTransforms().begin(), world.RootTransforms().end());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == name) return &t->gameObject();
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return nullptr;
}

// What a big wave keeps on screen: the bar of every zombie on the field, and the banner (shown again whenever
// it has run its course, as the next wave's would be).
struct Readable {
    std::vector<Zombie*> zombies;
    engine::GameObject* banner = nullptr;
    int bars = 0;
    void Keep() {
        bars = 0;
        for (Zombie* z : zombies) {
            if (!z->gameObject().activeInHierarchy() || !z->_objHpBar) continue;
            if (!z->_objHpBar->activeSelf()) z->_objHpBar->SetActive(true);
            ++bars;
        }
        if (banner && !banner->activeSelf()) banner->SetActive(true);
    }
};

[[gnu::noinline]] void PeakFrameOnce(bench_support::PeakScene& scene, Readable& readable) {
    readable.Keep();
    scene.Frame();
}

void BM_PeakFrameReadable(benchmark::State& state) {
    bench_support::PeakScene scene({});
    scene.WarmUp();
    Readable readable{AllZombies(scene.world()), Find(scene.world(), "objWaveBanner")};
    engine::GameObject* reticle = Find(scene.world(), "AimReticle");
    if (!readable.banner || !reticle) {
        state.SkipWithError("the HUD's banner or the reticle is missing");
        return;
    }
    for (int i = 0; i < 60; ++i)
        PeakFrameOnce(scene, readable);
    bench_support::TraceFromNow();
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        PeakFrameOnce(scene, readable);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    bench_support::StopTracing();
    state.counters["damage_numbers"] = scene.DamageNumbers();
    state.counters["zombies"] = scene.zombies();
    state.counters["hp_bars"] = readable.bars;
    state.counters["reticle"] = reticle->GetComponent<content::AimReticle>()->IsRingShown() ? 1 : 0;
    state.counters["submitted"] = scene.Submitted();
    if (!scene.playing()) state.SkipWithError("the level stopped playing");
}

long long Iterations() {
    const char* fixed = std::getenv("LASTLINE_BENCH_ITERATIONS");
    return fixed ? std::atoll(fixed) : 1200;
}

}  // namespace

BENCHMARK(BM_PeakFrameReadable)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(Iterations())
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
