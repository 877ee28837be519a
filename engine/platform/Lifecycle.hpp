// The app's lifecycle events (focus lost, going to the background, quitting) and the hand-over that lets the
// game save when the system may deliver such an event on another thread.
//
// On Android SDL delivers SDL_APP_WILLENTERBACKGROUND through its event filter on the Java thread, and the
// process may be frozen or killed as soon as the filter returns. The filter must not touch game state from that
// thread, so it asks the main thread to run the game's handler and waits until that is done (or a timeout
// passes, so a stuck main thread cannot hang the system). When the filter happens to run on the main thread
// (desktop SDL calls it from the event pump) the handler runs at once, as waiting there would deadlock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

enum class LifecycleEvent { FocusLost, FocusGained, WillEnterBackground, DidEnterForeground, Quit };
const char* LifecycleEventName(LifecycleEvent e);

class LifecycleHandshake {
public:
    // `handler` runs on the main thread: the thread that constructs this object.
    explicit LifecycleHandshake(std::function<void(LifecycleEvent)> handler);

    // From any thread. On the main thread runs the handler at once; elsewhere hands the event to the main thread
    // and waits until the handler has finished there. False if the wait timed out.
    bool Deliver(LifecycleEvent e, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    // Main thread: runs a handed-over event, if any, and wakes its waiter. True if one ran.
    bool Service();

    // Main thread: sleeps up to `d`, but wakes early to serve a handed-over event (the frame pacer's sleep).
    void SleepFor(std::chrono::microseconds d);

    bool onMainThread() const { return std::this_thread::get_id() == _main; }

private:
    std::function<void(LifecycleEvent)> _handler;
    std::thread::id _main;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _pending = false;
    LifecycleEvent _event = LifecycleEvent::Quit;
    uint64_t _requested = 0, _served = 0;
};

// Installs an SDL event filter that forwards SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND and
// SDL_APP_TERMINATING to `handshake` (and lets every event through). Remove it before the handshake goes.
void InstallLifecycleFilter(LifecycleHandshake* handshake);
void RemoveLifecycleFilter();

}  // namespace engine
