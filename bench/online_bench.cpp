// What requests to the account service cost a frame while they are out. The game never waits on the network;
// this checks that waiting routines and the HTTP worker do not slow the frame either.
//   BM_MenuFrame/0        one whole frame of the real menu scene (the persistent managers with ApiManager, the
//                         popup canvas, the menu and its moving background), drawn by SDL's software renderer
//                         into a 1920x1080 surface (what this machine has), with the libcurl client installed and
//                         nothing sent
//   BM_MenuFrame/2        the same frame while two requests, the marketplace link of the manager's start and the
//                         armory's account request, wait on a local service that answers after 10 s
//   BM_MenuLogicFrame/N   the same two without drawing (the null renderer): only the game's own work, where a
//                         cost of waiting routines or of the HTTP worker would show most
// The target: /2 at most 1.05x /0, medians of
//   online_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// Counter: in_flight, the requests out at the end of the run (2, or the run is marked as an error).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include <unistd.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/CurlHttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Graphics.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/online/ApiManager.hpp"

namespace {

// Every endpoint answers 10 s after the request arrived, or at once when the service stops.
class SlowService {
public:
    SlowService() {
        auto slow = [this](const httplib::Request&, httplib::Response& a) {
            std::unique_lock lock(_mutex);
            _wake.wait_for(lock, std::chrono::seconds(10), [&] { return _stopping; });
            a.set_content(R"({"success":false})", "application/json");
        };
        _server.Get(R"(/api/v1/.*)", slow);
        _server.Post(R"(/api/v1/.*)", slow);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowService() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _server.stop();
        _thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/api/v1"; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
};

// Rasterized sprites kept for the whole run, so each benchmark's set-up does not rasterize the menu again.
const std::string& RasterCache() {
    static const std::string dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("lastline_online_bench_raster_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

struct MenuScene {
    std::filesystem::path data;
    std::unique_ptr<engine::Graphics> graphics;
    std::unique_ptr<engine::World> world;

    MenuScene(const std::string& serviceUrl, bool draw) {
        std::random_device rd;
        data = std::filesystem::temp_directory_path() / ("lastline_online_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(data);
        engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS);
        engine::Paths::SetDataDir(data.string());
        engine::Prefs::Open((data / "prefs.json").string());
        engine::Audio::UseNullBackend();
        engine::Input::SetSource(std::make_unique<engine::ScriptedInput>());
        engine::Input::SetScreenSize(1920, 1080);
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1);
        std::string problem;
        engine::Http::SetClient(engine::CurlHttpClient::Create({}, &problem));
        engine::Credentials::SetStore(std::make_unique<engine::MemoryCredentialStore>());
        ApiManager::GameApi::SetUrl(serviceUrl);
        if (!serviceUrl.empty()) {
            // A linked account, so the armory's account request goes out.
            engine::Prefs::SetString("Wallet", "acc-bench");
            engine::Credentials::Store().Save("Token", "tok-bench");
        }
        world = std::make_unique<engine::World>();
        if (draw) {
            graphics = std::make_unique<engine::Graphics>(engine::SdlRenderBackend::ForSurface(1920, 1080));
            graphics->textures().SetDiskCacheDir(RasterCache());
            graphics->OnResize();
            graphics->Install(*world);
        }
        content::RegisterMenuContent();
        world->LoadSceneNow("Menu");
        world->RunFrame(1.0f / 60);  // the managers start: the marketplace link goes out
        if (!serviceUrl.empty()) ApiManager::Instance()->getAccountInfo([](const AccountData&) {}, [] {});
        // The account request leaves once the store has answered; wait until both are out.
        for (int i = 0; i < 600 && engine::Http::Client().InFlight() < (serviceUrl.empty() ? 0u : 2u); ++i) {
            world->RunFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 180; ++i)
            world->RunFrame(1.0f / 60);  // the loading bar ends; the menu settles
    }
    ~MenuScene() {
        world.reset();  // its renderers go before the Graphics
        graphics.reset();
        engine::Http::SetClient(nullptr);
        engine::Credentials::SetStore(nullptr);
        ApiManager::GameApi::SetUrl("");
        engine::Input::SetSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void RunMenuFrames(benchmark::State& state, bool draw) {
    const size_t requests = static_cast<size_t>(state.range(0));
    SlowService service;
    MenuScene scene(requests ? service.url() : std::string(), draw);
    for ([[maybe_unused]] auto _ : state)
        scene.world->RunFrame(1.0f / 60);
    const size_t out = engine::Http::Client().InFlight();
    state.counters["in_flight"] = static_cast<double>(out);
    if (out != requests) state.SkipWithError("the requests were not out for the whole run");
}

void BM_MenuFrame(benchmark::State& state) {
    RunMenuFrames(state, true);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_MenuLogicFrame(benchmark::State& state) {
    RunMenuFrames(state, false);
}
BENCHMARK(BM_MenuLogicFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    engine::Log("Api").set_level(spdlog::level::warn);
    struct RemoveCache {
        ~RemoveCache() {
            std::error_code ec;
            std::filesystem::remove_all(RasterCache(), ec);
        }
    } removeCache;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
