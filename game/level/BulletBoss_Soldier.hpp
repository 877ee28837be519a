// A boss's straight shot (the soldier's burning shell, the butcher's sludge bomb): made for one shot at the
// boss's muzzle, it flies level into the home's yard trailing smoke, explodes there and is destroyed.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"

class BulletBoss_Soldier : public engine::Component {
public:
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::boss_soldier;
    engine::Transform* _tranOfThis = nullptr;
    engine::GameObject* _gameobject = nullptr;
    engine::Vector2 vTargetPos{};
    engine::Vector2 vCurrentPos{};
    float fSpeed = 9.0f;  // set with the template
    int iDamage = 10;     // set with the template
    engine::Ref<engine::GameObject> _effect;
    engine::Ref<engine::GameObject> _smock;
    float _time = 0.03f;

    // Where its shots land.
    static constexpr float kTargetXmin = -8.5f;
    static constexpr float kTargetXmax = -6.5f;

    virtual void Step();

    void Awake() override;
    void Update() override { Step(); }

private:
    bool _done = false;
};
