/*
 * Scales and turns an element from a clock that adds up unscaled frame time. PopIn runs once after
 * each enable or Play and then idles behind _finished, while Pulse repeats for as long as it is
 * updated.
 */
#include "game/screens/ScreenMotion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

float PopIn::Curve(float from, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Back ease-out: rises past 1 by about 10 % near the end, then settles.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    // With from = 0 and t = 0.5, u is -0.5 and e is 1 - 0.338 + 0.425 = 1.088, already past full
    // size.
    const float e = 1 + c3 * u * u * u + c1 * u * u;
    return from + (1 - from) * e;
}

void PopIn::Play(float from, float delay) {
    fFrom = from;
    fDelay = delay;
    _clock = 0;
    _finished = false;
    // Set at once, so the element waits out its delay at the starting scale and not at its old
    // one.
    transform().SetLocalScale({fFrom, fFrom, 1});
}

void PopIn::OnEnable() {
    _clock = 0;
    _finished = false;
    transform().SetLocalScale({fFrom, fFrom, 1});
}

void PopIn::Update() {
    if (_finished) return;
    _clock += engine::Time::unscaledDeltaTime();
    // Delay 0.2, duration 0.3 and a clock of 0.35 give t = 0.5. A zero duration gives 1, which
    // avoids the division and ends the pop.
    const float t = fDuration > 0 ? (_clock - fDelay) / fDuration : 1;
    if (t <= 0) return;
    const float s = t >= 1 ? 1.0f : Curve(fFrom, t);
    transform().SetLocalScale({s, s, 1});
    _finished = t >= 1;
}

void Pulse::Update() {
    _clock += engine::Time::unscaledDeltaTime();
    // Period 1.2 and a clock of 1.5 leave 0.3, so phase is 0.25, the sine peaks and the scale is
    // 1.06.
    const float phase = fPeriod > 0 ? std::fmod(_clock, fPeriod) / fPeriod : 0;
    const float s = 1 + fAmplitude * std::sin(phase * 2 * std::numbers::pi_v<float>);
    transform().SetLocalScale({s, s, 1});
    if (fSpin != 0) transform().SetLocalRotation(std::fmod(_clock * fSpin, 360.0f));
}
