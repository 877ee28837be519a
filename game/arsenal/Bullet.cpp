/*
 * Flies a pooled shot straight to a fixed point and announces its arrival. A SetBullet overload
 * records who fired and places the shot, Update steps it forward, and BulletComplete posts the
 * impact before the object is deactivated. The target is the point given at launch, so the shot
 * does not follow a zombie that moves. bBulletOfPlayer picks which events go out, and each launch
 * sets it afresh because the same object can serve either side.
 */
#include "game/arsenal/Bullet.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/arsenal/BulletBazoka.hpp"
#include "game/arsenal/BulletFire.hpp"
#include "game/arsenal/ElectricLine.hpp"
#include "game/arsenal/SmockOfBazoka.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using engine::Vector2;
using engine::Vector3;

// Runs from Place as well as Awake, so a launch works even if Awake has not run yet; a filled
// _tranOfThis marks the work as done.
void Bullet::Take() {
    if (_tranOfThis) return;
    _tranOfThis = &transform();
    _gameobject = &gameObject();
    m_SpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

void Bullet::Awake() {
    Take();
}

void Bullet::Place(Vector2 start, float angle, Vector2 target) {
    Take();
    vCurrentPos = start;
    _tranOfThis->SetPosition(Vector3(start.x, start.y, 0));
    _tranOfThis->SetRotation(angle);
    vTargetPos = target;
}

void Bullet::SetBullet(TheEnumManager::WEAPON _weapon, Vector2 _startPos, Vector2 _targetPos, float _angle,
                       float _range, int _damage, const std::string& _spriteOfBullet, Vector3 _scaleOfBullet) {
    // Must come first: its call to Place fills m_SpriteRenderer and _tranOfThis, which the lines
    // below use.
    SetBullet(_weapon, _startPos, _targetPos, _angle, _range, _damage);
    // Loading a sprite is a cache lookup; skip it when the pooled bullet already wears this one.
    if (m_SpriteRenderer && !_spriteOfBullet.empty() &&
        (!m_SpriteRenderer->sprite || m_SpriteRenderer->sprite->name != _spriteOfBullet))
        m_SpriteRenderer->SetSprite(_spriteOfBullet);
    _tranOfThis->SetLocalScale(_scaleOfBullet);
}

void Bullet::SetBullet(TheEnumManager::WEAPON _weapon, Vector2 _startPos, Vector2 _targetPos, float _angle,
                       float _range, int _damage) {
    bBulletOfPlayer = true;
    eWeapon = _weapon;
    Place(_startPos, _angle, _targetPos);
    iDamage = _damage;
    fRange = _range;
}

void Bullet::SetBullet(TheEnumManager::ZOMBIE _zombie, Vector2 _startPos, Vector2 _targetPos, float _angle,
                       int _damage) {
    bBulletOfPlayer = false;
    eZombie = _zombie;
    Place(_startPos, _angle, _targetPos);
    iDamage = _damage;
    // The zombie catalogue gives each shooting kind its shot's look; a pooled copy may still wear a gun's
    // bullet and scale from its last use, so both are set every time.
    const TheZombieManager* zombies = TheZombieManager::Instance();
    const TheZombieManager::SpriteBullet* look = zombies ? zombies->GetSpriteBullet(_zombie) : nullptr;
    if (m_SpriteRenderer && look && !look->sprBulletSprite.empty() &&
        (!m_SpriteRenderer->sprite || m_SpriteRenderer->sprite->name != look->sprBulletSprite))
        m_SpriteRenderer->SetSprite(look->sprBulletSprite);
    _tranOfThis->SetLocalScale(Vector3(1, 1, 1));
}

// A zombie's launch leaves eWeapon and fRange from earlier use, so its branch reads neither; place
// and damage go out as two separate events.
void Bullet::BulletComplete() {
    if (bBulletOfPlayer) {
        TheEventManager::PostEvent_OnBulletCompleted(eWeapon, vTargetPos, fRange, iDamage);
    } else {
        TheEventManager::PostEvent_OnZombieBulletCompleted(eZombie, vTargetPos);
        TheEventManager::ZombieEvent_OnZombieAttack(static_cast<float>(iDamage));
    }
}

void Bullet::Update() {
    vCurrentPos = Vector2(_tranOfThis->position());
    const Vector2 d = vTargetPos - vCurrentPos;
    const float step = engine::Time::deltaTime() * fSpeed;
    const float dist = d.magnitude();
    // Snapping to the target within one step prevents overshoot and a division by zero. At speed
    // 30 and a 0.02 s frame the step is 0.6, so a target 2 units away is 1.4 away afterwards.
    vCurrentPos = dist <= step || dist == 0 ? vTargetPos : vCurrentPos + d * (step / dist);
    if ((vTargetPos - vCurrentPos).sqrMagnitude() < 1e-10f) {
        BulletComplete();
        gameObject().SetActive(false);
    }
    _tranOfThis->SetPosition(Vector3(vCurrentPos.x, vCurrentPos.y, 0));
}
