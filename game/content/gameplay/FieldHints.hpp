// What the field itself tells a player: the start target's hint (a pulsing ring and a line of text until the
// barrel is shot) and the aim reticle, whose circle is the gun's spread on a desktop and a short-lived marker
// where a finger touched on a phone. Built by the gameplay scene's content; the components only read the game.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace content {

// On a child of the start target: the ring breathes and the line shows while the level waits for its first
// shot. The target switches itself off when hit, and the hint with it. While a tutorial step shows, the hint
// waits: the step has the player's attention, and two voices at once read as neither.
class StartHint : public engine::Component {
public:
    static constexpr const char* kText = "Shoot the barrel to start!";
    static constexpr float kPulsePeriod = 0.9f;  // seconds per breath of the ring

    engine::SpriteRenderer* ring = nullptr;
    engine::TextMesh* line = nullptr;
    engine::TextMesh* shadow = nullptr;
    float _age = 0;

    bool IsShown() const { return _shown; }
    void Update() override;

private:
    bool _shown = false;
};

// Follows the pointer over the field. A mouse pointer shows the reticle wherever it is over the lane: its ring's
// radius is the spread every shot scatters over, so a miss inside it reads as the gun's, not the game's fault.
// A touch shows the smaller marker at the finger for a moment (a finger hides a reticle under it anyway).
// Hidden while the game is not being played, while a support is being aimed (its own marker shows), and over
// the home strip, where a touch never aims.
class AimReticle : public engine::Component {
public:
    static constexpr float kTouchMarkerSeconds = 0.35f;
    static constexpr float kRingArtRadius = 1.0f;  // the ring sprite's radius in world units at scale 1

    engine::SpriteRenderer* ring = nullptr;    // the spread circle (scaled to the spread's radius)
    engine::SpriteRenderer* centre = nullptr;  // the cross at the aim point
    engine::SpriteRenderer* touch = nullptr;   // the finger's marker
    float _touchLeft = 0;

    // The ring's radius in world units as it is drawn now (0 while hidden).
    float RingRadius() const;
    bool IsRingShown() const;
    bool IsTouchMarkerShown() const;
    void Update() override;
};

// A ring, the line of text and its shadow on a new child of the start target.
void AddStartHint(engine::World& world, engine::GameObject* target);
engine::GameObject* BuildAimReticle(engine::World& world);

}  // namespace content
