// The straight, pooled shot of a flying zombie: flies to its aim point in the home's yard, reports the impact
// (the effect manager shows it) and deals its damage to the defense line, then returns to the pool.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class SpriteRenderer;
}

class ZombieBullet : public engine::Component {
public:
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::ruoi;
    engine::SpriteRenderer* m_SpriteRenderer = nullptr;  // set in the template
    engine::Transform* _tranOfThis = nullptr;
    engine::GameObject* _gameobject = nullptr;
    engine::Vector2 vTargetPos{};
    engine::Vector2 vCurrentPos{};
    float fSpeed = 6.0f;  // world units per second, set with the template
    float fDamage = 0;

    // The shooter's kind and damage, the aim point, the bullet's scale and its picture (a sprite resource path;
    // empty keeps the template's).
    void SetBullet(TheEnumManager::ZOMBIE _zombie, float _damage, engine::Vector2 _to, engine::Vector3 _scale,
                   const std::string& _sprite);
    virtual void Step();
    virtual void BulletComplete();

    void Awake() override;
    void Update() override { Step(); }
    void OnDisable() override;
};
