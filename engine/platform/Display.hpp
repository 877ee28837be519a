// The window (or its absence), the renderer behind it, the platform's events and the frame pacing.
//   windowed  an SDL window, resizable, fullscreen on request or with F11 / Alt+Enter; SDL's accelerated
//             renderer, vsync when the display refreshes at the target rate, sleeping otherwise
//   headless  no window and no video driver: a null renderer, or SDL's software renderer into a surface when a
//             screenshot is wanted
// Owned by the app's main loop; there is one per run.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Lifecycle.hpp"
#include "engine/render/Graphics.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInput;

struct DisplayConfig {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;  // the window's size (windowed), or the picture's (headless)
    bool needPixels = false;         // headless: draw into a surface (screenshots)
    bool unpaced = false;            // windowed: never wait for the display (benchmarks)
    std::string title = "Last Line";
};

class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Creates the window (unless headless) and the Graphics; false (logged) when the video system or the
    // window cannot be had.
    bool Open(const DisplayConfig& config);
    Graphics& graphics() { return *_graphics; }
    bool headless() const { return _config.headless; }
    SDL_Window* window() const { return _window; }

    // Pumps the platform's events: feeds the input, resizes the picture, toggles fullscreen, recreates textures
    // after a device reset, reports focus changes and quit through `lifecycle` (on this thread).
    void PumpEvents(SdlInput* input, const std::function<void(LifecycleEvent)>& lifecycle);
    // One event, as PumpEvents handles it (tests feed synthetic events).
    void HandleEvent(const SDL_Event& e, SdlInput* input, const std::function<void(LifecycleEvent)>& lifecycle);
    bool quitRequested() const { return _quit; }

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool fullscreen() const { return _fullscreen; }

    // Whether presenting waits for the display (then the pacer only sleeps what vsync left over).
    bool vsync() const { return _vsync; }

    // Windowed: waits until the next frame is due at `targetFps` (holding the average rate; a frame that ran
    // late does not make the next ones hurry) and returns the real seconds since the previous frame. Sleeps
    // through `handshake` so a system event handed over from another thread is served at once.
    float WaitForNextFrame(int targetFps, LifecycleHandshake* handshake);

private:
    DisplayConfig _config;
    SDL_Window* _window = nullptr;
    std::unique_ptr<Graphics> _graphics;
    bool _fullscreen = false;
    bool _vsync = false;
    bool _quit = false;
    bool _sdlVideo = false;
    std::chrono::steady_clock::time_point _last{}, _next{};
};

}  // namespace engine
