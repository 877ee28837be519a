#include "engine/platform/Platform.hpp"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include "engine/platform/Log.hpp"

#ifndef LASTLINE_VERSION
#define LASTLINE_VERSION "0.0.0"
#endif

namespace engine::Platform {

namespace {
std::atomic<bool> g_quit{false};
std::atomic<int> g_exitCode{0};
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnTerminationSignal(int signal) {
    // Only a flag: nothing else is safe inside a signal handler. The main loop looks at it every frame.
    g_signal = signal;
}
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

void Quit(int exitCode) {
    g_exitCode = exitCode;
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

void ShowErrorDialog(const std::string& title, const std::string& message) {
    if (Headless()) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        Log("Platform").warn("could not show the error dialog: {}", SDL_GetError());
}

int QuitExitCode() {
    return g_exitCode;
}

void ClearQuitRequest() {
    g_quit = false;
    g_exitCode = 0;
    g_signal = 0;
}

void InstallTerminationHandlers() {
    // SDL would turn these into an ordinary quit (status 0); the game saves and ends with 128 + the signal, as
    // a program stopped by a signal does, so a script can tell a stopped run from a finished one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int TerminationSignal() {
    return g_signal;
}

void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

}  // namespace engine::Platform
