// A bullet, shotgun pellet or flame flying in a straight line to its target. It deals no damage itself: on
// arrival it posts the impact (point, radius, damage) and deactivates, which returns it to its pool.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class SpriteRenderer;
}

class Bullet : public engine::Component {
public:
    TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::colt_python;
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::zombie_1;
    bool bBulletOfPlayer = true;
    engine::SpriteRenderer* m_SpriteRenderer = nullptr;
    engine::Transform* _tranOfThis = nullptr;
    engine::GameObject* _gameobject = nullptr;
    engine::Vector2 vTargetPos;
    engine::Vector2 vCurrentPos;
    float fSpeed = 30.0f;  // world units per second; set by the template
    int iDamage = 0;
    float fRange = 0;

    // Player shots with their look (the gun's bullet sprite and scale).
    void SetBullet(TheEnumManager::WEAPON _weapon, engine::Vector2 _startPos, engine::Vector2 _targetPos, float _angle,
                   float _range, int _damage, const std::string& _spriteOfBullet, engine::Vector3 _scaleOfBullet);
    // Player shots that keep the template's look (flames).
    void SetBullet(TheEnumManager::WEAPON _weapon, engine::Vector2 _startPos, engine::Vector2 _targetPos, float _angle,
                   float _range, int _damage);
    // A zombie's shot: it hurts the defense line where it lands.
    void SetBullet(TheEnumManager::ZOMBIE _zombie, engine::Vector2 _startPos, engine::Vector2 _targetPos, float _angle,
                   int _damage);

    virtual void BulletComplete();

    void Awake() override;
    void Update() override;

private:
    void Place(engine::Vector2 start, float angle, engine::Vector2 target);
    void Take();
};
