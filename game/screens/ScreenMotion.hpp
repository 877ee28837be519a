// Small motions the screens around the levels share, in real time so they play the same whatever the game's
// time scale: a pop-in (an element grows from nothing with a little overshoot, after a delay, e.g. staggered
// buttons as a screen opens, or again on a change), a gentle pulse, and a slow spin. They write only the
// transform of their own object, which nothing else of the screen moves.
#pragma once

#include "engine/core/Component.hpp"

class PopIn : public engine::Component {
public:
    float fDelay = 0;        // seconds before it starts growing
    float fDuration = 0.3f;  // seconds from nothing to full size
    float fFrom = 0;         // the scale it starts from (0: from nothing; 0.85: a small bump)

    // Plays the pop again from `from` (a change worth a glance).
    void Play(float from = 0.85f, float delay = 0);
    bool finished() const { return _finished; }

    void OnEnable() override;
    void Update() override;

    // The scale at `t` of the pop's duration (0…1): an ease-out with a small overshoot that ends at exactly 1.
    static float Curve(float from, float t);

private:
    float _clock = 0;
    bool _finished = false;
};

class Pulse : public engine::Component {
public:
    float fAmplitude = 0.06f;  // of the scale
    float fPeriod = 1.2f;      // seconds
    float fSpin = 0;           // degrees per second (0: no spin)

    void Update() override;

private:
    float _clock = 0;
};
