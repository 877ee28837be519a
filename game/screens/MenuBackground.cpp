/*
 * Computes each layer's position afresh from its home point and one running clock, so offsets do
 * not build up from frame to frame.
 */
#include "game/screens/MenuBackground.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"

void MenuBackground::Update() {
    _time += engine::Time::deltaTime();
    constexpr float kTwoPi = 6.2831853f;
    for (Layer& l : layers) {
        if (!l.transform) continue;
        float x = l.home.x;
        // At 1 unit a second and a wrap of 19.2 the offset after 20 s is 0.8.
        if (l.drift != 0 && l.wrap > 0) x += std::fmod(l.drift * _time, l.wrap);
        if (l.swayPeriod > 0) x += l.swayX * std::sin(kTwoPi * _time / l.swayPeriod + l.phase);
        l.transform->SetLocalPosition({x, l.home.y, l.home.z});
        if (l.pulse) l.pulse->color.a = 0.8f + 0.2f * std::sin(kTwoPi * _time / 7.0f + l.phase);
    }
}
