// Sections: command line · start-up · the main loop
#include "app/App.hpp"

#include <SDL.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Display.hpp"
#include "engine/platform/GameHooks.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawStream.hpp"

namespace lastline {

namespace {

constexpr const char* kEmptyScene = "Empty";

// ---------------------------------------------------------------------------
// command line

struct Options {
    engine::AppOptions app;
    bool window = false;
    std::string geometry;
    std::optional<uint64_t> seed;
    // For benchmarks of the windowed frame (bench/window/).
    bool unpaced = false;  // no vsync, no sleeping: each frame is 1/60 s of game time, as headless
    int drawFrom = 0;      // frames before this one are run but not drawn; 0: the default
    bool frameReport = false;
    std::string drawStream;
};

// "WxH", each side within what a window can be.
bool ParseGeometry(const std::string& text, int& w, int& h) {
    static const std::regex shape(R"(^([0-9]{1,5})[xX]([0-9]{1,5})$)");
    std::smatch m;
    if (!std::regex_match(text, m, shape)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

// Fills `o`; returns the exit code to stop with, or none to go on.
// A count of frames: digits only (the parser's own number check takes "1e3" and "0x10"), at least 1, and small
// enough for an int.
CLI::Validator PositiveCount(const char* expected) {
    return CLI::Validator(
        [expected](std::string& v) {
            static const std::regex count(R"(^[0-9]{1,9}$)");
            return std::regex_match(v, count) && std::stoi(v) >= 1 ? std::string() : std::string(expected);
        },
        "N");
}

std::optional<int> ParseCommandLine(int argc, char** argv, Options& o, const engine::GameHooks& game) {
    CLI::App cli{"Last Line: hold the wall against the zombie horde.", "lastline"};
    cli.set_version_flag("--version", "lastline " + engine::Platform::Version());
    auto* full = cli.add_flag("--fullscreen", o.app.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)")
                     ->group(engine::kOptionGroupWindow);
    cli.add_flag("--window", o.window, "Start in a window")->excludes(full)->group(engine::kOptionGroupWindow);
    cli.add_option("--geometry", o.geometry, "Window size (or picture size when headless), e.g. 1280x720")
        ->group(engine::kOptionGroupWindow)
        ->check(CLI::Validator(
            [](std::string& v) {
                int w, h;
                return ParseGeometry(v, w, h) ? std::string() : "expected WxH, each side 160..16384 (120 high)";
            },
            "WxH"));
    cli.add_flag("--headless", o.app.headless, "No window and no sound; fixed 1/60 s steps as fast as possible")
        ->group(engine::kOptionGroupRun);
    cli.add_option("--frames", o.app.frames, "Stop after N frames and exit 0")
        ->group(engine::kOptionGroupRun)
        ->check(PositiveCount("expected a number of frames, 1 or more"));
    cli.add_option("--screenshot", o.app.screenshot, "Write the last frame (see --frames) to FILE as PNG")
        ->group(engine::kOptionGroupRun);
    cli.add_option("--seed", o.seed, "Seed of the random source, for reproducible runs")
        ->group(engine::kOptionGroupRun)
        ->check(CLI::Validator(
            [](std::string& v) {
                static const std::regex number(R"(^[0-9]{1,19}$)");
                return std::regex_match(v, number) ? std::string() : "expected a whole number, 0 or more";
            },
            "N"));
    cli.add_option("--data-dir", o.app.dataDir, "Folder for saves, preferences and the log")
        ->group(engine::kOptionGroupRun);
    cli.add_flag("--verbose", o.app.verbose, "Log debug lines too")->group(engine::kOptionGroupRun);
    cli.add_flag("--unpaced", o.unpaced,
                 "Benchmarks: no vsync and no waiting, each frame 1/60 s of game time as headless runs have")
        ->group(engine::kOptionGroupRun);
    cli.add_option("--draw-from", o.drawFrom,
                   "Benchmarks: run the frames before N without drawing them (headless with --screenshot draws "
                   "only the captured frame unless this is given)")
        ->group(engine::kOptionGroupRun)
        ->check(PositiveCount("expected a frame number, 1 or more"));
    cli.add_flag("--frame-report", o.frameReport,
                 "Benchmarks: at the end, print the drawn frames' median and 90th percentile frame time, draws "
                 "and pixels covered")
        ->group(engine::kOptionGroupRun);
    cli.add_option("--draw-stream", o.drawStream,
                   "Benchmarks: write every draw of the drawn frames to FILE (replayed by bench's replay_draws)")
        ->group(engine::kOptionGroupRun);
    if (game.addOptions) game.addOptions(cli);
    // An empty value is what a script passes when its variable is unset ("--data-dir $DIR"). Taken as "not
    // given", it would quietly play on the player's own save or write no picture, so every option that takes a
    // value refuses one.
    for (CLI::Option* option : cli.get_options())
        if (option->get_items_expected_min() > 0)
            option->check(CLI::Validator(
                [](std::string& v) { return v.empty() ? std::string("expected a value, not an empty one") : ""; }, ""));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);  // prints what is wrong
        return 2;
    }
    // Checked here rather than with the parser's own exclusions, which would list --headless under each window
    // option in --help.
    if (o.app.headless && (o.app.fullscreen || o.window)) {
        std::fprintf(stderr,
                     "--headless excludes %s: a headless run opens no window\nRun with --help for more "
                     "information.\n",
                     o.window ? "--window" : "--fullscreen");
        return 2;
    }
    if (!o.geometry.empty()) ParseGeometry(o.geometry, o.app.width, o.app.height);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// start-up

// Empty when a file can be made in `dir`, else the system's reason. A folder the player named but the game
// cannot write would let a whole session play on and then lose it, each save failing only into the log. The
// test makes a file rather than asking for permissions: that also catches a read-only mount and holds for
// root, whom permission bits do not stop.
std::string WhyNotWritable(const std::string& dir) {
    std::string probe = engine::Paths::Join(dir, ".lastline-write-check-XXXXXX");
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

// The scene the app shows until the game registers its own: a camera over a dark field.
void BuildEmptyScene(engine::World& world) {
    auto* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<engine::Camera>();
    c->backgroundColor = engine::Color::FromHex("#16161d");
}

// What --frame-report prints: the drawn frames' times (RunFrame, the present included) and what they drew.
// bench/startup/replay_draws prints the same line for its replay of the stream.
void PrintFrameReport(std::vector<double> seconds, const engine::DrawStream& stream, engine::Vector2 screen) {
    if (seconds.empty()) {
        std::printf("frame report: no frame was drawn\n");
        return;
    }
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) { return seconds[static_cast<size_t>(q * static_cast<double>(seconds.size() - 1))]; };
    const double frames = static_cast<double>(stream.frames() > 0 ? stream.frames() : 1);
    const double pixels = stream.pixels() / frames;
    std::printf("frames %zu: median %.2f ms, 90th percentile %.2f ms; %.1f draws, %.3f Mpx (%.2f screens) a frame\n",
                seconds.size(), at(0.5) * 1e3, at(0.9) * 1e3, static_cast<double>(stream.draws()) / frames,
                pixels / 1e6, pixels / (static_cast<double>(screen.x) * screen.y));
    std::fflush(stdout);
}

}  // namespace

// ---------------------------------------------------------------------------
// the main loop

int RunLastLine(int argc, char** argv, const engine::GameHooks& game) {
    Options o;
    if (auto code = ParseCommandLine(argc, argv, o, game)) return *code;
    engine::AppOptions& app = o.app;
    if (!app.screenshot.empty() && app.frames == 0) app.frames = 1;

    if (!app.dataDir.empty()) {
        engine::Paths::SetDataDir(app.dataDir);
        std::error_code ec;
        if (!std::filesystem::is_directory(app.dataDir, ec)) {
            std::fprintf(stderr,
                         "--data-dir: cannot use '%s' as the data folder: it is not a folder and cannot be made "
                         "one; give a folder the game may write in\n",
                         app.dataDir.c_str());
            return 2;
        }
        if (std::string why = WhyNotWritable(app.dataDir); !why.empty()) {
            std::fprintf(stderr,
                         "--data-dir: cannot write in '%s' (%s): no progress would be saved; give a folder the "
                         "game may write in\n",
                         app.dataDir.c_str(), why.c_str());
            return 2;
        }
    }
    engine::InitLogging(engine::Paths::DataDir(), app.verbose);
    auto& log = engine::Log("App");
    if (app.dataDir.empty()) {
        // The per-user folder is not refused as a named one is: the player may only want a quick game. But a
        // session whose every save fails only into the log loses its progress without a word, so they are
        // told before it starts.
        std::error_code ec;
        std::string folder = std::filesystem::absolute(engine::Paths::DataDir(), ec).lexically_normal().string();
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (std::string why = WhyNotWritable(folder); !why.empty()) {
            log.error(
                "the data folder {} cannot be written ({}): nothing won in this session will be saved; "
                "make the folder writable, or start the game with --data-dir DIR",
                folder, why);
            if (!app.headless)
                engine::Platform::ShowErrorDialog(
                    "Last Line cannot save",
                    "The game cannot write in its data folder:\n\n" + folder + " (" + why +
                        ")\n\nYou can play, but nothing you win in this session will be saved. Make the folder "
                        "writable, or start the game with --data-dir and a folder of your own.");
        }
    }
    uint64_t seed =
        o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    log.info("Last Line {} starting{}, seed {}", engine::Platform::Version(), app.headless ? " headless" : "", seed);
    if (game.configure) {
        std::string problem = game.configure(app);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 2;
        }
    }

    // A headless run has no sound device either: SDL's dummy audio driver keeps the mixer quiet and working.
    if (app.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Platform::InstallTerminationHandlers();
    // The input source first: it sets the touch hints that SDL reads when video starts.
    auto sdlInput = std::make_unique<engine::SdlInput>();
    engine::SdlInput* input = sdlInput.get();
    engine::Input::SetSource(std::move(sdlInput));
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log.critical("cannot start SDL: {}", SDL_GetError());
        return 1;
    }

    int exitCode = 0;
    {
        engine::DisplayConfig dc;
        dc.headless = app.headless;
        dc.fullscreen = app.fullscreen && !o.window;
        dc.needPixels = !app.screenshot.empty();
        dc.unpaced = o.unpaced;
        dc.width = app.width > 0 ? app.width : (app.headless ? 1920 : 1280);
        dc.height = app.height > 0 ? app.height : (app.headless ? 1080 : 720);
        engine::Display display;
        if (!display.Open(dc)) {
            SDL_Quit();
            return 1;
        }

        engine::World world;
        display.graphics().Install(world);
        engine::World::RegisterScene(kEmptyScene, BuildEmptyScene);

        // Lifecycle events reach the game on this thread only; the filter hands over the ones that arrive
        // elsewhere and waits for the game's handler (a save) to finish.
        auto onLifecycle = [&](engine::LifecycleEvent e) {
            log.info("{}", engine::LifecycleEventName(e));
            if (game.onLifecycle) game.onLifecycle(e);
        };
        engine::LifecycleHandshake handshake(onLifecycle);
        engine::InstallLifecycleFilter(&handshake);
        world.hooks().pollInput = [&] {
            handshake.Service();
            display.PumpEvents(input, onLifecycle);
        };

        if (game.start) game.start(world);
        std::string first = game.firstScene ? game.firstScene() : std::string();
        if (first.empty() || !engine::World::IsSceneRegistered(first)) {
            if (!first.empty()) log.warn("the first scene '{}' is not registered; starting an empty one", first);
            first = kEmptyScene;
        }
        world.LoadSceneNow(first);

        // Which frames are drawn: in a window every one; headless none, or with a capture only the captured
        // one. What a frame shows never depends on the frames before it having been drawn, so the picture is
        // the same as when every frame is drawn, without the software renderer's cost for each of them.
        const int drawFrom = o.drawFrom > 0            ? o.drawFrom
                             : !app.headless           ? 1
                             : !app.screenshot.empty() ? app.frames
                                                       : std::numeric_limits<int>::max();
        engine::Graphics& graphics = display.graphics();
        std::unique_ptr<engine::DrawStream> stream;
        bool streamRefused = false;
        if (o.frameReport || !o.drawStream.empty()) {
            const engine::Vector2 out = graphics.screenSize();
            stream =
                std::make_unique<engine::DrawStream>(o.drawStream, static_cast<int>(out.x), static_cast<int>(out.y));
            if (!stream->ok()) {
                std::fprintf(stderr, "--draw-stream: cannot write '%s'\n", o.drawStream.c_str());
                streamRefused = true;
                exitCode = 1;
            }
            if (auto* sdl = dynamic_cast<engine::SdlRenderBackend*>(&graphics.backend())) sdl->RecordTo(stream.get());
        }
        std::vector<double> frameSeconds;

        const float headlessStep = 1.0f / 60.0f;
        for (int frame = 1; exitCode == 0; ++frame) {
            // A window gets sound; without a device (or headless) the null backend keeps the game silent and
            // working. The device opens once the first frame is on screen: opening it can take a tenth of a
            // second (a machine without a sound card waits for SDL's device watcher to stop), and what the
            // first frame started playing moves over to it.
            if (frame == 2 && !app.headless) engine::Audio::Init();
            if (frame == app.frames && !app.screenshot.empty()) graphics.CaptureNextFrame(app.screenshot);
            const bool drawn = frame >= drawFrom;
            graphics.SetDrawing(drawn);
            if (stream) stream->SetRecording(drawn);
            float dt = app.headless || o.unpaced
                           ? headlessStep
                           : display.WaitForNextFrame(engine::Time::targetFrameRate(), &handshake);
            const auto start = std::chrono::steady_clock::now();
            world.RunFrame(dt);
            if (drawn && stream)
                frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (const int signal = engine::Platform::TerminationSignal()) {
                log.warn("stopping on signal {} ({}); saving first", signal, strsignal(signal));
                exitCode = 128 + signal;
                break;
            }
            if (display.quitRequested() || engine::Platform::QuitRequested()) break;
            if (app.frames > 0 && frame >= app.frames) break;
        }
        if (stream) {
            if (auto* sdl = dynamic_cast<engine::SdlRenderBackend*>(&graphics.backend())) sdl->RecordTo(nullptr);
            // A stream that could not be opened stopped the run before its first frame: no report to give.
            if (!streamRefused) PrintFrameReport(frameSeconds, *stream, graphics.screenSize());
        }
        if (exitCode == 0) exitCode = engine::Platform::QuitExitCode();
        if (!app.screenshot.empty()) {
            auto result = display.graphics().captureResult();
            if (!result)  // the run ended (a level over, a quit) before the frame to capture
                log.error("no screenshot written to {}: the run ended before frame {}", app.screenshot, app.frames);
            if (!result || !*result)
                exitCode = 1;
            else
                log.info("screenshot written to {}", app.screenshot);
        }
        if (!display.quitRequested()) onLifecycle(engine::LifecycleEvent::Quit);
        engine::RemoveLifecycleFilter();
    }
    // The network after the World: its routines no longer wait for answers. Requests still out end at once; the
    // credential store finishes a write still queued (a token saved just before quitting).
    engine::Http::SetClient(nullptr);
    engine::Credentials::SetStore(nullptr);
    engine::Input::SetSource(nullptr);
    engine::Audio::Shutdown();
    engine::FlushLogs();
    SDL_Quit();
    return exitCode;
}

}  // namespace lastline
