/*
 * Moves one shot in a straight line towards a point picked on waking, then sets off a single
 * impact and destroys itself. Each step starts from the transform's present position, so a move
 * made from outside carries into the flight.
 */
#include "game/level/BulletBoss_Soldier.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "game/level/BossBulletEffects.hpp"
#include "game/level/ZombieMotion.hpp"

void BulletBoss_Soldier::Awake() {
    _tranOfThis = &transform();
    _gameobject = &gameObject();
    const engine::Vector3 p = transform().position();
    vCurrentPos = {p.x, p.y};
    // The target takes the shot's own height, which is what keeps the flight level. The object
    // must therefore already stand at its launch point when Awake runs.
    vTargetPos = {engine::Random::Range(kTargetXmin, kTargetXmax), p.y};
}

void BulletBoss_Soldier::Step() {
    // Destroy waits for the end of the frame; one impact is all a shell has.
    if (_done) return;
    const engine::Vector3 p = transform().position();
    vCurrentPos = {p.x, p.y};
    const engine::Vector2 next =
        zombie_motion::MoveTowards(vCurrentPos, vTargetPos, fSpeed * engine::Time::deltaTime());
    transform().SetPosition({next.x, next.y, 0});
    boss_bullet::SmokeStep(_time, next, _smock);
    if (!zombie_motion::Reached(next, vTargetPos)) return;
    _done = true;
    // The impact is placed on the target itself, not on the last step's position.
    boss_bullet::Impact(static_cast<float>(iDamage), vTargetPos, _effect);
    engine::Destroy(&gameObject());
}
