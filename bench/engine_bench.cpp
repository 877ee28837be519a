// The engine's hot paths next to the plain code they must stay close to, measured side by side in one run:
//   EventPost/300        posting one event to 300 handlers     vs  FunctionLoop/300: a vector<std::function>
//   WorldUpdate/2000     one World frame over 2000 components   vs  PlainUpdateLoop/2000: a loop over base pointers
//   RoutineStartResume   start a routine and run it to its end; the counter allocs/iter must read 0 after warm-up
//
// Run:  build/default/bench/engine_bench
// For instruction counts, fix the iterations (no calibration runs) and read each benchmark function's inclusive
// cost from callgrind, divided by the iterations:
//   LASTLINE_BENCH_ITERATIONS=2000 valgrind --tool=callgrind --callgrind-out-file=cg.out
//       build/default/bench/engine_bench --benchmark_filter='EventPost|FunctionLoop'   (one command line)
//   callgrind_annotate --inclusive=yes cg.out | grep -E 'PostOnce|CallAllOnce|WorldFrame|PlainPass'
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "game/core/TheEventManager.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using engine::Vector2;
using Weapon = TheEnumManager::WEAPON;

// A listener like a zombie's HitBullet: a little work that the optimiser may not drop. Not inlined, so both
// sides of the comparison pay for one real call into it and differ only in how they reach it.
struct Listener {
    float hp = 100;
    [[gnu::noinline]] void HitBullet(Weapon, Vector2 pos, float range, int damage) {
        if (pos.x * pos.x + pos.y * pos.y <= range * range) hp -= static_cast<float>(damage);
        benchmark::DoNotOptimize(hp);
    }
};

// The timed bodies are functions of their own so that callgrind can report each one's inclusive cost.
using HandlerList = std::vector<std::function<void(Weapon, Vector2, float, int)>>;
[[gnu::noinline]] void PostOnce() {
    TheEventManager::PostEvent_OnBulletCompleted(Weapon::ak47, {0.5f, 0.5f}, 1.0f, 1);
}
[[gnu::noinline]] void CallAllOnce(HandlerList& handlers) {
    for (auto& h : handlers)
        h(Weapon::ak47, {0.5f, 0.5f}, 1.0f, 1);
}
[[gnu::noinline]] void WorldFrame(engine::World& world) {
    world.RunFrame(0);
}
[[gnu::noinline]] void PlainPass(const std::vector<engine::Component*>& components) {
    for (engine::Component* c : components)
        c->Update();
}

void BM_EventPost(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    for (Listener& l : listeners)
        TheEventManager::OnBulletCompleted.Subscribe(&l, &Listener::HitBullet);
    for ([[maybe_unused]] auto _ : state)
        PostOnce();
    for (Listener& l : listeners)
        TheEventManager::OnBulletCompleted.Unsubscribe(&l, &Listener::HitBullet);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FunctionLoop(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    HandlerList handlers;
    for (Listener& l : listeners)
        handlers.emplace_back([&l](Weapon w, Vector2 p, float r, int d) { l.HitBullet(w, p, r, d); });
    for ([[maybe_unused]] auto _ : state)
        CallAllOnce(handlers);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A component with a little work in Update.
class Worker : public engine::Component {
public:
    void Update() override {
        _phase += 0.25f;
        benchmark::DoNotOptimize(_phase);
    }

private:
    float _phase = 0;
};

// 2000 active objects with one Worker each, awake and started. Frames of zero length: no fixed step runs, no
// engine module is hooked in (null renderer), so a frame is the Update pass plus the frame's fixed bookkeeping.
struct UpdateScene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::vector<engine::Component*> components;
    explicit UpdateScene(int count) {
        for (int i = 0; i < count; ++i)
            components.push_back(world->CreateObject("Worker")->AddComponent<Worker>());
        world->RunFrame(0);  // runs every Start
    }
};

void BM_WorldUpdate(benchmark::State& state) {
    UpdateScene scene(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state)
        WorldFrame(*scene.world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainUpdateLoop(benchmark::State& state) {
    UpdateScene scene(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state)
        PlainPass(scene.components);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Starts a routine that waits a frame, then a game-time moment, then ends; the frames run it to its end.
class Runner : public engine::Component {
public:
    engine::Routine Work() {
        ++steps;
        co_await engine::NextFrame{};
        ++steps;
        co_await engine::Wait{0.01f};
        ++steps;
    }
    int steps = 0;
};

void BM_RoutineStartResume(benchmark::State& state) {
    auto world = std::make_unique<engine::World>();
    Runner* runner = world->CreateObject("Runner")->AddComponent<Runner>();
    auto cycle = [&] {
        runner->StartRoutine(runner->Work());
        runner->StartRoutine(runner->Work());
        world->RunFrame(1.0f / 60.0f);
        world->RunFrame(1.0f / 60.0f);
        world->RunFrame(1.0f / 60.0f);
    };
    for (int i = 0; i < 16; ++i)
        cycle();  // warm-up: frame pool and the World's lists reach their sizes
    const long long before = bench_support::Allocations();
    for ([[maybe_unused]] auto _ : state)
        cycle();
    const long long allocations = bench_support::Allocations() - before;
    benchmark::DoNotOptimize(runner->steps);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["live_frames"] = static_cast<double>(engine::RoutineFramePool::LiveFrames());
    if (allocations != 0) state.SkipWithError("routines touched the heap after warm-up");
}

// With LASTLINE_BENCH_ITERATIONS set, every benchmark runs exactly that many iterations, once: the form to
// run under callgrind, where instruction counts per iteration are wanted, not times.
void FixIterations(benchmark::internal::Benchmark* b) {
    const char* env = std::getenv("LASTLINE_BENCH_ITERATIONS");
    const long iterations = env ? std::strtol(env, nullptr, 10) : 0;
    if (iterations > 0) b->Iterations(iterations);
}

}  // namespace

BENCHMARK(BM_EventPost)->Name("EventPost")->Arg(300)->Apply(FixIterations);
BENCHMARK(BM_FunctionLoop)->Name("FunctionLoop")->Arg(300)->Apply(FixIterations);
BENCHMARK(BM_WorldUpdate)->Name("WorldUpdate")->Arg(2000)->Apply(FixIterations);
BENCHMARK(BM_PlainUpdateLoop)->Name("PlainUpdateLoop")->Arg(2000)->Apply(FixIterations);
BENCHMARK(BM_RoutineStartResume)->Name("RoutineStartResume")->Apply(FixIterations);

BENCHMARK_MAIN();
