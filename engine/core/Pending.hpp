// A result that background work fills in and a routine on the main thread waits for:
//
//   engine::HttpResponse answer = co_await engine::Http::Client().Send(request);
//
// The worker completes it once, from its own thread; the waiting routine sees it when the World next resumes
// routines, which is always a later frame than the one that started the work. So the code after a co_await
// runs in the routines step of the frame, on the main thread, like every other piece of game code, and the
// game never waits for the work itself.
//
// Dropping a Pending that has not completed (its routine was stopped, its object destroyed) tells the worker
// that nobody is listening any more, so it can give up the work early; the result, if it still comes, is
// dropped.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

template <class T>
class Pending;

// The producer's side: completes the Pending it was made with, once. Safe to call from any thread.
template <class T>
class Completer {
public:
    Completer() = default;
    void Complete(T value) {
        if (!_state || _state->done.load(std::memory_order_acquire)) return;
        _state->value = std::move(value);
        _state->done.store(true, std::memory_order_release);
    }
    // True once the consumer dropped its Pending without the result.
    bool Abandoned() const { return _state && _state->abandoned.load(std::memory_order_acquire); }
    bool Done() const { return _state && _state->done.load(std::memory_order_acquire); }

private:
    friend class Pending<T>;
    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> abandoned{false};
        T value{};
        std::function<void()> onAbandon;  // set by the producer before the Pending is handed out
    };
    explicit Completer(std::shared_ptr<State> s) : _state(std::move(s)) {}
    std::shared_ptr<State> _state;
};

template <class T>
class Pending {
public:
    using State = typename Completer<T>::State;

    // A new pair: the Pending for the consumer, `completer` for the producer. `onAbandon` (optional) runs on
    // the consumer's thread when the Pending is dropped before it completed.
    // (By value on purpose: it is moved into the state, which the performance check misses for a member of a
    // dependent type.)
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    static Pending Make(Completer<T>& completer, std::function<void()> onAbandon = {}) {
        auto s = std::make_shared<State>();
        s->onAbandon = std::move(onAbandon);
        completer = Completer<T>(s);
        return Pending(std::move(s));
    }
    // One that is complete already (a request refused before it started).
    static Pending Ready(T value) {
        Completer<T> c;
        Pending p = Make(c);
        c.Complete(std::move(value));
        return p;
    }

    Pending() = default;
    Pending(Pending&& o) noexcept : _state(std::move(o._state)) {}
    Pending& operator=(Pending&& o) noexcept {
        if (this != &o) {
            Drop();
            _state = std::move(o._state);
        }
        return *this;
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    ~Pending() { Drop(); }

    bool valid() const { return _state != nullptr; }
    bool ready() const { return _state && _state->done.load(std::memory_order_acquire); }
    // The result; only once ready() (tests and code that polls instead of awaiting).
    T& value() { return _state->value; }

    // Suspends the routine until the result is in; never resumes within the frame it suspended in.
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) {
            // A routine that suspends in a frame's Update is looked at again in the same frame's routines step;
            // the frame check keeps a result that is in already (a refused request) for the next one.
            h.promise().waitKind = WaitKind::Until;
            h.promise().until = [s = state, frame = Time::frameCount()] {
                return Time::frameCount() > frame && s->done.load(std::memory_order_acquire);
            };
        }
        T await_resume() { return std::move(state->value); }
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    explicit Pending(std::shared_ptr<State> s) : _state(std::move(s)) {}
    void Drop() {
        if (!_state) return;
        if (!_state->done.load(std::memory_order_acquire)) {
            _state->abandoned.store(true, std::memory_order_release);
            if (_state->onAbandon) _state->onAbandon();
        }
        _state.reset();
    }
    std::shared_ptr<State> _state;
};

}  // namespace engine
