// The jolt a hit gives a zombie: its drawing flashes warm for a moment and flinches back (pushed away from the
// wall, squashed a little), then eases to rest. On the zombie's object; the drawing is the "body" child that
// the animator's clips never move, so the flinch and the clips never fight. Colours are put back exactly as
// they were, so the tints other effects give the parts survive a flash.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class HitFlash : public engine::Component {
public:
    static constexpr float kSeconds = 0.12f;
    static constexpr float kPush = 0.08f;  // world units away from the wall at the hit's peak

    engine::Transform* body = nullptr;  // set in the template
    std::vector<engine::SpriteRenderer*> parts;

    // Starts (or restarts) the flash and the flinch.
    void Hit();
    bool IsFlashing() const { return _left > 0; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rest();
    float _left = 0;
    std::vector<engine::Color> _colors;  // the parts' colours before the flash
};
