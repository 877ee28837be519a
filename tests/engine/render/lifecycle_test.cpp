// The hand-over of system events from another thread to the main thread, and the display's own keys and
// window events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/Display.hpp"
#include "engine/platform/Lifecycle.hpp"

namespace {

using engine::LifecycleEvent;
using engine::LifecycleHandshake;
using namespace std::chrono_literals;

TEST(LifecycleHandshake, AnotherThreadWaitsUntilTheMainThreadHasHandledTheEvent) {
    std::thread::id ranOn;
    std::atomic<bool> saved{false};
    LifecycleHandshake h([&](LifecycleEvent e) {
        EXPECT_EQ(e, LifecycleEvent::WillEnterBackground);
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(20ms);  // a save takes a while
        saved = true;
    });
    std::atomic<bool> returned{false}, savedWhenReturned{false}, ok{false};
    std::thread system([&] {
        ok = h.Deliver(LifecycleEvent::WillEnterBackground, 5000ms);
        savedWhenReturned = saved.load();
        returned = true;
    });
    // The main loop's frame sleep wakes for the request and serves it.
    auto start = std::chrono::steady_clock::now();
    while (!returned && std::chrono::steady_clock::now() - start < 5s)
        h.SleepFor(50ms);
    system.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(savedWhenReturned);  // the filter returned only after the save was done
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(LifecycleHandshake, OnTheMainThreadItRunsAtOnceAndAStuckMainThreadTimesOut) {
    int calls = 0;
    LifecycleHandshake h([&](LifecycleEvent) { ++calls; });
    EXPECT_TRUE(h.Deliver(LifecycleEvent::Quit));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.Service());  // nothing pending

    bool ok = true;
    std::thread system([&] { ok = h.Deliver(LifecycleEvent::WillEnterBackground, 50ms); });
    system.join();  // the main thread never looked
    EXPECT_FALSE(ok);
    EXPECT_TRUE(h.Service());  // the save still happens as soon as it does
    EXPECT_EQ(calls, 2);
}

class DisplayEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        engine::DisplayConfig c;
        c.width = 640;
        c.height = 360;
        ASSERT_TRUE(display.Open(c)) << SDL_GetError();
    }
    void Send(const SDL_Event& e) {
        display.HandleEvent(e, nullptr, [this](LifecycleEvent ev) { events.push_back(ev); });
    }
    static SDL_Event Key(SDL_Scancode sc, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    engine::Display display;
    std::vector<LifecycleEvent> events;
};

TEST_F(DisplayEvents, ShortcutsToggleFullscreenAndWindowEventsReachTheGame) {
    struct Case {
        SDL_Event event;
        bool fullscreenAfter;
    };
    const Case keys[] = {
        {Key(SDL_SCANCODE_F11), true},
        {Key(SDL_SCANCODE_RETURN, KMOD_LALT), false},
        {Key(SDL_SCANCODE_RETURN), false},  // Enter alone is the game's
        {Key(SDL_SCANCODE_F11), true},
    };
    for (const Case& c : keys) {
        Send(c.event);
        EXPECT_EQ(display.fullscreen(), c.fullscreenAfter);
    }
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    Send(quit);  // told once
    EXPECT_TRUE(display.quitRequested());
    EXPECT_EQ(events, (std::vector<LifecycleEvent>{LifecycleEvent::FocusLost, LifecycleEvent::FocusGained,
                                                   LifecycleEvent::Quit}));

    // A device reset recreates every texture (the sizes stay).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    engine::Texture* t = display.graphics().textures().CreateFromSurface(s, "test");
    SDL_FreeSurface(s);
    uint32_t gen = t->generation;
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    Send(reset);
    EXPECT_GT(t->generation, gen);
    EXPECT_EQ(t->width, 8);
}

TEST_F(DisplayEvents, TheLoopNeverRunsFasterThanTheTargetRate) {
    // A busy machine may make frames late, never early: 30 frames at 120 per second take at least 29/120 s,
    // and the measured steps add up to the time that passed.
    LifecycleHandshake h([](LifecycleEvent) {});
    auto start = std::chrono::steady_clock::now();
    float sum = 0;
    display.WaitForNextFrame(120, &h);  // the first call starts the clock
    for (int i = 0; i < 29; ++i)
        sum += display.WaitForNextFrame(120, &h);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsed, 29.0 / 120 - 1e-3);
    EXPECT_GE(sum, 29.0f / 120 - 1e-3f);
    EXPECT_LE(sum, elapsed + 1e-3);
}

}  // namespace
