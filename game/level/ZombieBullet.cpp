/*
 * Flies a pooled shot in a straight line and spends it on arrival. SetBullet aims it, Step moves
 * it each frame, and on reaching the aim point it reports the impact, deals its damage and
 * switches itself off, which parks it through OnDisable.
 */
#include "game/level/ZombieBullet.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/ZombieMotion.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

void ZombieBullet::Awake() {
    _tranOfThis = &transform();
    _gameobject = &gameObject();
}

// The shot must already stand at its muzzle, since the angle is taken from its present position.
// An aim of one unit left and one down gives -135 degrees; an aim at the shot's own position keeps
// the old rotation.
void ZombieBullet::SetBullet(TheEnumManager::ZOMBIE _zombie, float _damage, engine::Vector2 _to, engine::Vector3 _scale,
                             const std::string& _sprite) {
    if (m_SpriteRenderer && !_sprite.empty()) m_SpriteRenderer->SetSprite(_sprite);
    vTargetPos = _to;
    eZombie = _zombie;
    fDamage = _damage;
    transform().SetLocalScale(_scale);
    // The pictures point to +x; turn the shot to face where it flies.
    const engine::Vector3 p = transform().position();
    const engine::Vector2 d = _to - engine::Vector2{p.x, p.y};
    if (d.sqrMagnitude() > 0) transform().SetLocalRotation(std::atan2(d.y, d.x) * 57.29578f);
}

void ZombieBullet::Step() {
    const engine::Vector3 p = transform().position();
    vCurrentPos = {p.x, p.y};
    const engine::Vector2 next =
        zombie_motion::MoveTowards(vCurrentPos, vTargetPos, fSpeed * engine::Time::deltaTime());
    transform().SetPosition({next.x, next.y, 0});
    if (!zombie_motion::Reached(next, vTargetPos)) return;
    // Reported before switching off, while the shot is still at its aim point.
    BulletComplete();
    gameObject().SetActive(false);
}

void ZombieBullet::BulletComplete() {
    TheEventManager::PostEvent_OnZombieBulletCompleted(eZombie, vTargetPos);
    TheEventManager::ZombieEvent_OnZombieAttack(fDamage);
}

void ZombieBullet::OnDisable() {
    transform().SetPosition(TheObjectPoolingManager::kPoolPosition);
}
