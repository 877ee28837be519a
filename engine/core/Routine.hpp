// Resumable routines on C++20 coroutines. A component starts one with
// StartRoutine(MyRoutine()) where MyRoutine returns engine::Routine and suspends with
//   co_await engine::Wait{2.0f};          // game time: stands still at time scale 0
//   co_await engine::WaitRealtime{0.5f};  // unscaled time: runs on while paused
//   co_await engine::NextFrame{};
//   co_await engine::WaitUntil{[&] { return done; }};
// A routine runs synchronously up to its first suspension inside StartRoutine, then is
// resumed by the World once per frame after the timers. It belongs to the component
// that started it and ends when that object is deactivated or destroyed.
//
// Coroutine frames come from a size-class free list (RoutineFramePool), not the heap:
// GCC never elides these frames, and a busy level starts routines every frame.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

namespace RoutineFramePool {
void* Allocate(std::size_t bytes);
void Free(void* p, std::size_t bytes) noexcept;
// Frames handed out and not yet returned; for tests and benchmarks.
std::size_t LiveFrames();
}  // namespace RoutineFramePool

enum class WaitKind : uint8_t { NextFrame, GameTime, RealTime, Until };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        float remaining = 0;
        std::function<bool()> until;

        static void* operator new(std::size_t n) { return RoutineFramePool::Allocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { RoutineFramePool::Free(p, n); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }

private:
    Handle _h = nullptr;
};

struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::GameTime;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::RealTime;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitKind = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().waitKind = WaitKind::Until;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Names one started routine so that it can be stopped. Zero names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
