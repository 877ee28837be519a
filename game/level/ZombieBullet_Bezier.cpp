/*
 * Moves a reusable shot along a Bezier arc, with fTimeBezier as its progress from launch to
 * impact.
 */
#include "game/level/ZombieBullet_Bezier.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "game/level/BossBulletEffects.hpp"
#include "game/level/BulletBoss_Frog.hpp"

void ZombieBullet_Bezier::Awake() {
    m_tranform = &transform();
    m_gameobject = &gameObject();
}

// The arc starts wherever the object stands when enabled, so it has to be placed before it is
// activated.
void ZombieBullet_Bezier::OnEnable() {
    using F = BulletBoss_Frog;
    vTagetPos = {engine::Random::Range(F::kTargetXmin, F::kTargetXmax),
                 engine::Random::Range(F::kTargetYmin, F::kTargetYmax)};
    const engine::Vector3 p = transform().position();
    vOriginalPos = {p.x, p.y};
}

void ZombieBullet_Bezier::Update() {
    fTimeBezier += engine::Time::deltaTime() * fSpeed;
    vCurrentPos = m_Bezier.GetBezier(vOriginalPos, vTagetPos, BulletBoss_Frog::kHigh, fTimeBezier);
    transform().SetPosition({vCurrentPos.x, vCurrentPos.y, 0});
    if (fTimeBezier < BulletBoss_Frog::kEnd) return;
    boss_bullet::Impact(fDamage, vCurrentPos, _effect);
    // Reset here because OnEnable does not do it; otherwise the next flight would begin at its
    // end.
    fTimeBezier = 0;
    gameObject().SetActive(false);
}
