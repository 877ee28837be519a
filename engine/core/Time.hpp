// The frame clock. The World writes it once per frame (and per fixed step); game code
// only reads it, except for the time scale, which only game code writes.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time, capped at maximumDeltaTime; inside a fixed step it is the fixed step.
    static float deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static double time() { return s_time; }  // scaled seconds since start
    static double unscaledTime() { return s_unscaledTime; }
    static double realtimeSinceStartup() { return s_unscaledTime; }
    static uint64_t frameCount() { return s_frameCount; }
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    static bool inFixedStep() { return s_inFixedStep; }

    static constexpr float kMaximumDeltaTime = 0.333f;
    // Waits and timers count down by subtracting each frame's delta in single precision, so 0.1 s at 60 fps
    // lands a hair above zero after six frames. Anything left below this is treated as elapsed, so a wait ends
    // on the frame a player would expect; it is far below any real frame time.
    static constexpr float kElapsedTolerance = 1e-4f;

private:
    friend class World;
    static void Reset();
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline float s_timeScale = 1;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline uint64_t s_frameCount = 0;
    static inline int s_targetFrameRate = 60;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
