#include "engine/platform/Display.hpp"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "engine/input/SdlInput.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

Display::~Display() {
    _graphics.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::Open(const DisplayConfig& config) {
    _config = config;
    if (config.headless) {
        std::unique_ptr<RenderBackend> backend;
        if (config.needPixels) backend = SdlRenderBackend::ForSurface(config.width, config.height);
        if (!backend)
            backend = std::make_unique<NullRenderBackend>(
                Vector2{static_cast<float>(config.width), static_cast<float>(config.height)});
        _graphics = std::make_unique<Graphics>(std::move(backend));
        return true;
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Switching to another window must not minimise a fullscreen game (and lose its frame).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log("Display").error("cannot start SDL's video: {}", SDL_GetError());
        return false;
    }
    _sdlVideo = true;
    // With no display to reach (a terminal over ssh, a shell without a desktop) SDL falls back to a driver that
    // draws into memory: the game would run on, "windowed", where nobody can see or quit it. That is only right
    // when someone asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool named = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (driver && !named && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        Log("Display").error(
            "cannot open a window: there is no display to show it on (SDL found only its '{}' "
            "driver); start the game from a desktop session, or add --headless to run it without "
            "a window",
            driver);
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!_window) {
        Log("Display").error("cannot open a {}x{} window: {}", config.width, config.height, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 320, 180);
    _fullscreen = config.fullscreen;

    // Vsync only holds the target rate when the display refreshes at it; on a 144 Hz screen it would run the
    // game (whose rules move some things per frame) too fast, so there the pacer sleeps instead.
    SDL_DisplayMode mode{};
    int refresh = SDL_GetWindowDisplayMode(_window, &mode) == 0 ? mode.refresh_rate : 0;
    bool wantVsync = !config.unpaced && refresh > 0 && std::abs(refresh - 60) <= 1;
    auto backend = SdlRenderBackend::ForWindow(_window, wantVsync);
    if (!backend) return false;
    _vsync = backend->vsync();
    _graphics = std::make_unique<Graphics>(std::move(backend));
    Log("Display").info("window {}x{}{}, display at {} Hz", config.width, config.height,
                        _fullscreen ? " (fullscreen)" : "", refresh);
    return true;
}

void Display::SetFullscreen(bool on) {
    if (!_window || on == _fullscreen) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log("Display").warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    _fullscreen = on;
    _graphics->OnResize();
}

void Display::PumpEvents(SdlInput* input, const std::function<void(LifecycleEvent)>& lifecycle) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, input, lifecycle);
}

void Display::HandleEvent(const SDL_Event& e, SdlInput* input, const std::function<void(LifecycleEvent)>& lifecycle) {
    auto tell = [&](LifecycleEvent ev) {
        if (lifecycle) lifecycle(ev);
    };
    switch (e.type) {
        case SDL_QUIT:
            if (!_quit) tell(LifecycleEvent::Quit);
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _graphics->OnResize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) tell(LifecycleEvent::FocusLost);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) tell(LifecycleEvent::FocusGained);
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            _graphics->textures().RecreateAll();
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                  (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
                return;  // the shortcut is the display's; the game never sees it
            }
            break;
        default:
            break;
    }
    if (input) input->HandleEvent(e);
}

float Display::WaitForNextFrame(int targetFps, LifecycleHandshake* handshake) {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    if (_last == clock::time_point{}) {
        _last = _next = now;
        return 1.0f / static_cast<float>(targetFps > 0 ? targetFps : 60);
    }
    // With vsync at the target rate, presenting already waited for the display.
    if (targetFps > 0 && !(_vsync && targetFps == 60)) {
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        _next += period;
        // More than a frame behind (a long load, a debugger stop): start counting again from now.
        if (now > _next + period) _next = now;
        // Sleep most of the wait, then give up the processor in small steps for the last millisecond, since a
        // sleep may overshoot by a scheduler tick.
        auto coarse = _next - std::chrono::milliseconds(1);
        if (coarse > now) {
            auto d = std::chrono::duration_cast<std::chrono::microseconds>(coarse - now);
            if (handshake)
                handshake->SleepFor(d);
            else
                std::this_thread::sleep_for(d);
        }
        while (clock::now() < _next)
            std::this_thread::yield();
        now = clock::now();
    }
    float dt = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return dt;
}

}  // namespace engine
