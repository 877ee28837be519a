// An arcing zombie shot that is reused instead of destroyed: each time it is enabled it aims anew and flies the
// same arc as the frog's boulder (height 5, ending at 95 %); on impact it hurts the defense line, explodes and
// switches itself off, ready for its pool. It trails no smoke. The game's own zombies do not fire it; it is here
// for kinds authored to lob their shots.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/TheEnumManager.hpp"
#include "game/level/Bezier.hpp"

class ZombieBullet_Bezier : public engine::Component {
public:
    TheEnumManager::ZOMBIE eZombie = TheEnumManager::ZOMBIE::boss_frog;
    float fDamage = 5.0f;  // set with the template, or by SetUp
    Bezier m_Bezier;
    engine::Transform* m_tranform = nullptr;
    engine::GameObject* m_gameobject = nullptr;
    float fSpeed = 1.0f;
    engine::Vector2 vTagetPos{};
    engine::Vector2 vCurrentPos{};
    engine::Vector2 vOriginalPos{};
    float fTimeBezier = 0;
    engine::Ref<engine::GameObject> _effect;

    void SetUp(TheEnumManager::ZOMBIE _zombie, float _Damage) {
        eZombie = _zombie;
        fDamage = _Damage;
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
