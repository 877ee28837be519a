// The falling-item effect (a pooled object): the hat or shield a zombie just lost, knocked up and back off the
// zombie, spinning and fading as it drops out of sight. Its TimeLife hands it back to the pool.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class RemoveItem : public engine::Component {
public:
    engine::SpriteRenderer* sprItems = nullptr;  // set in the template

    // Shows the lost item's picture.
    void SetItem(const engine::Sprite* _sprite);

    // The fall: thrown up and to the right (zombies face left, so away from the wall), then pulled down.
    static constexpr engine::Vector2 kThrow{1.4f, 3.2f};
    static constexpr float kGravity = 11.0f;
    static constexpr float kSpin = -260.0f;   // degrees per second
    static constexpr float kFadeTime = 0.9f;  // seconds to transparent

    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 _velocity{};
    float _age = 0;
};
