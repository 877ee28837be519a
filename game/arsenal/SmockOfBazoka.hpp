// One smoke puff behind a rocket (the bosses' shots leave them too): it rises, shrinks and fades over about
// 125 frames at full game speed, then returns to its pool.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
}

class SmockOfBazoka : public engine::Component {
public:
    engine::GameObject* m_gameobject = nullptr;
    engine::SpriteRenderer* m_SpriteRenderder = nullptr;
    engine::Transform* m_tranform = nullptr;
    engine::Vector2 vCurrentPos;
    engine::Color m_Color{1, 1, 1, 1};
    engine::Vector3 vOriginalScale{1, 1, 1};
    engine::Vector3 vCurrentScale{1, 1, 1};
    engine::Vector3 _temp{0.01f, 0.01f, 0};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
