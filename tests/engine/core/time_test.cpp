/*
 * Checks how frame time turns into fixed steps, timers and routine waits. Step() feeds frames of a
 * chosen length and StepSeconds() a stretch of time, while Time's scale decides how much of it
 * counts as game time. Counter tallies engine and timer callbacks, and Waiter's routines log a
 * word after each wait, so the tests read progress from plain members. Other tests check that
 * stopping, deactivating or destroying ends routines and timers, while a scene load leaves a
 * persistent object's routine running.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.hpp"
#include "support/WorldFixture.hpp"

using engine::Routine;
using engine::Time;

class TimeAndRoutines : public testing_support::WorldTest {};

namespace {
// The engine calls FixedUpdate by itself. Tick runs only when a timer set through Invoke or
// InvokeRepeating calls it.
struct Counter : engine::Component {
    int fixed = 0, ticks = 0;
    void FixedUpdate() override { ++fixed; }
    void Tick() { ++ticks; }
};
}  // namespace

TEST_F(TimeAndRoutines, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    struct Case {
        float dt, scale;
        int frames, fixedSteps;
    };
    // Expected steps are frames x dt x scale / 0.02: four frames of 0.05 s make 0.2 s, so 10
    // steps, and 60 frames at half scale make 0.5 s, so 25. The capped frame gives 0.333 / 0.02 =
    // 16.65, so 16 whole steps.
    const Case cases[] = {
        {1.0f / 60, 1, 60, 50},  // 1 s at 0.02 s steps
        {0.02f, 1, 10, 10},     {0.05f, 1, 4, 10}, {1.0f / 60, 0.5f, 60, 25},
        {1.0f / 60, 0, 60, 0},  {1.0f, 1, 1, 16},  // a long frame is capped at 0.333 s
    };
    for (const Case& c : cases) {
        // Starts each case with a new world. Tearing down first matches the SetUp that GoogleTest
        // already ran, and its final TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        auto* k = world->CreateObject("k")->AddComponent<Counter>();
        Time::SetTimeScale(c.scale);
        Step(c.frames, c.dt);
        // One step of tolerance, since rounding in the summed frame times can push the last step
        // to either side of the end.
        EXPECT_NEAR(k->fixed, c.fixedSteps, 1) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST_F(TimeAndRoutines, DeltaTimeIsScaledAndCappedUnscaledIsNot) {
    Time::SetTimeScale(0.5f);
    Step(1, 1.0f);
    // The cap comes before the scale: a 1 s frame is first cut to the maximum and then halved.
    // Scaling first would give 0.5 s, cut to the full maximum.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaximumDeltaTime * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(TimeAndRoutines, TimersCountGameTimeRepeatAndCancel) {
    auto* k = world->CreateObject("k")->AddComponent<Counter>();
    k->Invoke(&Counter::Tick, 0.5f);
    EXPECT_TRUE(k->IsInvoking(&Counter::Tick));
    // 0.45 s falls short of the 0.5 s delay, and the next 0.1 s brings the total to 0.55 s.
    StepSeconds(0.45f);
    EXPECT_EQ(k->ticks, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(k->ticks, 1);
    // A one-shot timer is forgotten once it has fired.
    EXPECT_FALSE(k->IsInvoking(&Counter::Tick));

    k->InvokeRepeating(&Counter::Tick, 0.1f, 0.25f);
    StepSeconds(1.1f);  // fires at 0.1, 0.35, 0.6, 0.85, 1.1
    // One tick from the first timer plus five from this one. The fifth falls right on the end of
    // the stretch, hence the tolerance.
    EXPECT_NEAR(k->ticks, 6, 1);
    k->CancelInvoke(&Counter::Tick);
    // Read after the cancel, because the exact count may differ by one.
    int before = k->ticks;
    StepSeconds(1);
    EXPECT_EQ(k->ticks, before);

    Time::SetTimeScale(0);
    k->Invoke(&Counter::Tick, 0.1f);
    StepSeconds(1);
    EXPECT_EQ(k->ticks, before);  // frozen at time scale 0
}

TEST_F(TimeAndRoutines, TimersRunOnInactiveObjectsButNotDestroyedOnes) {
    auto* k = world->CreateObject("k")->AddComponent<Counter>();
    k->Invoke(&Counter::Tick, 0.1f);
    k->gameObject().SetActive(false);
    StepSeconds(0.2f);
    EXPECT_EQ(k->ticks, 1);
    auto* k2 = world->CreateObject("k2")->AddComponent<Counter>();
    int* ticks = &k2->ticks;
    int fired = 0;
    // This timer is known by a string and runs a lambda. It counts into a local of the test, which
    // can still be read after the component has been freed.
    k2->Invoke(
        "named", [&] { ++fired; }, 0.1f);
    engine::Destroy(&k2->gameObject());
    StepSeconds(0.2f);
    EXPECT_EQ(fired, 0);
    (void)ticks;
}

namespace {
// The log lives in the component, so it can be read only while the object exists.
struct Waiter : engine::Component {
    std::vector<std::string> log;
    // The duration is passed by value, so the coroutine frame keeps its own copy across the wait.
    Routine GameWait(float s) {
        log.push_back("start");
        co_await engine::Wait{s};
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await engine::WaitRealtime{s};
        log.push_back("real");
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await engine::NextFrame{};
            log.push_back("frame");
        }
    }
};
}  // namespace

TEST_F(TimeAndRoutines, GameWaitStandsStillAtScaleZeroRealtimeWaitDoesNot) {
    auto* w = world->CreateObject("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0);
    w->StartRoutine(w->GameWait(2));
    w->StartRoutine(w->RealWait(2));
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"}));  // runs to its first wait at once
    // Three real seconds pass and finish the 2 s realtime wait, while the game wait has not moved.
    StepSeconds(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real"}));
    Time::SetTimeScale(1);
    // The game wait still has its full 2 s to go: 1.9 s is not enough, and 0.2 s more is.
    StepSeconds(1.9f);
    EXPECT_EQ(w->log.size(), 2u);
    StepSeconds(0.2f);
    EXPECT_EQ(w->log.back(), "game");
}

TEST_F(TimeAndRoutines, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
    auto* w = world->CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Frames());
    Step();
    // Deactivation ends the routine for good. Activating the object again does not revive it, so
    // only the first of its three frames is logged.
    w->gameObject().SetActive(false);
    w->gameObject().SetActive(true);
    Step(5);
    EXPECT_EQ(w->log, (std::vector<std::string>{"frame"}));
    w->StartRoutine(w->GameWait(0.1f));
    engine::Destroy(&w->gameObject());
    // The routine is gone as soon as Destroy returns, before the object itself is removed.
    EXPECT_EQ(world->routineCount(), 0u);
    // No expectation follows: a routine resumed after its object was freed would crash here or be
    // reported by the asan build.
    Step(20);
}

TEST_F(TimeAndRoutines, ARoutineStoppedFromInsideItselfNeverResumesAndLaterOnesSurvive) {
    struct Burner : engine::Component {
        int ticks = 0;
        bool deathRan = false;
        Routine Burn() {
            for (;;) {
                ++ticks;
                if (ticks == 3) {
                    // The tick that kills: stop everything, then start the death sequence.
                    StopAllRoutines();
                    // Has to come after StopAllRoutines(), which would otherwise stop the death
                    // routine too.
                    StartRoutine(Death());
                }
                // On the third tick Burn has already been stopped, yet its body runs on to this
                // wait. It must suspend here and never be resumed.
                co_await engine::Wait{0.1f};
            }
        }
        Routine Death() {
            co_await engine::Wait{0.2f};
            deathRan = true;
        }
    };
    auto* b = world->CreateObject("b")->AddComponent<Burner>();
    b->StartRoutine(b->Burn());
    StepSeconds(1);
    // The ticks fall at about 0, 0.1 and 0.2 s and the death ends near 0.4 s. The rest of the
    // second would show a fourth tick.
    EXPECT_EQ(b->ticks, 3);
    EXPECT_TRUE(b->deathRan);
    EXPECT_EQ(world->routineCount(), 0u);
    // Also checks that the frame of the routine that stopped itself went back to the pool.
    EXPECT_EQ(engine::RoutineFramePool::LiveFrames(), 0u);
}

TEST_F(TimeAndRoutines, StopRoutineByHandle) {
    auto* w = world->CreateObject("w")->AddComponent<Waiter>();
    auto h = w->StartRoutine(w->Frames());
    // Stopped while waiting for its first frame, so nothing is ever logged.
    w->StopRoutine(h);
    Step(4);
    EXPECT_TRUE(w->log.empty());
}

TEST_F(TimeAndRoutines, PersistentRoutineSpansASceneLoad) {
    engine::World::RegisterScene("A", [](engine::World& wd) { wd.CreateObject("a"); });
    auto* w = world->CreateObject("keeper")->AddComponent<Waiter>();
    engine::DontDestroyOnLoad(&w->gameObject());
    w->StartRoutine(w->RealWait(0.5f));
    // The scene changes at the end of the next frame, well inside the 0.5 s wait.
    world->LoadScene("A");
    StepSeconds(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
}

// Waits and timers end on the frame where the elapsed frame times add up to the duration, even when single
// precision leaves a crumb of it over (0.1 s at 60 fps is six frames, not seven).
TEST_F(TimeAndRoutines, WaitsAndTimersEndOnTheFrameTheirDurationIsReached) {
    struct Case {
        float seconds, dt;
        int frame;
    };
    const Case cases[] = {
        {0.1f, 1.0f / 60, 6}, {0.5f, 1.0f / 60, 30}, {2.0f, 1.0f / 60, 120},
        {0.1f, 1.0f / 30, 3}, {0.3f, 0.1f, 3},       {0.05f, 1.0f / 60, 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        auto* w = world->CreateObject("w")->AddComponent<Waiter>();
        // Wait and timer sit on the same object and start before the same frame, so both must end
        // on the same one.
        auto* k = w->gameObject().AddComponent<Counter>();
        w->StartRoutine(w->GameWait(c.seconds));
        k->Invoke(&Counter::Tick, c.seconds);
        int waitFrame = 0, timerFrame = 0;
        // Runs two frames past the expected one, so a late end is reported with its frame number.
        // A result of 0 means it never ended.
        for (int f = 1; f <= c.frame + 2; ++f) {
            Step(1, c.dt);
            // back() always has an entry here, since GameWait logs "start" as soon as it is
            // started.
            if (!waitFrame && w->log.back() == "game") waitFrame = f;
            if (!timerFrame && k->ticks == 1) timerFrame = f;
        }
        EXPECT_EQ(waitFrame, c.frame) << c.seconds << " s at dt " << c.dt;
        EXPECT_EQ(timerFrame, c.frame) << c.seconds << " s at dt " << c.dt;
    }
}
