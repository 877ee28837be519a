// Keeps the menu's background alive: cloud and fog layers drift and wrap, the far and near city sway a little
// for depth, the horde sways and the fog breathes. Pure decoration, in game time.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class MenuBackground : public engine::Component {
public:
    struct Layer {
        engine::Transform* transform = nullptr;
        engine::Vector3 home;
        float drift = 0;  // world units per second, wrapping every `wrap` units
        float wrap = 19.2f;
        float swayX = 0;                          // amplitude in world units
        float swayPeriod = 0;                     // seconds
        engine::SpriteRenderer* pulse = nullptr;  // alpha pulse 0.6...1 when set
        float phase = 0;
    };
    std::vector<Layer> layers;

    void Update() override;

private:
    float _time = 0;
};
