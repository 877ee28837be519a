// What the renderer costs at the busiest moment of a level: 1500 sprites of mixed rotation and scale.
//   PrepareSprites   the engine's own CPU time per frame (culling, sorting, transforms), measured with the
//                    recording backend that only counts the draw calls it is given
//   EngineFrame      the same frame through SDL's real renderer (the software renderer into a 1920x1080
//                    surface, which is what this machine has)
//   DirectCopyEx     the same 1500 quads handed straight to SDL_RenderCopyEx with their tints, no engine
// The ratio EngineFrame / DirectCopyEx is the engine's overhead on a real frame. Run with
//   render_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and compare the medians.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {

constexpr int kSprites = 1500;

// A World with a camera and 1500 sprite renderers over a few textures, spread a little past the view so some
// are culled, with mixed rotation, scale, z and sorting order.
struct Scene {
    explicit Scene(std::unique_ptr<engine::RenderBackend> backend) {
        world = std::make_unique<engine::World>();
        graphics = std::make_unique<engine::Graphics>(std::move(backend));
        auto* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        const int sizes[] = {64, 96, 128, 80};
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sizes[i], sizes[i], 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90 + 40 * i, 160, 200 - 40 * i, 255));
            SDL_Rect inner{8, 8, sizes[i] - 16, sizes[i] - 16};
            SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 30, 30, 40, 128));
            engine::Texture* t = graphics->textures().CreateFromSurface(s, "bench");
            SDL_FreeSurface(s);
            engine::Sprite sp;
            sp.texture = t;
            sp.rect = {0, 0, float(sizes[i]), float(sizes[i])};
            sp.pivot = {float(sizes[i]) / 2.0f, float(sizes[i])};  // feet at the pivot, as characters are drawn
            sprites.push_back(sp);
        }
        engine::Random::InitState(7);
        for (int i = 0; i < kSprites; ++i) {
            auto* g = world->CreateObject("s");
            float y = engine::Random::Range(-6.0f, 6.0f);
            g->transform().SetPosition({engine::Random::Range(-11.0f, 11.0f), y, y});
            g->transform().SetRotation(engine::Random::Range(-180.0f, 180.0f));
            float sc = engine::Random::Range(0.5f, 1.5f);
            g->transform().SetLocalScale({i % 5 == 0 ? -sc : sc, sc, 1});
            auto* r = g->AddComponent<engine::SpriteRenderer>(&sprites[static_cast<size_t>(i) % sprites.size()]);
            r->sortingOrder = i % 4;
            r->color = {1, 1, 1, i % 7 == 0 ? 0.6f : 1.0f};
        }
    }
    ~Scene() {
        world.reset();
        graphics.reset();
    }
    std::vector<engine::Sprite> sprites;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Graphics> graphics;
};

void BM_PrepareSprites(benchmark::State& state) {
    auto* rec = new engine::RecordingBackend({1920, 1080});
    Scene scene{std::unique_ptr<engine::RenderBackend>(rec)};
    for ([[maybe_unused]] auto _ : state) {
        scene.graphics->RenderFrame();
        benchmark::DoNotOptimize(rec->quads);
    }
    state.counters["drawn"] = rec->quads;
    state.counters["culled"] = scene.graphics->lastFrame().culled;
}
BENCHMARK(BM_PrepareSprites)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// range(0): 0 = SDL's software renderer into a surface; 1 = the renderer SDL gives a (hidden) window, which is
// the accelerated one where the machine has it (under Xvfb, Mesa's OpenGL).
std::unique_ptr<engine::RenderBackend> RealBackend(benchmark::State& state, SDL_Window*& window) {
    window = nullptr;
    if (state.range(0) == 0) return engine::SdlRenderBackend::ForSurface(1920, 1080);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    return window ? engine::SdlRenderBackend::ForWindow(window, false) : nullptr;
}

void BM_EngineFrame(benchmark::State& state) {
    SDL_Window* window;
    auto backend = RealBackend(state, window);
    if (!backend) return state.SkipWithError("no renderer");
    state.SetLabel(state.range(0) == 0 ? "software surface" : "window renderer");
    {
        Scene scene{std::move(backend)};
        for ([[maybe_unused]] auto _ : state)
            scene.graphics->RenderFrame();
    }
    if (window) SDL_DestroyWindow(window);
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DirectCopyEx(benchmark::State& state) {
    // The quads of one engine frame, captured once, then drawn with SDL alone.
    std::vector<engine::ScreenQuad> quads;
    {
        auto* rec = new engine::RecordingBackend({1920, 1080}, /*keep=*/true);
        Scene capture{std::unique_ptr<engine::RenderBackend>(rec)};
        capture.graphics->RenderFrame();
        quads = rec->recorded;
    }
    SDL_Window* window;
    auto backend = RealBackend(state, window);
    if (!backend) return state.SkipWithError("no renderer");
    state.SetLabel(state.range(0) == 0 ? "software surface" : "window renderer");
    auto owned = std::make_unique<Scene>(std::move(backend));
    Scene& scene = *owned;
    // Re-point the captured quads at this scene's textures (same order of creation).
    std::vector<SDL_Texture*> natives;
    natives.reserve(scene.sprites.size());
    for (const auto& s : scene.sprites)
        natives.push_back(static_cast<SDL_Texture*>(s.texture->native));
    struct Call {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_FPoint center;
        SDL_RendererFlip flip;
        Uint8 r, g, b, a;
    };
    std::vector<Call> calls;
    for (const auto& q : quads) {
        size_t which = 0;
        for (size_t i = 0; i < 4; ++i)
            if (q.source.w == scene.sprites[i].rect.w) which = i;
        calls.push_back({natives[which],
                         {0, 0, int(q.source.w), int(q.source.h)},
                         {q.dest.x, q.dest.y, q.dest.w, q.dest.h},
                         q.angle,
                         {q.center.x, q.center.y},
                         SDL_RendererFlip((q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0)),
                         255,
                         255,
                         255,
                         Uint8(q.color.a * 255)});
    }
    SDL_Renderer* r = scene.graphics->backend().sdlRenderer();
    for ([[maybe_unused]] auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 26, 26, 31, 255);
        SDL_RenderFillRect(r, nullptr);
        for (const Call& c : calls) {
            SDL_SetTextureColorMod(c.tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.tex, c.a);
            SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, &c.center, c.flip);
        }
        SDL_RenderPresent(r);
    }
    state.counters["drawn"] = static_cast<double>(calls.size());
    owned.reset();  // the renderer goes before its window
    if (window) SDL_DestroyWindow(window);
}
BENCHMARK(BM_DirectCopyEx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
