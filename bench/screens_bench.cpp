// What a change to one of the screens around the levels costs, with every persistent manager of the game alive
// (data, scene and popup manager with every popup, sound, music) and the live game services:
//   BM_Build/<scene>          the scene built and woken (LoadSceneNow) over a scene of one camera, with the null
//                             renderer. Budget: 8 ms, half a 60 Hz frame. (Leaving a screen also saves the
//                             record; that is the save's cost, measured by data_save_bench.)
//   BM_FirstFrame/<scene>/<cache>
//                             the change and the first frame drawn after it (Start of every component, the
//                             Update pass, the pictures made, the frame rendered) through SDL's software renderer
//                             into a 1920x1080 surface:
//                               cold    a new Graphics and an empty picture cache on disk (a first start)
//                               disk    a new Graphics, the pictures on disk from an earlier run (a later start)
//                               memory  the same Graphics coming back to the screen (pictures in memory)
//   BM_Frame/<scene>          one frame of the screen once it has settled (its opening motions played), with the
//                             null renderer: everything the frame runs (the level map's turning light, its
//                             marks' beat, the canvases' layout). Budget: 2 % of a 16.7 ms frame, 0.33 ms.
//   BM_ArmoryScrollFrame      one frame of the armory, with the null renderer, while the mouse wheel scrolls its
//                             weapons list (a step a frame, down and back up). Budget: 2 % of a 16.7 ms frame.
// Scenes are named in kScenes; each one that is registered is measured. Run with
//   screens_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/content/levelselection/LevelSelectionScene.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/content/upgrade/UpgradeScene.hpp"
#include "game/content/weapon/WeaponScene.hpp"
#include "game/data/GameClock.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/MainCode_Weapon.hpp"

namespace {

constexpr const char* kScenes[] = {"LevelSelection", "Upgrade", "Weapon"};
constexpr const char* kBlank = "BenchBlank";

struct Folder {
    Folder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("lastline_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Empty() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
    }
    std::filesystem::path path;
};

// The game as the menu leaves it: every persistent manager awake, a player with 30 stars.
struct Game {
    Game(std::unique_ptr<engine::RenderBackend> backend, const Folder& data, const Folder& pictures) {
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Paths::SetDataDir(data.path.string());
        engine::Prefs::Open((data.path / "prefs.json").string());
        auto scripted = std::make_unique<engine::ScriptedInput>();
        input = scripted.get();
        engine::Input::SetSource(std::move(scripted));
        engine::Input::SetScreenSize(1920, 1080);
        world = std::make_unique<engine::World>();
        graphics = std::make_unique<engine::Graphics>(std::move(backend));
        graphics->textures().SetDiskCacheDir(pictures.path.string());
        graphics->OnResize();
        graphics->Install(*world);
        content::RegisterMenuContent();
        content::RegisterLevelSelectionContent();
        content::RegisterUpgradeContent();
        content::RegisterWeaponContent();
        engine::World::RegisterScene(kBlank, [](engine::World& w) {
            engine::GameObject* cam = w.CreateObject("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
        });
        world->BeginBuild();
        content::BuildPersistentManagers(*world);
        world->EndBuild();
        world->RunFrame(1.0f / 60);
        if (TheDataManager* d = TheDataManager::Instance()) {
            ThePlayerData& r = d->thisPlayerData;
            r.LIST_STAR.assign(10, 3);
            // Checked in today: the level map opens without the check-in popup.
            r.iCurrentDay = 3;
            const CalendarDate today = GameClock::Today();
            r.iCheckInDay = today.day;
            r.iCheckInMonth = today.month;
            r.iCheckInYear = today.year;
        }
    }
    ~Game() {
        world.reset();
        graphics.reset();
    }
    // The scene change and, with `frame`, the first frame after it; seconds of wall time.
    double Change(const char* scene, bool frame) {
        world->LoadSceneNow(kBlank);
        world->RunFrame(1.0f / 60);
        const auto t0 = std::chrono::steady_clock::now();
        world->LoadSceneNow(scene);
        if (frame) world->RunFrame(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count();
    }

    content::ScopedLiveServices live;
    engine::ScriptedInput* input = nullptr;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Graphics> graphics;
};

void BM_Build(benchmark::State& state, const char* scene) {
    Folder data, pictures;
    Game game(std::make_unique<engine::NullRenderBackend>(), data, pictures);
    for ([[maybe_unused]] auto _ : state)
        state.SetIterationTime(game.Change(scene, false));
}

void BM_Frame(benchmark::State& state, const char* scene) {
    Folder data, pictures;
    Game game(std::make_unique<engine::NullRenderBackend>(), data, pictures);
    game.Change(scene, true);
    for (int i = 0; i < 120; ++i)
        game.world->RunFrame(1.0f / 60);
    for ([[maybe_unused]] auto _ : state)
        game.world->RunFrame(1.0f / 60);
}

enum class Cache { cold, disk, memory };

void BM_FirstFrame(benchmark::State& state, const char* scene, Cache cache) {
    Folder data, pictures;
    auto software = [] { return engine::SdlRenderBackend::ForSurface(1920, 1080); };
    if (cache == Cache::memory) {
        Game game(software(), data, pictures);
        game.Change(scene, true);
        for ([[maybe_unused]] auto _ : state)
            state.SetIterationTime(game.Change(scene, true));
        return;
    }
    if (cache == Cache::disk) {
        Game fill(software(), data, pictures);
        fill.Change(scene, true);
    }
    for ([[maybe_unused]] auto _ : state) {
        if (cache == Cache::cold) pictures.Empty();
        Game game(software(), data, pictures);
        state.SetIterationTime(game.Change(scene, true));
    }
}

void BM_ArmoryScrollFrame(benchmark::State& state) {
    Folder data, pictures;
    Game game(std::make_unique<engine::NullRenderBackend>(), data, pictures);
    game.Change("Weapon", true);
    MainCode_Weapon* armory = MainCode_Weapon::Instance();
    engine::ScrollRect* scroll = armory ? armory->m_MainPanelWeapon.m_ScrollRect : nullptr;
    if (!scroll) {
        state.SkipWithError("no armory list");
        return;
    }
    // The pointer rests over the list; the wheel turns a step a frame, twenty down, then twenty back up.
    engine::RectTransform& view = engine::RectOf(scroll->gameObject());
    engine::Vector2 c[4];
    view.GetCanvasCorners(c);
    game.input->Move(view.canvas()->CanvasToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}));
    int frame = 0;
    float travelled = 0, last = scroll->verticalNormalizedPosition();
    for ([[maybe_unused]] auto _ : state) {
        game.input->Wheel((frame++ / 20) % 2 == 0 ? -1.0f : 1.0f);
        game.world->RunFrame(1.0f / 60);
        const float now = scroll->verticalNormalizedPosition();
        travelled += now > last ? now - last : last - now;
        last = now;
    }
    // That the list did move: the share of its length travelled per frame.
    state.counters["travel_per_frame"] = travelled / static_cast<float>(frame);
}
BENCHMARK(BM_ArmoryScrollFrame)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool g_registered = [] {
    for (const char* scene : kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_Build/") + scene).c_str(), BM_Build, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + scene).c_str(), BM_Frame, scene)
            ->Unit(benchmark::kMicrosecond);
        for (auto [cache, name] : {std::pair{Cache::cold, "cold"}, {Cache::disk, "disk"}, {Cache::memory, "memory"}})
            benchmark::RegisterBenchmark((std::string("BM_FirstFrame/") + scene + "/" + name).c_str(), BM_FirstFrame,
                                         scene, cache)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
