/*
 * Flies one shot along an arc by advancing a curve parameter each frame. Start fixes both ends,
 * Update moves the shot and lays smoke, and the impact happens once before the object is
 * destroyed.
 */
#include "game/level/BulletBoss_Frog.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "game/level/BossBulletEffects.hpp"

void BulletBoss_Frog::Awake() {
    m_tranform = &transform();
    m_gameobject = &gameObject();
}

void BulletBoss_Frog::Start() {
    vTagetPos = {engine::Random::Range(kTargetXmin, kTargetXmax), engine::Random::Range(kTargetYmin, kTargetYmax)};
    const engine::Vector3 p = transform().position();
    vOriginalPos = {p.x, p.y};
}

void BulletBoss_Frog::Update() {
    if (_done) return;
    // The parameter grows by fSpeed per second, so at fSpeed 2 the shot reaches 0.95 after 0.475
    // s.
    fTimeBezier += engine::Time::deltaTime() * fSpeed;
    vCurrentPos = m_Bezier.GetBezier(vOriginalPos, vTagetPos, kHigh, fTimeBezier);
    transform().SetPosition({vCurrentPos.x, vCurrentPos.y, 0});
    boss_bullet::SmokeStep(_time, vCurrentPos, _smock);
    if (fTimeBezier < kEnd) return;
    _done = true;
    // A long frame can pass kEnd, so the explosion uses the point actually reached. At exactly
    // 0.95 the arc is still 2 x 0.05 x 0.95 x 5 = 0.475 above the straight line to the target.
    boss_bullet::Impact(static_cast<float>(iDamage), vCurrentPos, _effect);
    engine::Destroy(&gameObject());
}
