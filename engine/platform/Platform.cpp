#include "engine/platform/Platform.hpp"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/platform/Log.hpp"

#ifndef LASTLINE_VERSION
#define LASTLINE_VERSION "0.0.0"
#endif

namespace engine::Platform {

namespace {
std::atomic<bool> g_quit{false};
std::mutex g_openerMutex;
std::function<bool(std::string_view)> g_opener;

std::string_view Scheme(std::string_view url) {
    size_t colon = url.find(':');
    return colon == std::string_view::npos ? std::string_view("(no scheme)") : url.substr(0, colon);
}

bool Headless() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}
}  // namespace

std::string Version() {
    return LASTLINE_VERSION;
}

bool OpenURL(std::string_view url) {
    std::function<bool(std::string_view)> opener;
    {
        std::lock_guard lock(g_openerMutex);
        opener = g_opener;
    }
    if (opener) return opener(url);
    if (Headless()) {
        Log("Platform").info("not opening a {} link without a display", Scheme(url));
        return false;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log("Platform").warn("opening a {} link failed: {}", Scheme(url), SDL_GetError());
        return false;
    }
    Log("Platform").info("opened a {} link", Scheme(url));
    return true;
}

void Quit() {
    g_quit = true;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

bool QuitRequested() {
    return g_quit;
}

void ClearQuitRequest() {
    g_quit = false;
}

void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

}  // namespace engine::Platform
