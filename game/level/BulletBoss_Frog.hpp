// A boss's arcing shot (the frog's boulder): made for one shot at the boss's mouth, it flies a high arc into
// the home's yard, trailing smoke, and explodes at 95 % of the arc, just short of and above its aim point.
// With fSpeed 1 the flight takes 0.95 s.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"
#include "game/level/Bezier.hpp"

class BulletBoss_Frog : public engine::Component {
public:
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::boss_frog;
    int iDamage = 10;  // set with the template
    Bezier m_Bezier;
    engine::Transform* m_tranform = nullptr;
    engine::GameObject* m_gameobject = nullptr;
    float fSpeed = 1.0f;  // the arc takes 1 / fSpeed seconds
    engine::Vector2 vTagetPos{};
    engine::Vector2 vCurrentPos{};
    engine::Vector2 vOriginalPos{};
    float fTimeBezier = 0;
    engine::Ref<engine::GameObject> _effect;
    engine::Ref<engine::GameObject> _smock;
    float _time = 0.03f;

    // The arc: its height, where it ends, and where its shots land.
    static constexpr float kHigh = 5.0f;
    static constexpr float kEnd = 0.95f;
    static constexpr float kTargetXmin = -8.5f;
    static constexpr float kTargetXmax = -6.6f;
    static constexpr float kTargetYmin = -1.0f;
    static constexpr float kTargetYmax = 4.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _done = false;
};
