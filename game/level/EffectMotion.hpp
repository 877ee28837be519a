// The small motions that make a one-picture effect read as alive: it grows from a start to an end scale, drifts,
// spins and fades over its life (smoke puffs, the blood left on the ground, the boss's last blood, the white
// flash, the rising damage number). Restarts each time it is enabled, so pooled effects replay from the start.
// Times are in game time, like the TimeLife that ends the object.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
class TextMesh;
}

class EffectMotion : public engine::Component {
public:
    float fLife = 1.0f;       // seconds the motion spans
    float fScaleFrom = 1.0f;  // multiplies the scale the object had when enabled
    float fScaleTo = 1.0f;
    engine::Vector2 vDrift{};  // world units per second
    float fSpin = 0;           // degrees per second
    float fFadeFrom = 1.0f;    // fraction of the life at which the fade starts (1: never fades)
    float fAlpha = 1.0f;       // opacity before the fade

    // The opacity now (0..1), for tests.
    float alpha() const { return _alpha; }

    // Plays the motion again from its start where the object now is, without switching it off and on.
    void Restart() {
        _age = 0;
        Apply();
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();
    float _age = 0;
    float _alpha = 1;
    engine::Vector3 _baseScale{1, 1, 1};
    float _baseRotation = 0;
    // The pictures and texts it fades, found when it is shown.
    std::vector<engine::SpriteRenderer*> _sprites;
    std::vector<engine::TextMesh*> _texts;
};
