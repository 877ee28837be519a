/*
 * Carries lifecycle events from whichever thread SDL reports them on to the main thread, where the
 * game's handler runs. Filter calls Deliver, which posts the event under the mutex and sleeps on
 * the condition variable. The main thread picks it up in Service, either called directly or
 * through SleepFor, and wakes the waiter once the handler has returned. The main thread therefore
 * has to keep calling one of these two.
 */
#include "engine/platform/Lifecycle.hpp"

#include <SDL.h>

#include "engine/platform/Log.hpp"

namespace engine {

const char* LifecycleEventName(LifecycleEvent e) {
    switch (e) {
        case LifecycleEvent::FocusLost:
            return "focus lost";
        case LifecycleEvent::FocusGained:
            return "focus gained";
        case LifecycleEvent::WillEnterBackground:
            return "entering the background";
        case LifecycleEvent::DidEnterForeground:
            return "back in the foreground";
        case LifecycleEvent::Quit:
            return "quit";
    }
    return "?";
}

LifecycleHandshake::LifecycleHandshake(std::function<void(LifecycleEvent)> handler)
    : _handler(std::move(handler)), _main(std::this_thread::get_id()) {}

// Each of the two waits gets the full timeout, so a call from another thread can block for up to
// twice that long.
bool LifecycleHandshake::Deliver(LifecycleEvent e, std::chrono::milliseconds timeout) {
    if (onMainThread()) {
        if (_handler) _handler(e);
        return true;
    }
    std::unique_lock lock(_mutex);
    // One hand-over at a time: a second event from the system waits for the first to be served.
    _cv.wait_for(lock, timeout, [&] { return !_pending; });
    _pending = true;
    _event = e;
    // The ticket ties the wait to this event: if it is number 5, the wait ends once _served
    // reaches 5.
    uint64_t ticket = ++_requested;
    _cv.notify_all();
    bool done = _cv.wait_for(lock, timeout, [&] { return _served >= ticket; });
    if (!done) Log("App").warn("the main thread did not finish handling '{}' in time", LifecycleEventName(e));
    return done;
}

bool LifecycleHandshake::Service() {
    LifecycleEvent e;
    uint64_t ticket;
    {
        std::lock_guard lock(_mutex);
        if (!_pending) return false;
        e = _event;
        ticket = _requested;
    }
    if (_handler) _handler(e);  // outside the lock: the handler may take its time (a save)
    {
        // Cleared only after the handler has returned, so the waiting thread is not released while
        // a save is still running.
        std::lock_guard lock(_mutex);
        _pending = false;
        _served = ticket;
    }
    _cv.notify_all();
    return true;
}

void LifecycleHandshake::SleepFor(std::chrono::microseconds d) {
    // A fixed deadline keeps the total right across wake-ups: with 10 ms asked and an event served
    // from 4 to 5 ms, the next wait lasts 5 ms.
    auto until = std::chrono::steady_clock::now() + d;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _cv.wait_until(lock, until, [&] { return _pending; });
        }
        if (!Service() || std::chrono::steady_clock::now() >= until) return;
    }
}

namespace {
int SDLCALL Filter(void* user, SDL_Event* e) {
    auto* h = static_cast<LifecycleHandshake*>(user);
    switch (e->type) {
        case SDL_APP_WILLENTERBACKGROUND:
            h->Deliver(LifecycleEvent::WillEnterBackground);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            h->Deliver(LifecycleEvent::DidEnterForeground);
            break;
        case SDL_APP_TERMINATING:
            h->Deliver(LifecycleEvent::Quit);
            break;
        default:
            break;
    }
    return 1;
}
LifecycleHandshake* g_installed = nullptr;
}  // namespace

void InstallLifecycleFilter(LifecycleHandshake* handshake) {
    // Drops an earlier watch first, so at most one stays registered through here.
    RemoveLifecycleFilter();
    g_installed = handshake;
    SDL_AddEventWatch(Filter, handshake);
}

void RemoveLifecycleFilter() {
    if (!g_installed) return;
    // SDL matches a watch by callback and user pointer together, hence the remembered handshake.
    SDL_DelEventWatch(Filter, g_installed);
    g_installed = nullptr;
}

}  // namespace engine
